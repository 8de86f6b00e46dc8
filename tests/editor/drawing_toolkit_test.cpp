// Pixel tests of the drawing toolkit: which pixels each routine sets, in which
// colour and order, and the drawing state it leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/screens/edit_control_rects.h"
#include "editor/screens/patch_control_rects.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/video/graphics.h"
#include "platform/video/private/graphics_state.h"

namespace {

// No test hands colour 5 to a routine, so a pixel that still has it was not drawn on.
constexpr int untouched = 5;  // background laid under a routine to show what it leaves alone

class Toolkit : public ::testing::Test {
 protected:
  // The drawing state and the frame buffer are global, so each test clears what the one before it
  // left.
  void SetUp() override {
    resetDrawingState();
    clearScreen();
  }
  // Leaves 5 as the current fill colour. The single-pixel fillBar checks after a routine rely on
  // this: they show which fill colour the routine left behind.
  static void underlay(int x1, int y1, int x2, int y2) {
    setFillColour(untouched);
    fillBar(x1, y1, x2, y2);
  }
  // One byte per pixel, row after row, so (x, y) is at y * screenWidth + x. This is a copy and
  // stays valid when the screen is cleared.
  static std::vector<uint8_t> image() { return std::vector<uint8_t>(frameBuffer(), frameBuffer() + screenWidth * screenHeight); }
  static void restore(const std::vector<uint8_t>& picture) {
    for (int y = 0; y < screenHeight; ++y)
      for (int x = 0; x < screenWidth; ++x) putPixel(x, y, picture[y * screenWidth + x]);
  }
  // Each unequal pair adds 1. The second picture must be at least as long as the first.
  static int differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
  // Compares the area at (left, top) with a picture; each letter maps to a colour.
  static void expectPicture(int left, int top, const std::vector<std::string>& rows, const char* letters,
                            const std::vector<int>& colours) {
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) {
        // A letter's position in letters is also its index in colours, so the two lists must be in
        // the same order. A character missing from letters gives null and stops the comparison.
        const char* at = strchr(letters, rows[r][c]);
        ASSERT_NE(at, nullptr) << rows[r][c];
        EXPECT_EQ(getPixel(left + int(c), top + int(r)), colours[at - letters]) << "row " << r << " column " << c;
      }
  }
};

// ---- panels ----

TEST_F(Toolkit, PanelBevelFillAndOutline) {
  // Panel (10,10)-(17,15) seen from (9,9): 'a' the light edge, 'b' the dark edge,
  // 'f' the fill, 'o' the outline, '.' left alone.
  const std::vector<std::string> inner = {
      "aaaaaaa.",
      "aaaaaa.b",
      "aaffffbb",
      "aaffffbb",
      "a.bbbbbb",
      ".bbbbbbb",
  };
  // Any pressed value but 0 swaps the light and dark edges, as the rows for 1 and 2 show. The ring
  // is drawn for outlined 1 but not for 2.
  struct Case { int pressed, outlined, light, dark; bool outline; } cases[] = {
      {0, 0, 15, 8, false}, {1, 0, 8, 15, false}, {2, 0, 8, 15, false},
      {0, 1, 15, 8, true},  {0, 2, 15, 8, false}, {1, 1, 8, 15, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "pressed " << k.pressed << " outlined " << k.outlined);
    clearScreen();
    // The underlay reaches beyond the panel on every side, so a stray pixel around it would show.
    underlay(5, 5, 25, 25);
    setColour(9);
    drawPanel(10, 10, 17, 15, k.pressed, 4, k.outlined);
    expectPicture(10, 10, inner, "abf.", {k.light, k.dark, 4, untouched});
    const int ring = k.outline ? 8 : untouched;
    // The ring lies one pixel outside the panel: rows 9 and 16 here, columns 9 and 18 in the next
    // loop.
    for (int x = 9; x <= 18; ++x) {
      EXPECT_EQ(getPixel(x, 9), ring);
      EXPECT_EQ(getPixel(x, 16), ring);
    }
    for (int y = 9; y <= 16; ++y) {
      EXPECT_EQ(getPixel(9, y), ring);
      EXPECT_EQ(getPixel(18, y), ring);
    }
    EXPECT_EQ(getPixel(8, 8), untouched);
    EXPECT_EQ(getColour(), 9);  // colour restored
    fillBar(0, 0, 0, 0);        // the fill stays solid in the panel's fill colour
    EXPECT_EQ(getPixel(0, 0), 4);
  }
}

