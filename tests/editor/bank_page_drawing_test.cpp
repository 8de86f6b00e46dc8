// The bank page's picture drawn on the headless screen: the title kept inside its
// panel whatever the file's name, a tone without a name shown as one, and a long
// status line kept between the cells and the buttons.
#include <cstring>
#include <string>

#include "edit_screen_harness.h"
#include "editor/screens/bank_page_parts.h"
#include "editor/ui/drawing_toolkit.h"

using namespace editharness;

namespace {

constexpr int titleTop = 10, titleBottom = 56, titleLeft = 40, titleRight = 600;
constexpr int cellsBottom = 395, buttonsTop = 429;   // their outlines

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

TEST_F(BankPageDrawing, TitleStaysInsideItsPanel) {
  struct {
    const char* path;
    std::string title;
  } cases[] = {
      {"SYX/FACTORY.syx", "F A C T O R Y"},
      {"SYX/jx8p-factory-bank-1-32.syx", "JX8P-FACTORY-BANK-1-32"},
      {"SYX/A-BANK-WITH-A-REALLY-VERY-LONG-NAME-INDEED-FOR-THE-TITLE.syx", "A-BANK-WITH-A-REALLY-VERY-LONG-N..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    show(c.path, factoryBank());
    EXPECT_EQ(c.title, bankPage.title);
    Pixels p = screenPixels();
    const std::initializer_list<int> titleColours = {colourLightCyan, colourCyan};
    EXPECT_GT(count(p, titleLeft + 2, titleTop + 2, titleRight - 2, titleBottom - 2, titleColours), 200);
    EXPECT_EQ(0, count(p, 0, titleTop, titleLeft + 1, titleBottom, titleColours));
    EXPECT_EQ(0, count(p, titleRight - 1, titleTop, screenWidth - 1, titleBottom, titleColours));
  }
}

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

// A damaged-bank line wider than the page goes into two lines between the cells
// and the buttons, inside the screen.
TEST_F(BankPageDrawing, LongStatusStaysBetweenCellsAndButtons) {
  show("SYX/FACTORY.syx", factoryBank());
  Pixels before = screenPixels();
  const char* line = "Not all of this file is sound: 1 tone cut short, slots A1, A3-A5, B7 named more than once "
                     "(6 later tones left out), 1 without tone number, numbers out of order, 3 slots empty.";
  drawBankStatus(line, colourLightRed);
  Pixels after = screenPixels();
  int changedOutside = 0, lines = 0;
  bool inLine = false;
  for (int y = 0; y < screenHeight; y++) {
    int inRow = 0;
    for (int x = 0; x < screenWidth; x++) {
      bool changed = before[size_t(y * screenWidth + x)] != after[size_t(y * screenWidth + x)];
      if (changed && (y <= cellsBottom || y >= buttonsTop || x < 2 || x > 637)) changedOutside++;
      inRow += after[size_t(y * screenWidth + x)] == colourLightRed;
    }
    lines += inRow > 0 && !inLine;   // a band of rows with text
    inLine = inRow > 0;
  }
  EXPECT_EQ(0, changedOutside);
  EXPECT_EQ(2, lines);
  // Drawn over by a short line, nothing of the long one stays.
  drawBankStatus("32 tones sent into the JX-8P's memory.", colourWhite);
  EXPECT_EQ(0, count(screenPixels(), 0, cellsBottom, screenWidth - 1, buttonsTop, {colourLightRed}));
}

}  // namespace
