// The 80 x 25 text console: how it takes a program's output, and how it is drawn
// into the framebuffer only while graphics are suspended.
#include "platform/video/private/bitmap_font.h"
#include "platform/video/graphics.h"
#include "platform/video/text_console.h"
#include "platform/runtime/textscreen.h"
#include "platform/presentation/graphics_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string trimmed(int r) {
  std::string text = textConsoleRow(r);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextConsole, TakesOutputAsATerminalDoes) {
  struct Case {
    const char* name;
    std::string output;
    std::string row0, row1;
    int cursorRow, cursorColumn;
  } cases[] = {
      {"line ends", "ab\r\ncd", "ab", "cd", 1, 2},
      {"carriage return overwrites", "12345\rab", "ab345", "", 0, 2},
      {"tabs to multiples of 8", "a\tb\t\tc", "a       b               c", "", 0, 25},
      {"control bytes passed over", std::string("a\x01\x07\x08\x7f\xc3\xa9z"), "az", "", 0, 2},
      {"escape sequences passed over", "\033[2J\033[1;31mred\033(Bx", "redx", "", 0, 4},
      {"wrap after column 80", std::string(80, 'w') + "\r\nnext", std::string(80, 'w'), "next", 1, 4},
      {"wrap waits for the next character", std::string(81, 'v'), std::string(80, 'v'), "v", 1, 1},
  };
  for (const Case& c : cases) {
    textConsoleClear();
    textConsoleWrite(c.output.data(), c.output.size());
    EXPECT_EQ(trimmed(0), c.row0) << c.name;
    EXPECT_EQ(trimmed(1), c.row1) << c.name;
    EXPECT_EQ(textConsoleCursorRow(), c.cursorRow) << c.name;
    EXPECT_EQ(textConsoleCursorColumn(), c.cursorColumn) << c.name;
  }
}

TEST(TextConsole, ScrollsAfterTheLastRow) {
  textConsoleClear();
  std::string lines;
  for (int i = 0; i < 30; i++) lines += "line " + std::to_string(i) + "\r\n";
  textConsoleWrite(lines.data(), lines.size());
  EXPECT_EQ(trimmed(0), "line 6");
  EXPECT_EQ(trimmed(23), "line 29");
  EXPECT_EQ(trimmed(24), "");
  EXPECT_EQ(textConsoleCursorRow(), 24);
}

// Graphics active: the console keeps its text but leaves the picture alone; graphics
// suspended: the text screen's lines land on it and it is drawn in 8 x 16 cells.
TEST(TextConsole, DrawsItselfOnlyWhileGraphicsAreSuspended) {
  setenv("JXP_VIDEO", "headless", 1);
  ASSERT_TRUE(enterGraphics()) << graphicsErrorText();
  setFillColour(4);
  fillBar(0, 0, screenWidth - 1, screenHeight - 1);
  EXPECT_FALSE(textConsoleShowing());
  textConsoleWriteText("hidden");
  EXPECT_EQ(getPixel(0, 40), 4);

  suspendGraphics();
  EXPECT_TRUE(textConsoleShowing());
  textClear();
  textWriteLine("A");
  textWrite("B");
  EXPECT_EQ(trimmed(0), "A");
  EXPECT_EQ(trimmed(1), "B");
  const uint8_t* glyphA = screenBitmapFont().glyph('A');
  ASSERT_NE(glyphA, nullptr);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 8; x++)
      ASSERT_EQ(getPixel(x, 40 + y), (glyphA[y / 2] & (0x80 >> x)) ? 7 : 0) << x << "," << y;
  EXPECT_EQ(getPixel(0, 39), 0);                       // the margin above the text
  EXPECT_EQ(getPixel(8 + 3, 40 + 16 + 14), 7);         // the cursor after "B"
  EXPECT_EQ(getPixel(8 + 3, 40 + 16 + 12), 0);

  reenterGraphics(currentGraphicsMode());
  EXPECT_FALSE(textConsoleShowing());
  closeGraphics();
  EXPECT_FALSE(textConsoleShowing());   // the farewell line goes to the terminal only
}

}  // namespace
