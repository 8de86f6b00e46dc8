// The bank page's picture drawn on the headless screen: a tone without a name
// shown as one.
#include <cstring>
#include <string>

#include "edit_screen_harness.h"
#include "editor/screens/bank_page_parts.h"
#include "editor/ui/drawing_toolkit.h"

using namespace editharness;

namespace {

Bytes factoryBank() { return fileBytes(fixturePath()); }

class BankPageDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    startHeadlessGraphics();
    memset(&bankPage, 0, sizeof bankPage);
  }
  void show(const char* path, const Bytes& bytes) {
    snprintf(bankPage.path, sizeof bankPage.path, "%s", path);
    ASSERT_TRUE(parseToneBank(bytes.data(), bytes.size(), bankPage.bank));
    drawBankPageScreen();
  }
  // Pixels of one of the colours in the rectangle x1..x2, y1..y2.
  static int count(const Pixels& p, int x1, int y1, int x2, int y2, std::initializer_list<int> colours) {
    int n = 0;
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++)
        for (int c : colours) n += p[size_t(y * screenWidth + x)] == c;
    return n;
  }
};

// A tone whose name is all blanks is a tone: "(no name)" in the dim grey, unlike
// the empty slot beside it.
TEST_F(BankPageDrawing, ToneWithoutANameIsNoEmptySlot) {
  Bytes bank = factoryBank();
  memset(bank.data() + 17 * 78 + 7, ' ', 10);   // C2 nameless
  bank.erase(bank.begin() + 18 * 78, bank.begin() + 19 * 78);   // C3 empty
  show("SYX/NAMELESS.syx", bank);
  ASSERT_TRUE(bankPage.bank.tones[17].filled);
  ASSERT_FALSE(bankPage.bank.tones[18].filled);
  Pixels p = screenPixels();
  // The name areas (right of the slot names) of C2 and C3, side by side in the fifth row.
  const int top = 244, bottom = 270, c2 = 162 + 40, c3 = 320 + 40, width = 110;
  auto nameArea = [&](int left) {
    Pixels area;
    for (int y = top; y <= bottom; y++)
      area.insert(area.end(), p.begin() + y * screenWidth + left, p.begin() + y * screenWidth + left + width);
    return area;
  };
  Pixels nameless = nameArea(c2), empty = nameArea(c3);
  EXPECT_GT(count(p, c2, top, c2 + width - 1, bottom, {dimTextFace}), 30) << "the nameless tone shows nothing";
  EXPECT_GT(differingPixels(nameless, empty), 30) << "the nameless tone looks like the empty slot";
}

}  // namespace