// A panel is redrawn in place when its state changes, without clearing first. That works because
// raised and pressed panels paint the same pixels and leave the same two corners alone, so nothing
// of the old bevel remains.
TEST_F(Toolkit, PressedPanelOverRaisedShowsOnlyTheSunkenBevel) {
  drawPanel(50, 50, 90, 70, 0, 7, 0);
  drawPanel(50, 50, 90, 70, 1, 7, 0);
  const std::vector<uint8_t> pressedOverRaised = image();
  clearScreen();
  drawPanel(50, 50, 90, 70, 1, 7, 0);
  EXPECT_EQ(differences(image(), pressedOverRaised), 0);
}

// ---- groove ----

TEST_F(Toolkit, GrooveRectanglesAndCornerPixels) {
  underlay(0, 0, 30, 30);
  setColour(3);
  drawGroove(10, 10, 16, 15);
  // From (8,8): 'W' 15, 'F' 7, 'S' 8. The corners at (11,14) and (15,11) are
  // grey over the white and dark rectangles; (9,15) and (16,9) extend the white
  // one, (10,16) and (17,10) the dark one.
  expectPicture(8, 8,
                {
                    "...........",
                    ".WWWWWWWW..",
                    ".WFFFFFFFS.",
                    ".WFSSSSFFS.",
                    ".WFS...WFS.",
                    ".WFS...WFS.",
                    ".WFFWWWWFS.",
                    ".WFFFFFFFS.",
                    "..SSSSSSSS.",
                    "...........",
                },
                "WFS.", {15, 7, 8, untouched});
  // Unlike drawPanel, the groove does not restore the colour: 3 was set before the call and 7 is
  // left.
  EXPECT_EQ(getColour(), 7);
}

// ---- slider knob ----

int knobCode(int c, int r) { return knobIcon[r][c]; }

TEST_F(Toolkit, FullKnobCellsAtTwoPixelsInset) {
  underlay(90, 90, 130, 130);
  setColour(11);
  // Mode 16 draws the whole knob: white, grey and shadow cells in fixed colours, the L cells in
  // the last argument, here 12, and the arrow in black.
  drawSliderKnob(16, nullptr, 100, 100, 12);
  int arrows = 0;
  for (int r = 0; r < knobSize; ++r)
    for (int c = 0; c < knobSize; ++c) {
      const int expected[] = {15, 7, 8, 12, 0};
      const int which = int(strchr("WFSLA", knobCode(c, r)) - "WFSLA");
      // The icon is inset by 2, so cell (0, 0) is at (102, 102) and the last of its 17 columns at
      // 118. Columns and rows 101 and 119 are thus the first ones outside.
      EXPECT_EQ(getPixel(102 + c, 102 + r), expected[which]) << c << "," << r;
      arrows += knobCode(c, r) == 'A';
    }
  // The later knob tests count on this number of arrow cells.
  EXPECT_EQ(arrows, 21);
  // Nothing outside the 17 x 17 cells; with track -1 no track is cleared.
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(getPixel(101 + i, 101), untouched);
    EXPECT_EQ(getPixel(101, 101 + i), untouched);
    EXPECT_EQ(getPixel(101 + i, 119), untouched);
    EXPECT_EQ(getPixel(119, 101 + i), untouched);
  }
  EXPECT_EQ(getColour(), 11);
  fillBar(0, 0, 0, 0);  // the fill stays solid black
  EXPECT_EQ(getPixel(0, 0), 0);
}

