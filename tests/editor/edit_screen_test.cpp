// The Edit Tone screen's picture: hit testing, what each kind of control draws in
// its normal and highlighted state, foreign values, and the centre dialog box.
#include "edit_screen_harness.h"
#include "editor/screens/edit_control_rects.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/tone/param_catalogue.h"
#include "editor/tone/tone_record.h"
#include "platform/snapshot/snapshot.h"

using namespace editharness;

namespace {

// Fixture whose tests draw controls into an off-screen picture and judge them by pixel colours
// read back from it. The tone's slots and the screen are shared by the tests and the drawing code,
// so SetUp resets the tone and starts the graphics anew before each test. A test therefore writes
// a slot, draws, and compares either single pixels or a whole copy of the screen taken before and
// after.
class EditScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    startHeadlessGraphics();
    clearTone();
  }
};

TEST_F(EditScreen, HitTestFindsRectanglesBordersIncluded) {
  // The neighbouring points pin the edges: x 50 still belongs to control 11 and x 51 does not,
  // while y 46 and y 47 fall in controls 0 and 1, so these two cells meet without a gap.
  struct Case { int x, y, control; } cases[] = {
      {0, 0, controlNone}, {30, 30, 11}, {50, 80, 11}, {51, 80, controlNone}, {590, 20, 0},
      {628, 46, 0},        {628, 47, 1}, {609, 279, 9}, {250, 200, controlLogo}, {180, 300, controlTitle},
      {609, 445, controlOk}, {609, 410, controlPatch}, {609, 375, controlHelp}, {609, 305, controlRandom},
      {609, 340, controlClear}, {510, 175, 58}, {210, 120, 20}, {639, 479, controlNone}};
  for (const Case& c : cases) EXPECT_EQ(c.control, hitTest(1, c.x, c.y)) << c.x << "," << c.y;
}

TEST_F(EditScreen, SlotsWithoutAControlAreNeverHit) {
  for (int y = 0; y < screenHeight; y++)
    for (int x = 0; x < screenWidth; x++) {
      int c = hitTest(1, x, y);
      // ASSERT rather than EXPECT ends the test at the first bad pixel instead of reporting a
      // whole rectangle of them.
      ASSERT_TRUE(c != 10 && c != 23 && c != 24 && c != 25 && c != 57) << x << "," << y;
    }
}

TEST_F(EditScreen, SliderKnobFollowsTheValue) {
  const Box& r = editControlRects[34];
  // The offsets are 20 plus v * 63 / 100 in whole numbers: 1 gives 0 and stays at the bottom, 100
  // gives 63 and so 83, 127 gives 80 and so 100.
  struct Case { int v, knobTop; } cases[] = {{0, r.bottom - 20}, {1, r.bottom - 20}, {100, r.bottom - 83}, {127, r.bottom - 100}};
  for (const Case& c : cases) {
    clearScreen();
    tone.slots[34] = int16_t(c.v);
    drawControl(16, 1, 34);
    // the knob's top left cell is white, the cell above it is the cleared track
    EXPECT_EQ(15, getPixel(r.left + 2, c.knobTop + 2)) << c.v;
    EXPECT_EQ(0, getPixel(r.left + 2, c.knobTop + 1)) << c.v;
  }
}

TEST_F(EditScreen, FourPositionSwitchShowsPositionsByBands) {
  // Clearing first makes the returned picture depend on the value alone, so two pictures can be
  // compared as wholes.
  auto picture = [](int v) {
    clearScreen();
    tone.slots[11] = int16_t(v);
    drawControl(16, 1, 11);
    return screenPixels();
  };
  // The bands are 32 values wide at both ends, 0..31 and 96..127; 31 and 32 lie on either side of
  // a boundary and must differ.
  EXPECT_EQ(picture(96), picture(127));
  EXPECT_EQ(picture(0), picture(31));
  EXPECT_NE(picture(31), picture(32));
  const Box& r = editControlRects[11];
  // Drawn again because the pixel check below reads the live screen, which still holds the last
  // picture of the comparison above.
  picture(127);
  EXPECT_EQ(15, getPixel(r.left + 2, r.bottom - 50 + 2)) << "top position";
}

TEST_F(EditScreen, HighlightTouchesOnlyTheArrowHeadsOfAKnob) {
  tone.slots[14] = 64;
  // 16 asks for the normal state; a palette colour such as 4 asks for the highlight in that
  // colour.
  drawControl(16, 1, 14);
  Pixels before = screenPixels();
  // Drawn over the normal picture without clearing, so the pixels that differ are exactly those
  // the highlight changes.
  drawControl(4, 1, 14);
  Pixels after = screenPixels();
  int changed = 0;
  for (size_t i = 0; i < before.size(); i++)
    if (before[i] != after[i]) {
      changed++;
      EXPECT_EQ(4, after[i]);
    }
  EXPECT_EQ(21, changed) << "the 21 arrow cells";
}

