// Framebuffer drawing, text placement and metrics, and the fonts.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/video/private/bitmap_font.h"
#include "platform/video/graphics.h"
#include "platform/video/private/graphics_state.h"
#include "platform/video/private/stroke_font.h"

namespace {

// Draws into the framebuffer and judges the result by reading pixels back, mostly by counting how
// many have a given colour. The fixture resets the drawing state and clears the screen before each
// test, so counts start from an all-zero picture; tests that draw several times clear it again
// themselves. Text is checked both by its measured size and by the pixels it leaves. The font
// tests at the end need no screen: they load or parse fonts directly and look at single glyphs.
class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    resetDrawingState();
    clearScreen();
  }
  // Both corners belong to the area, so count(c, 10, 10, 20, 15) looks at 11 x 6 pixels; without
  // corners it covers the whole screen.
  static int count(int colour, int x1 = 0, int y1 = 0, int x2 = screenWidth - 1, int y2 = screenHeight - 1) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += getPixel(x, y) == colour;
    return n;
  }
  // Counts the pixels of any colour but 0. Something drawn in colour 0 is therefore not seen.
  static int lit() { return screenWidth * screenHeight - count(0); }
  // A copy, so that a picture can be kept while the screen is cleared and drawn again.
  static std::vector<uint8_t> image() { return std::vector<uint8_t>(frameBuffer(), frameBuffer() + screenWidth * screenHeight); }
};

// ---- primitives ----

TEST_F(Screen, LinesIncludeBothEndPointsInEveryDirection) {
  // Level, upright, shallow and steep lines, the first three kinds both ways round, and a line
  // that is a single point.
  struct Case { int x1, y1, x2, y2; } cases[] = {
      {10, 10, 20, 10}, {20, 10, 10, 10}, {10, 10, 10, 30}, {10, 30, 10, 10},
      {10, 10, 30, 20}, {30, 20, 10, 10}, {10, 10, 14, 40}, {5, 5, 5, 5}};
  for (const Case& c : cases) {
    clearScreen();
    setColour(9);
    drawLine(c.x1, c.y1, c.x2, c.y2);
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    EXPECT_EQ(getPixel(c.x1, c.y1), 9);
    EXPECT_EQ(getPixel(c.x2, c.y2), 9);
    // One pixel for each step along the longer axis, plus the starting one: (10,10) to (30,20)
    // gives max(20, 10) + 1 = 21, and the single point gives 1.
    EXPECT_EQ(lit(), std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
    // All lit pixels lie within the box the end points span, so the line does not stray outside
    // it.
    EXPECT_EQ(count(9, std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)), lit());
  }
}

TEST_F(Screen, BarFillsBothCornersInFillColourWithoutOutline) {
  setColour(4);
  setFillColour(2);
  fillBar(20, 15, 10, 10);  // corners given in either order
  EXPECT_EQ(count(2, 10, 10, 20, 15), 11 * 6);
  EXPECT_EQ(lit(), 11 * 6);
  EXPECT_EQ(count(4), 0);
}

TEST_F(Screen, RectangleIsAOnePixelOutlineWithCorners) {
  setColour(14);
  drawRectangle(100, 50, 110, 55);
  for (int x : {100, 110})
    for (int y : {50, 55}) EXPECT_EQ(getPixel(x, y), 14);
  // Two rows of 11 pixels (x 100 to 110) and, between them, two columns of 4 (y 51 to 54): 30 in
  // all, with no corner counted twice.
  EXPECT_EQ(lit(), 2 * 11 + 2 * 4);
  EXPECT_EQ(count(0, 101, 51, 109, 54), 9 * 4);
}

TEST_F(Screen, PixelKeepsOnlyLowFourBitsOfColour) {
  // The pixels start at 15 so that writing 16, which keeps only its low bits and becomes 0, is
  // seen as a change.
  setFillColour(15);
  fillBar(0, 0, 3, 0);
  putPixel(0, 0, 16);
  putPixel(1, 0, 31);
  putPixel(2, 0, 0x25);
  EXPECT_EQ(getPixel(0, 0), 0);
  EXPECT_EQ(getPixel(1, 0), 15);
  EXPECT_EQ(getPixel(2, 0), 5);
  setColour(16);
  EXPECT_EQ(getColour(), 0);
}