TEST_F(Toolkit, ArrowModeRecoloursOnlyTheArrowCells) {
  underlay(0, 0, 200, 200);
  drawSliderKnob(16, nullptr, 100, 100, 9);
  // Set after the full knob, which leaves its own fill colour, so that the checks at the end show
  // what the second call alone does to the drawing state.
  setColour(6);
  setFillColour(3);
  const std::vector<uint8_t> before = image();
  // Any mode other than 16 is taken as the arrow's colour, here 13. The track passed along would
  // be cleared in mode 16.
  drawSliderKnob(13, &editControlRects[34], 100, 100, 9);  // track ignored outside mode 16
  const std::vector<uint8_t> after = image();
  // The arrow goes from black to 13, so exactly its 21 cells may differ; one more would mean that
  // the body or the track was touched.
  EXPECT_EQ(differences(before, after), 21);
  for (int r = 0; r < knobSize; ++r)
    for (int c = 0; c < knobSize; ++c)
      if (knobCode(c, r) == 'A') {
        EXPECT_EQ(getPixel(102 + c, 102 + r), 13);
      }
  EXPECT_EQ(getColour(), 6);
  fillBar(0, 0, 0, 0);
  EXPECT_EQ(getPixel(0, 0), 3);
}

TEST_F(Toolkit, FullKnobClearsTheInsideOfItsTrackFromEitherTable) {
  struct Case { const char* name; Box track; } cases[] = {
      {"edit 34", editControlRects[34]},   // VCF CUTOFF (410,30)-(430,130)
      {"edit 0", editControlRects[0]},     // a name cell
      {"patch 2", patchControlRects[2]},   // PORTAMENTO TIME (180,205)-(200,305)
      {"patch 6", patchControlRects[6]},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    clearScreen();
    underlay(0, 0, 639, 479);
    const Box t = k.track;
    // The knob is put at the low end so that it stays clear of the sampled pixels. For the track
    // (410,30)-(430,130) its cells cover (412,112) to (428,128), while the samples just inside the
    // border are at (411,31), (429,31) and (411,129).
    drawSliderKnob(16, &t, t.left, t.bottom - 20, 9);
    // Inside cleared to black (away from the knob), border and outside untouched.
    EXPECT_EQ(getPixel(t.left + 1, t.top + 1), 0);
    EXPECT_EQ(getPixel(t.right - 1, t.top + 1), 0);
    EXPECT_EQ(getPixel(t.left + 1, t.bottom - 1), 0);
    EXPECT_EQ(getPixel(t.left, t.top), untouched);
    EXPECT_EQ(getPixel(t.right, t.bottom), untouched);
    EXPECT_EQ(getPixel(t.left + 1, t.top), untouched);
    EXPECT_EQ(getPixel(t.left, t.top + 1), untouched);
    EXPECT_EQ(getPixel(t.right, t.top + 1), untouched);
    EXPECT_EQ(getPixel(t.left + 1, t.bottom), untouched);
  }
}

TEST_F(Toolkit, KnobWithoutTrackClearsNothing) {
  underlay(0, 0, 639, 479);
  drawSliderKnob(16, nullptr, 100, 100, 9);
  drawSliderKnob(16, nullptr, 200, 100, 9);
  drawSliderKnob(16, nullptr, 300, 100, 9);
  // The underlay is not black, so a black pixel can only come from an arrow or from a cleared
  // track.
  int black = 0;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) black += getPixel(x, y) == 0;
  EXPECT_EQ(black, 3 * 21);  // only the arrow cells
}

// ---- lettering ----

TEST_F(Toolkit, GlyphSetsOnlyItsHashCells) {
  underlay(0, 0, 20, 20);
  // Letters are numbered from 1 for A, which makes S 19.
  drawGlyph(19, 5, 6, 11);  // S
  expectPicture(5, 6, {"###..", "#....", "###..", "..#..", "###.."}, "#.", {11, untouched});
  const std::vector<uint8_t> before = image();
  // 0 and 31 lie just outside the glyph numbers and must draw nothing.
  drawGlyph(0, 5, 6, 1);
  drawGlyph(31, 5, 6, 1);
  EXPECT_EQ(differences(before, image()), 0);
}