TEST_F(EditScreen, FineBoxHighlightRedrawsItsPanelAndColoursItsText) {
  tone.slots[20] = 64;
  drawControl(16, 1, 20);
  Pixels normal = screenPixels();
  drawControl(4, 1, 20);
  int red = 0;
  for (int y = 105; y <= 135; y++)
    for (int x = 195; x <= 225; x++) red += getPixel(x, y) == 4;
  // Only the presence of red is required, since the number of red pixels depends on the text
  // shown.
  EXPECT_GT(red, 0);
  // Going back to normal must leave no red behind, hence the comparison of the full screen.
  drawControl(16, 1, 20);
  EXPECT_EQ(normal, screenPixels());
}

TEST_F(EditScreen, NameCellCharactersAndTheirSpecialCases) {
  auto cell = [](char c) {
    clearScreen();
    // The step through uint8_t keeps a character above 127 positive in the slot even where char is
    // signed.
    tone.slots[3] = int16_t(uint8_t(c));
    drawControl(16, 1, 3);
    return screenPixels();
  };
  Pixels space = cell(' '), dash = cell('-'), underscore = cell('_'), bar = cell('|');
  EXPECT_EQ(dash, bar) << "'-' is drawn as a vertical bar";
  EXPECT_NE(space, dash);
  // '_' is the same bar 5 pixels further left: compare what each adds to the empty cell
  int barPixels = 0;
  for (int y = 0; y < screenHeight; y++)
    for (int x = 5; x < screenWidth; x++) {
      int i = y * screenWidth + x;
      bool inDash = dash[i] != space[i];
      // Each bar is compared with the empty cell at its own position, because the cell's border
      // and background do not shift along with the bar.
      bool inUnderscore = underscore[i - 5] != space[i - 5];
      barPixels += inDash;
      ASSERT_EQ(inDash, inUnderscore) << x << "," << y;
      if (inDash) { ASSERT_EQ(dash[i], underscore[i - 5]); }
    }
  // Without this the loop would also pass if neither character drew anything.
  EXPECT_GT(barPixels, 10);
  // a space leaves only the raised cell: grey inside
  const Box& r = editControlRects[3];
  for (int y = r.top + 4; y <= r.bottom - 4; y++)
    for (int x = r.left + 4; x <= r.right - 4; x++) ASSERT_EQ(7, space[y * screenWidth + x]);
  // the highlight is a frame just inside the panel
  cell('A');
  drawControl(12, 1, 3);
  EXPECT_EQ(12, getPixel(r.left + 4, r.top + 4));
  EXPECT_EQ(12, getPixel(r.right - 4, r.bottom - 4));
}

TEST_F(EditScreen, TitleAreaAndBackgroundDrawNothing) {
  drawWholeEditScreen();
  Pixels before = screenPixels();
  // OK is in the list because buttons are drawn by drawButton, not by drawControl; 10, 23 and 57
  // are slots that have no control.
  for (int c : {controlTitle, controlNone, controlOk, 10, 23, 57}) {
    drawControl(16, 1, c);
    drawControl(4, 1, c);
  }
  EXPECT_EQ(before, screenPixels());
}

// Only a foreign tone file can bring 128..255 into a slot: each control then shows
// the top of its range, inside its own rectangle, and the slot keeps its value.
TEST_F(EditScreen, ForeignValuesShowAsTheTopOfTheirControl) {
  // Slots 0 to 9 are left out because they hold the name's characters, which have no top of a
  // range; they get their own values at the end.
  for (int i = 11; i <= 58; i++) tone.slots[i] = 127;
  drawWholeEditScreen();
  Pixels top = screenPixels();
  for (int v : {128, 200, 255}) {
    for (int i = 11; i <= 58; i++) tone.slots[i] = int16_t(v);
    drawWholeEditScreen();
    EXPECT_EQ(top, screenPixels()) << v;
    // The limit applies to the drawing only: the slot must not be overwritten with 127.
    EXPECT_EQ(v, tone.slots[34]);
  }
  // Gives 128, 140 and so on up to 236, spread over the upper half of the character range.
  for (int i = 0; i <= 9; i++) tone.slots[i] = int16_t(128 + 12 * i);
  drawWholeEditScreen();   // name characters above 127 must simply not crash
}