TEST_F(Screen, FloodFillStopsAtBorderColourAndIsFourConnected) {
  // A square split by a diagonal of the border colour: the two halves touch only
  // corner to corner, so a 4-connected fill stays in its half.
  setColour(4);
  drawRectangle(100, 100, 120, 120);
  drawLine(100, 100, 120, 120);
  putPixel(115, 103, 2);  // another colour inside is filled over
  putPixel(130, 110, 7);  // outside the border, must stay
  setFillColour(14);
  // The start lies right of the diagonal, in the upper half; the fill must reach that half's far
  // corner at (119, 101) too.
  floodFill(115, 105, 4);
  EXPECT_EQ(getPixel(115, 105), 14);
  EXPECT_EQ(getPixel(115, 103), 14);
  EXPECT_EQ(getPixel(119, 101), 14);
  EXPECT_EQ(getPixel(101, 119), 0);  // other half
  EXPECT_EQ(getPixel(105, 115), 0);
  EXPECT_EQ(getPixel(130, 110), 7);
  EXPECT_EQ(getPixel(99, 110), 0);
  // The outline has 4 x 20 = 80 pixels and the diagonal adds the 19 between its corners.
  EXPECT_EQ(count(4), 80 + 19);  // the border is untouched
  // Inside the outline are 19 x 19 = 361 pixels; less the 19 of the diagonal, 342 remain, and one
  // half is 171.
  EXPECT_EQ(count(14), 19 * 18 / 2);
}

TEST_F(Screen, FloodFillWithoutBorderCoversTheScreenAndIgnoresPointsOffIt) {
  setColour(3);
  putPixel(300, 200, 5);
  setFillColour(6);
  // A start off the screen fills nothing: only the pixel put at (300, 200) is lit.
  floodFill(-1, 10, 4);
  EXPECT_EQ(lit(), 1);
  // Border colour 4 is nowhere on the screen, so the fill runs to all four edges and also covers
  // the pixel of colour 5.
  floodFill(639, 479, 4);
  EXPECT_EQ(count(6), screenWidth * screenHeight);
  // filling with the colour already there ends too
  floodFill(0, 0, 4);
  EXPECT_EQ(count(6), screenWidth * screenHeight);
}

TEST_F(Screen, DrawingIsClippedWithoutWrapping) {
  setColour(5);
  drawLine(-10, -10, 5, 5);
  // Of the diagonal from -10 to 5 only the points 0 to 5 are on the screen.
  EXPECT_EQ(lit(), 6);
  clearScreen();
  drawLine(630, 10, 650, 10);  // runs off the right edge
  EXPECT_EQ(lit(), 10);
  // In a framebuffer stored row after row, x = 640 on row 10 is the same place as x = 0 on row 11,
  // where an unclipped line would show.
  EXPECT_EQ(getPixel(0, 11), 0);
  clearScreen();
  setFillColour(5);
  fillBar(-5, 470, 3, 500);
  // Columns 0 to 3 and rows 470 to 479 are what remains of the bar.
  EXPECT_EQ(lit(), 4 * 10);
  fillBar(700, 10, 800, 20);
  fillBar(-20, -20, -1, -1);
  EXPECT_EQ(lit(), 4 * 10);
  clearScreen();
  drawRectangle(-1, -1, screenWidth, screenHeight);  // entirely just off screen
  EXPECT_EQ(lit(), 0);
  // Reading outside the screen gives 0 and does not touch the buffer's neighbours.
  EXPECT_EQ(getPixel(-1, 0), 0);
  EXPECT_EQ(getPixel(0, screenHeight), 0);
}

// ---- text ----

struct Metric { int font, size; const char* text; int width, height; };