// Each glyph has its own advance: S takes 4, N 5, M 6 and I 2, so the A of MIA starts at 6 + 2 =
// 8. Lower case gives the same glyphs as upper case. Past the letters, the hyphen is 27, the
// digits 2 and 3 are 28 and 29, and the digit 1 is 30.
TEST_F(Toolkit, LetteringAdvances) {
  struct Case { const char* text; std::vector<int> glyphs, offsets; } cases[] = {
      {"SYNC-1", {19, 25, 14, 3, 30, 27}, {0, 4, 8, 13, 17, 21}},
      {"sync-1", {19, 25, 14, 3, 30, 27}, {0, 4, 8, 13, 17, 21}},
      {"MI", {13, 9}, {0, 6}},
      {"MIA", {13, 9, 1}, {0, 6, 8}},  // MI leaves the pen at x + 8
      {"W23", {23, 28, 29}, {0, 6, 11}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    clearScreen();
    // The expected picture comes from drawGlyph itself, so this test checks the choice and spacing
    // of glyphs and not their shapes.
    for (size_t i = 0; i < k.glyphs.size(); ++i) drawGlyph(k.glyphs[i], 40 + k.offsets[i], 30, 15);
    const std::vector<uint8_t> expected = image();
    clearScreen();
    drawLettering(k.text, 40, 30, 15);
    EXPECT_EQ(differences(image(), expected), 0);
  }
}

// ---- logo ----

TEST_F(Toolkit, LogoVariantsDifferOnlyInEdgeCellsAndVersionLine) {
  const int x = 209, y = 193;
  underlay(0, 0, 639, 479);
  drawLogo(x, y, 1);
  const std::vector<uint8_t> normal = image();
  // The text settings and colour checked here are those of the version line, which is drawn last
  // and leaves them set.
  EXPECT_EQ(graphics.font, fontSmall);
  EXPECT_EQ(graphics.fontSize, 4);
  EXPECT_EQ(graphics.justifyH, justifyCentreH);
  EXPECT_EQ(graphics.justifyV, justifyTop);
  EXPECT_EQ(getColour(), 15);

  clearScreen();
  underlay(0, 0, 639, 479);
  drawLogo(x, y, 0);
  const std::vector<uint8_t> pressed = image();
  EXPECT_EQ(getColour(), 8);

  // The first row is for the pressed logo and the second for the normal one, indexed by bitmap
  // code. Code 0 is transparent, 1 is grey in both, and 2 and 3 swap between 8 and 15.
  const int colourFor[2][4] = {{untouched, 7, 8, 15}, {untouched, 7, 15, 8}};
  int edges = 0;
  for (int r = 0; r < logoHeight; ++r)
    for (int c = 0; c < 2 * logoHalfWidth; ++c) {
      // The bitmap holds all rows of the left half, then all rows of the right half. Column
      // logoHalfWidth therefore reads column 0 of row logoHeight + r. The cells are digit
      // characters, hence the subtraction.
      const int code = logoBitmap[(c / logoHalfWidth) * logoHeight + r][c % logoHalfWidth] - '0';
      // Fatal on failure, since the code indexes the colour table next.
      ASSERT_TRUE(code >= 0 && code <= 3);
      const int at = (y + r) * screenWidth + x + c;
      EXPECT_EQ(pressed[at], colourFor[0][code]) << c << "," << r;
      EXPECT_EQ(normal[at], colourFor[1][code]) << c << "," << r;
      edges += code >= 2;
    }
  // Makes sure that the bitmap has edge cells at all; without them the comparison would prove
  // little.
  EXPECT_GT(edges, 100);
  // Outside the picture the two differ only in the version line below it.
  int lineDifferences = 0;
  for (int py = 0; py < screenHeight; ++py)
    for (int px = 0; px < screenWidth; ++px) {
      const bool inPicture = px >= x && px < x + 84 && py >= y && py < y + logoHeight;
      const int at = py * screenWidth + px;
      // Pixels of the picture were compared above, and equal ones need no check. What remains must
      // lie in the band of the version line.
      if (inPicture || normal[at] == pressed[at]) continue;
      EXPECT_TRUE(py >= y + 14 && py < y + 40 && px > x && px < x + 84) << px << "," << py;
      ++lineDifferences;
    }
  EXPECT_GT(lineDifferences, 20);
}

TEST_F(Toolkit, LogoVersionLineIsAShadowTextCentredBelowTheName) {
  drawLogo(100, 100, 1);
  // Blanks the picture to the background, so that only the version line is left to compare.
  for (int py = 100; py < 113; ++py)
    for (int px = 100; px < 184; ++px) putPixel(px, py, 0);
  const std::vector<uint8_t> line = image();
  clearScreen();
  // 142 is the middle of the 84-pixel logo that starts at 100, and the line begins 16 rows below
  // its top.
  drawShadowText(142, 116, "Version 2.3", 15, 8, fontSmall, 4, justifyCentreH, justifyTop);
  EXPECT_EQ(differences(image(), line), 0);
}

// ---- shadowed and embossed text ----

struct TextCall { int dx, dy, colour; };

// The picture a sequence of plain text calls makes at (x, y) offsets.
std::vector<uint8_t> drawnBy(const std::vector<TextCall>& calls, int x, int y, const char* text, int font, int size,
                             int h, int v) {
  // Font and justification are set once; only the colour changes between calls. Later calls paint
  // over earlier ones, so the order of the list is part of what is tested.
  clearScreen();
  setTextStyle(font, size);
  setTextJustify(h, v);
  for (const TextCall& c : calls) {
    setColour(c.colour);
    drawText(x + c.dx, y + c.dy, text);
  }
  // Makes its own copy because image() is a protected member of the fixture and cannot be called
  // from a free function.
  return std::vector<uint8_t>(frameBuffer(), frameBuffer() + screenWidth * screenHeight);
}

TEST_F(Toolkit, ShadowTextOrderAndTheDoubleTriplexFace) {
  // The shadow goes up-left, left and up, and the face comes last so that it covers the shadow
  // where they overlap.
  const std::vector<TextCall> once = {{-1, -1, 8}, {-1, 0, 8}, {0, -1, 8}, {0, 0, 14}};
  std::vector<TextCall> twice = once;
  // The triplex face above size 4 is drawn a second time one pixel to the right, which thickens
  // it.
  twice.push_back({1, 0, 14});
  struct Case { int font, size; bool doubled; } cases[] = {
      {fontTriplex, 5, true}, {fontTriplex, 6, true}, {fontTriplex, 4, false},
      {fontSmall, 5, false},  {fontBitmap8x8, 1, false}, {fontBitmap8x8, 2, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "font " << k.font << " size " << k.size);
    const std::vector<uint8_t> expected = drawnBy(k.doubled ? twice : once, 200, 100, "Tone", k.font, k.size, 1, 2);
    // Drawing the expected picture left the font, size and justification set. Without this reset
    // the call could pass on those settings instead of its own.
    resetDrawingState();
    clearScreen();
    drawShadowText(200, 100, "Tone", 14, 8, k.font, k.size, 1, 2);
    EXPECT_EQ(differences(image(), expected), 0);
    EXPECT_EQ(getColour(), 14);
    EXPECT_EQ(graphics.font, k.font);
    EXPECT_EQ(graphics.fontSize, k.size);
    EXPECT_EQ(graphics.justifyH, 1);
    EXPECT_EQ(graphics.justifyV, 2);
  }
}

TEST_F(Toolkit, ShadowTextPixelsOfABitmapGlyph) {
  // The glyph's own pixels, drawn alone; then each pixel of the shadowed text is
  // face on the glyph, shadow one pixel up, left or up-left of it, else untouched.
  setTextStyle(fontBitmap8x8, 1);
  setTextJustify(0, 2);
  setColour(1);
  drawText(100, 100, "IX");
  const std::vector<uint8_t> glyph = image();
  // True where the plain text, drawn alone in colour 1, has a pixel.
  auto inGlyph = [&](int x, int y) { return glyph[y * screenWidth + x] == 1; };
  clearScreen();
  drawShadowText(100, 100, "IX", 14, 9, fontBitmap8x8, 1, 0, 2);
  int face = 0;
  // Two 8 x 8 characters from (100, 100) fill 16 x 8 pixels, so this window leaves a margin all
  // round for the shadow and for stray pixels.
  for (int y = 95; y < 115; ++y)
    for (int x = 95; x < 125; ++x) {
      int expected = 0;
      // Face is tested before shadow, as the face is drawn over it. A glyph pixel at (101, 101)
      // casts shadow on (100, 100), (100, 101) and (101, 100), so the test looks one pixel right,
      // down, or both.
      if (inGlyph(x, y)) expected = 14;
      else if (inGlyph(x + 1, y + 1) || inGlyph(x + 1, y) || inGlyph(x, y + 1)) expected = 9;
      EXPECT_EQ(getPixel(x, y), expected) << x << "," << y;
      face += expected == 14;
    }
  EXPECT_GT(face, 10);
}

TEST_F(Toolkit, EmbossedTextOrder) {
  const int hl = 14, sh = 8, face = 6;
  struct Case { int font, size, hJust; } cases[] = {
      {fontSmall, 4, 1}, {fontSmall, 8, 0}, {fontTriplex, 5, 1}, {fontBitmap8x8, 1, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "font " << k.font << " size " << k.size);
    // Three shadow copies to the right come first. The next four are a shadowed text at (x, y -
    // 1), with the highlight as its shadow colour and the shadow as its face: (-1, -1) becomes
    // (-1, -2), and so on.
    std::vector<TextCall> calls = {{0, 0, sh}, {1, 0, sh}, {2, -1, sh},
                                   {-1, -2, hl}, {-1, -1, hl}, {0, -2, hl}, {0, -1, sh}};
    if (k.font == fontTriplex && k.size > 4) calls.push_back({1, -1, sh});  // the shadow text's second face
    // The real face covers the shadow-coloured one at the same place. It has to come last, or the
    // text would stay in the shadow colour.
    calls.push_back({0, -1, face});
    const std::vector<uint8_t> expected = drawnBy(calls, 300, 200, "E D I T", k.font, k.size, k.hJust, 1);
    resetDrawingState();
    clearScreen();
    drawEmbossedText("E D I T", 300, 200, k.font, k.size, hl, sh, face, k.hJust);
    EXPECT_EQ(differences(image(), expected), 0);
    EXPECT_EQ(getColour(), face);
    EXPECT_EQ(graphics.justifyH, k.hJust);
    EXPECT_EQ(graphics.justifyV, 1);
  }
}

// ---- characters ----

TEST(NormaliseChar, KeepsMapsOrBlanks) {
  // These characters come back unchanged, the space and punctuation included.
  const char* kept = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ @_!/\\.,*+-";
  for (const char* p = kept; *p; ++p) EXPECT_EQ(normaliseChar(*p), *p) << *p;
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(normaliseChar(c), c - 'a' + 'A');
  // All of these become a space, even the terminating zero. Where char is signed, 0xC4 is a
  // negative value and must still end up here.
  const char blanked[] = {'=', '#', '?', '~', '"', '\'', '(', ')', ':', ';', '<', '>', '[', ']', '^', '`',
                          '{', '|', '}', '$', '%', '&', '\t', '\0', char(0xC4), char(0x7F)};
  for (char c : blanked) EXPECT_EQ(normaliseChar(c), ' ') << int(c);
}

}  // namespace