TEST_F(EditScreen, CentreDialogBoxThenRestoreGivesTheScreenBackExactly) {
  // A fill of -1 leaves the slots as they are. The three tones put different pictures under the
  // box, so a restore that suits only one set of values fails.
  struct Tone { const char* name; bool factory; int fill; } tones[] = {
      {"cleared", false, -1}, {"factory PIANO 1", true, -1}, {"all at the top", false, 127}};
  for (const Tone& t : tones) {
    SCOPED_TRACE(t.name);
    clearTone();
    if (t.factory) { ASSERT_TRUE(loadFirstFactoryTone()); }
    if (t.fill >= 0)
      for (int i = 11; i <= 58; i++) tone.slots[i] = int16_t(t.fill);
    drawWholeEditScreen();
    Pixels before = screenPixels();
    drawCentreDialogBox();
    // Proves that the box really was drawn; otherwise an unchanged screen would pass the restore
    // check.
    EXPECT_GT(differingPixels(before, screenPixels()), 20000) << "the box covers the middle";
    EXPECT_EQ(8, getPixel(163, 152)) << "dark grey body";
    EXPECT_EQ(7, getPixel(300, 165)) << "light grey title bar";
    restoreCentreArea();
    Pixels after = screenPixels();
    EXPECT_EQ(0, differingPixels(before, after));
  }
}

TEST_F(EditScreen, ButtonsPressAndRiseBackToTheSamePicture) {
  drawWholeEditScreen();
  Pixels before = screenPixels();
  for (int c : {controlOk, controlPatch, controlHelp, controlRandom, controlClear}) {
    const Box& r = editControlRects[c];
    drawButton(c, 1);
    EXPECT_EQ(8, getPixel(r.left + 2, r.top + 2)) << c << " pressed: dark upper edge";
    drawButton(c, 0);
  }
  // One comparison after the loop is enough, as a trace left by any of the buttons would still be
  // on the screen.
  EXPECT_EQ(before, screenPixels());
}

TEST_F(EditScreen, SymbolsSetOnlyTheirCells) {
  drawSymbol(symSine, 100, 100, 11);
  int lit = 0;
  // The window starts 5 pixels above and to the left of the symbol's origin, so cells set outside
  // its place are counted too.
  for (int y = 95; y < 110; y++)
    for (int x = 95; x < 115; x++) lit += getPixel(x, y) == 11;
  EXPECT_EQ(10, lit);   // 3 + 2 + 2 + 3 + 0 cells
  EXPECT_EQ(11, getPixel(101, 100));
  EXPECT_EQ(11, getPixel(109, 102));
  EXPECT_EQ(0, getPixel(100, 100));
}

TEST_F(EditScreen, StaticPictureMarksTheTablePositions) {
  drawWholeEditScreen();
  EXPECT_EQ(8, getPixel(195, 195)) << "dark grey background";
  EXPECT_EQ(0, getPixel(40, 200)) << "inside a slider track stays black";
  EXPECT_EQ(7, getPixel(30, 160)) << "track rectangle";
  EXPECT_EQ(7, getPixel(80, 270)) << "wiring line";
  EXPECT_EQ(7, getPixel(150, 268));
  EXPECT_EQ(11, getPixel(66, 305)) << "pair bracket";
  EXPECT_EQ(11, getPixel(67, 300));
  EXPECT_EQ(11, getPixel(60, 38)) << "triangle symbol of DCO-1";
}

}  // namespace

// Writes the screen as PNG when TIMBRIX_SNAPSHOT_DIR names a directory (for looking
// at the picture; nothing is checked).
TEST(EditScreenSnapshots, WrittenWhenAsked) {
  const char* dir = getenv("TIMBRIX_SNAPSHOT_DIR");
  if (!dir) GTEST_SKIP() << "TIMBRIX_SNAPSHOT_DIR not set";
  // This is a plain TEST without the fixture, so it has to prepare the graphics and the tone
  // itself.
  startHeadlessGraphics();
  clearTone();
  drawWholeEditScreen();
  EXPECT_TRUE(writeSnapshot((std::string(dir) + "/edit-new.png").c_str()));
  ASSERT_TRUE(loadFirstFactoryTone());
  drawWholeEditScreen();
  Pixels before = screenPixels();
  EXPECT_TRUE(writeSnapshot((std::string(dir) + "/edit-piano1.png").c_str()));
  drawCentreDialogBox();
  EXPECT_TRUE(writeSnapshot((std::string(dir) + "/edit-box.png").c_str()));
  restoreCentreArea();
  EXPECT_TRUE(writeSnapshot((std::string(dir) + "/edit-restored.png").c_str()));
  Pixels after = screenPixels();
  // Overwrites the screen with a map of the differences, 12 where the restored picture departs
  // from the first and 0 elsewhere. Both copies must be taken and the other files written before
  // this; an exact restore gives an entirely black image.
  for (size_t i = 0; i < after.size(); i++) putPixel(int(i % screenWidth), int(i / screenWidth), before[i] != after[i] ? 12 : 0);
  EXPECT_TRUE(writeSnapshot((std::string(dir) + "/edit-diff.png").c_str()));
}