TEST_F(Screen, TextMetrics) {
  // Stroked widths: Hershey advances times the size's scale, rounded once for
  // the whole text; the small font sets every character in a 6-pixel cell at
  // size 4, 15 at size 8, 18 at size 9. A capital is 7 pixels high at size 4.
  const Metric table[] = {
      {fontBitmap8x8, 1, "AB", 16, 8},   {fontBitmap8x8, 3, "AB", 48, 24},
      {fontBitmap8x8, 1, "", 0, 8},      {fontBitmap8x8, 1, "\x01\xC4", 16, 8},
      {fontSmall, 2, "H", 4, 5},         {fontSmall, 4, "H", 6, 7},
      {fontSmall, 4, "HH", 12, 7},       {fontSmall, 12, "H", 20, 23},
      {fontSmall, 2, "\xC4\xC4", 8, 5},  {fontSmall, 4, "\x01", 6, 7},
      {fontSmall, 8, "N", 15, 18},       {fontSmall, 9, "  O A D  TONE", 234, 21},
      {fontTriplex, 5, "H", 11, 9},      {fontTriplex, 6, "H", 13, 12},
      {fontSansSerif, 2, "H", 5, 5},     {fontGothic, 4, "H", 8, 7},
  };
  // Bitmap text is 8 x size per character: "AB" at size 3 is 2 x 24 = 48 wide. In the small font
  // the 13 characters at size 9 take 13 x 18 = 234. Characters without a glyph still take their
  // cell, and an empty bitmap text keeps its height.
  for (const Metric& m : table) {
    setTextStyle(m.font, m.size);
    SCOPED_TRACE(::testing::Message() << "font " << m.font << " size " << m.size << " \"" << m.text << "\"");
    EXPECT_EQ(textWidth(m.text), m.width);
    EXPECT_EQ(textHeight(m.text), m.height);
  }
}

TEST_F(Screen, StrokedCapitalHeightMatchesItsMetric) {
  for (int font : {fontTriplex, fontSmall, fontSansSerif, fontGothic})
    for (int size : {2, 4, 12}) {
      clearScreen();
      setTextStyle(font, size);
      setTextJustify(justifyLeft, justifyTop);
      drawText(100, 100, "H");
      // Start values beyond either end of the screen, so that the first lit pixel replaces both;
      // if nothing is drawn, top stays at screenHeight and the check below fails.
      int top = screenHeight, bottom = -1;
      for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
          if (getPixel(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
      SCOPED_TRACE(::testing::Message() << "font " << font << " size " << size);
      EXPECT_EQ(top, 100);
      EXPECT_NEAR(bottom - top, textHeight("H"), 1);
    }
}

TEST_F(Screen, JustificationShiftsByTheMeasuredSize) {
  // Every justification draws the same pixels as left/top at the offset the
  // width and height queries give.
  struct Style { int font, size; const char* text; } styles[] = {
      {fontBitmap8x8, 1, "Patch 1-A"}, {fontBitmap8x8, 2, "Xy"}, {fontSmall, 4, "ENV-2"},
      {fontSmall, 2, "-100-"}, {fontTriplex, 5, "Ogq"}, {fontGothic, 4, "Mm"}};
  for (const Style& s : styles)
    for (int h = 0; h < 3; ++h)
      for (int v = 0; v < 3; ++v) {
        setTextStyle(s.font, s.size);
        const int w = textWidth(s.text), ht = textHeight(s.text);
        // Horizontally 0 is left, 1 centre and 2 right, so the shift grows with h. "Patch 1-A" at
        // size 1 is 72 wide, and centred at 320 it starts at 284.
        const int dx = h == 0 ? 0 : h == 1 ? w / 2 : w;
        // Vertically the order is reversed: 2 is top and needs no shift, 0 moves the text up by
        // its whole height.
        const int dy = v == 2 ? 0 : v == 1 ? ht / 2 : ht;
        clearScreen();
        setTextJustify(h, v);
        drawText(320, 240, s.text);
        std::vector<uint8_t> justified = image();
        clearScreen();
        setTextJustify(justifyLeft, justifyTop);
        drawText(320 - dx, 240 - dy, s.text);
        SCOPED_TRACE(::testing::Message() << s.text << " font " << s.font << " h " << h << " v " << v);
        // Two empty screens would also be equal, so something must have been drawn.
        EXPECT_GT(lit(), 0);
        EXPECT_TRUE(justified == image());
      }
}

TEST_F(Screen, LeftTopTextStartsAtThePoint) {
  setColour(13);
  setTextJustify(justifyLeft, justifyTop);
  setTextStyle(fontBitmap8x8, 1);
  drawText(40, 30, "\xC4");  // the box line fills its cell's width
  EXPECT_EQ(count(13, 40, 30, 47, 37), 8);
  EXPECT_EQ(lit(), 8);
  clearScreen();
  setTextStyle(fontSmall, 4);
  drawText(200, 100, "H");  // rowmans H narrowed into its cell: left stem one pixel in
  EXPECT_EQ(getPixel(201, 100), 13);
  EXPECT_EQ(getPixel(201, 106), 13);
  // Nothing is lit left of x = 200 or above y = 100.
  EXPECT_EQ(count(13, 0, 0, 199, 479) + count(13, 0, 0, 639, 99), 0);
}

TEST_F(Screen, TextDrawsOnlyInCurrentColourAndOnlyKnownCharacters) {
  setColour(5);
  // Counts on the font constants being consecutive numbers from fontBitmap8x8 to fontGothic.
  for (int font = fontBitmap8x8; font <= fontGothic; ++font) {
    clearScreen();
    setTextStyle(font, 4);
    drawText(10, 10, "Az09");
    EXPECT_GT(count(5), 0);
    EXPECT_EQ(count(5), lit());
    clearScreen();
    drawText(10, 10, "\x01\x7f\xff");
    EXPECT_EQ(lit(), 0) << "font " << font;
  }
}

TEST_F(Screen, TickMarkIsOneContinuousLineOfTheTextWidth) {
  setColour(11);
  setTextStyle(fontSmall, 2);
  setTextJustify(justifyCentreH, justifyTop);
  drawText(184, 384, "\xC4\xC4");
  const int w = textWidth("\xC4\xC4");
  // The line's height within its cell is not assumed: the column through the centre is searched
  // for it, and -1 means that no line was found.
  int row = -1;
  for (int y = 384; y < 384 + 10; ++y)
    if (getPixel(184, y)) row = y;
  ASSERT_GE(row, 0);
  // At size 2 the two characters measure 8, so the line runs from x = 180 to 187. As w pixels are
  // lit there and w on the whole screen, it has no gap and no second row.
  EXPECT_EQ(count(11, 184 - w / 2, row, 184 - w / 2 + w - 1, row), w);
  EXPECT_EQ(lit(), w);
}

TEST_F(Screen, TextIsCutAt255Characters) {
  std::string longText(300, 'W'), cut(255, 'W');
  for (int font : {fontBitmap8x8, fontSmall}) {
    setTextStyle(font, 1);
    EXPECT_EQ(textWidth(longText.c_str()), textWidth(cut.c_str()));
  }
  // A null text measures 0 and draws nothing.
  EXPECT_EQ(textWidth(nullptr), 0);
  drawText(0, 0, nullptr);
  EXPECT_EQ(lit(), 0);
}

// ---- fonts ----

TEST(BitmapFont, ConsoleFontGivesTheGlyphsTheScreensUse) {
  const BitmapFont& font = screenBitmapFont();
  // Needs the font file installed on the machine that runs the test; the built-in glyphs are not
  // enough here.
  EXPECT_TRUE(screenBitmapFontFromFile()) << "console-setup's VGA8 font should be installed";
  for (int code = 32; code <= 126; ++code) ASSERT_NE(font.glyph(code), nullptr) << code;
  const uint8_t* space = font.glyph(' ');
  for (int r = 0; r < 8; ++r) EXPECT_EQ(space[r], 0);
  const uint8_t* box = font.glyph(196);
  ASSERT_NE(box, nullptr);
  // Exactly one row is solid across all 8 pixels, which lets neighbouring cells join into an
  // unbroken line.
  int fullRows = 0;
  for (int r = 0; r < 8; ++r) fullRows += box[r] == 0xFF;
  EXPECT_EQ(fullRows, 1);
  // 'I' is left-right symmetric in the VGA font, 'L' is not; 'A' differs from 'B'
  auto mirrored = [](uint8_t b) { uint8_t m = 0; for (int i = 0; i < 8; ++i) if (b & (1 << i)) m |= 0x80 >> i; return m; };
  const uint8_t* L = font.glyph('L');
  bool lSymmetric = true;
  for (int r = 0; r < 8; ++r) lSymmetric &= mirrored(L[r]) == L[r];
  EXPECT_FALSE(lSymmetric);
  EXPECT_NE(std::vector<uint8_t>(font.glyph('A'), font.glyph('A') + 8), std::vector<uint8_t>(font.glyph('B'), font.glyph('B') + 8));
  EXPECT_EQ(font.glyph(1), nullptr);
}

TEST(BitmapFont, BadFilesFailAndBuiltInGlyphsStandIn) {
  BitmapFont font;
  EXPECT_FALSE(font.loadConsoleFont("/nonexistent/font.psf.gz"));
  EXPECT_FALSE(font.loadConsoleFont("/usr/share/hershey-fonts/rowmans.jhf"));
  // After failed loads the font has no glyphs until the built-in ones are asked for.
  EXPECT_EQ(font.glyph('A'), nullptr);
  font.useBuiltInGlyphs();
  for (const char* c = "0123456789ABCXYZ-.:/+_()"; *c; ++c) ASSERT_NE(font.glyph(*c), nullptr) << *c;
  // The built-in set gives a small letter the shape of its capital.
  EXPECT_EQ(std::vector<uint8_t>(font.glyph('q'), font.glyph('q') + 8), std::vector<uint8_t>(font.glyph('Q'), font.glyph('Q') + 8));
  EXPECT_EQ(font.glyph(196)[3], 0xFF);
  EXPECT_NE(font.glyph('8')[0], 0);
}

TEST(StrokeFont, RecordsWrappedOverLinesParseLikeOneLine) {
  std::string oneLine, wrapped;
  for (int code = 32; code < 128; ++code) {
    // A record holds a glyph number in 5 columns, a count of pairs in 3, then the pairs. The count
    // includes the first pair, the left and right bounds: H has 9 pairs, so 8 points. Coordinates
    // are letters measured from 'R', and the pair " R" lifts the pen.
    std::string record = code == 'H'   ? "    8  9G]KFK[ RYFY[ RKPYP"
                         : code == 'J' ? "    9  3JJLFXF"  // bounds the stroke overruns
                                       : "    1  1JZ";
    oneLine += record + "\n";
    // The record for H is broken once with a bare newline and once with a carriage return before
    // it; both must vanish in parsing.
    wrapped += (code == 'H' ? std::string("    8  9G]KFK[ R\nYFY[ R\r\nKPYP") : record) + "\n";
  }
  StrokeFont a, b;
  ASSERT_TRUE(a.parse(oneLine)) << a.error();
  ASSERT_TRUE(b.parse(wrapped)) << b.error();
  // Glyphs are found by their place in the file, the first record being code 32, and not by the
  // number in the record.
  const StrokeGlyph* h = b.glyph('H');
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->left, 'G' - 'R');
  EXPECT_EQ(h->right, ']' - 'R');
  EXPECT_EQ(h->points, a.glyph('H')->points);
  EXPECT_EQ(h->points.size(), 2u * 8);
  // Points are stored as x, y in turn, so the third pair, the first pen lift, starts at index 4.
  EXPECT_EQ(h->points[4], StrokeGlyph::penUp);
  EXPECT_EQ(b.glyph('I')->points.size(), 0u);
  // The record gives J for both bounds, -8, while its stroke runs from L (-6) to X (6). The left
  // bound already leaves 2 units; the right one moves to 6 + 2 = 8.
  EXPECT_EQ(b.glyph('J')->left, -8);
  EXPECT_EQ(b.glyph('J')->right, 8);  // widened to the stroke plus a bearing
  EXPECT_EQ(b.glyph(31), nullptr);
  // A record for 127 was given, the last of 96, yet that code has no glyph.
  EXPECT_EQ(b.glyph(127), nullptr);
}

TEST(StrokeFont, MalformedOrMissingFilesFail) {
  StrokeFont font;
  EXPECT_FALSE(font.parse("    1 xx JZ\n"));
  EXPECT_FALSE(font.parse("    1  5JZRFRT\n"));  // fewer pairs than counted
  EXPECT_FALSE(font.parse("    1  1JZ\n"));      // far too few glyphs
  EXPECT_FALSE(font.loadFile("/nonexistent/rowmans.jhf"));
  // The error must name the file that could not be loaded.
  EXPECT_NE(font.error().find("/nonexistent/rowmans.jhf"), std::string::npos);
}

TEST(StrokeFont, RegistrationReportsSuccessOrAReason) {
  for (int font = fontTriplex; font <= fontGothic; ++font) EXPECT_TRUE(registerStrokeFont(font)) << graphicsErrorText();
  // The bitmap font is no stroke font, and 9 is no font number; both are refused with a reason.
  EXPECT_FALSE(registerStrokeFont(fontBitmap8x8));
  EXPECT_FALSE(registerStrokeFont(9));
  EXPECT_STRNE(graphicsErrorText(), "");
}

}  // namespace
