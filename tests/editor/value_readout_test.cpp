// The value readout, run for real: editTone() and patchSetupDialog() on the headless
// screen and the virtual clock, fed by the platform's script player. Each control
// kind is dragged, clicked or held; the trace names every text the readout draws,
// in order, and the framebuffer shows where it is drawn.
#include "edit_screen_harness.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/edit_tone.h"
#include "editor/screens/patch_setup_dialog.h"
#include "editor/screens/value_readout.h"
#include "editor/screens/edit_control_rects.h"
#include "editor/tone/param_catalogue.h"
#include "editor/ui/colours.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace editharness;

namespace {

using Texts = std::vector<std::string>;

// The texts of the trace's "value ..." lines, in order.
Texts valuesTraced(const std::string& trace) {
  Texts texts;
  std::istringstream lines(trace);
  const std::string mark = "trace: value ";
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, mark.size(), mark) == 0) texts.push_back(line.substr(mark.size()));
  return texts;
}

// The pixels of the box (x1, y1)..(x2, y2) that are not in the background colour.
int pixelsDrawnIn(const Pixels& p, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += p[y * screenWidth + x] != colourDarkGrey;
  return n;
}

class ValueReadoutRun : public RecordedScreenRun {
 protected:
  void SetUp() override {
    setenv("JXP_TRACE", "1", 1);
    startRecording();
    clearTone();
    markToneUnmodified();
    drawWholeEditScreen();
  }
  void TearDown() override {
    unsetenv("JXP_TRACE");
    RecordedScreenRun::TearDown();
  }

  // Plays the script through the screen and returns the texts the readout drew.
  Texts readouts(const std::string& script, void (*screen)()) {
    testing::internal::CaptureStderr();
    play(script, screen, "the screen closed before the script ended");
    return valuesTraced(testing::internal::GetCapturedStderr());
  }
};

struct KindCase {
  const char* what;
  int slot, start;
  const char* script;   // then Enter
  Texts shown;          // after the "16" of DCO-1 RANGE, where the screen opens
};

TEST_F(ValueReadoutRun, EditToneShowsEachKindAsItChanges) {
  const std::string fine126 = fineScaleText(126), fine127 = fineScaleText(127);
  const KindCase cases[] = {
      {"slider dragged up in two moves", 34, 40,
       "move 420 95\npress left\nwait 20\nmotion 0 -4\nwait 20\nmotion 0 -6\nwait 20\nrelease", {"42", "45"}},
      {"slider stepped by keys", 34, 40, "key f\nkey Right\nkey Up\nkey PgDn", {"0", "40", "41", "25"}},
      {"four-position switch clicked up", 16, 64, "click 140 55", {"2"}},
      {"four-position switch of symbols", 12, 64, "click 80 55\nclick 80 55 right\nclick 80 55 right",
       {"TRIANGLE", "PULSE", "SQUARE"}},
      {"envelope mode switch", 27, 0, "click 80 315", {"ENV-2"}},
      {"two-position switch toggled", 58, 0, "click 510 175\nclick 510 175", {"ENV-2", "GATE"}},
      {"TUNE box clicked", 13, 64, "click 60 120\nclick 60 120 right", {"+1", "0"}},
      {"FINE TUNE held", 20, 125, "move 210 120\npress left\nwait 120\nrelease", {fine126, fine127}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    clearTone();
    tone.slots[c.slot] = int16_t(c.start);
    drawWholeEditScreen();
    Texts expected = {"16"};
    expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    expected.push_back("gone");   // Enter makes OK current
    EXPECT_EQ(expected, readouts(std::string(c.script) + "\nkey Enter\n", editTone));
  }
}

// The readout stays in the strip above the logo that the picture leaves empty:
// an opening and Enter change nothing else but OK, which Enter presses.
TEST_F(ValueReadoutRun, EditToneDrawsOnlyInItsStrip) {
  Pixels before = screenPixels();
  ASSERT_EQ(0, pixelsDrawnIn(before, 192, 156, 300, 176)) << "the strip is empty in the picture";
  EXPECT_EQ((Texts{"16", "NOISE", "gone"}), readouts("key Tab\nwait 300\nkey Enter\n", editTone));
  Pixels after = screenPixels();
  const Box& ok = editControlRects[controlOk];
  int outside = 0;
  for (int y = 0; y < screenHeight; y++)
    for (int x = 0; x < screenWidth; x++) {
      bool inStrip = x >= 192 && x <= 300 && y >= 156 && y <= 176;
      bool inOk = x >= ok.left && x <= ok.right && y >= ok.top && y <= ok.bottom;
      bool blinked = x >= 70 && x <= 90 && y >= 30 && y <= 80;   // WAVE FORM, current after Tab
      if (!inStrip && !inOk && !blinked && before[y * screenWidth + x] != after[y * screenWidth + x]) outside++;
    }
  EXPECT_EQ(0, outside);
}

struct PatchCase {
  const char* what;
  const char* script;   // then Enter
  Texts shown;          // after the opening's text for PORTAMENTO TIME
};

TEST_F(ValueReadoutRun, PatchDialogShowsEachKindAsItChanges) {
  const PatchCase cases[] = {
      {"TIME slider dragged", "move 190 295\npress left\nwait 20\nmotion 0 -4\nwait 20\nmotion 0 -6\nwait 20\nrelease",
       {"2", "5"}},
      {"PITCH BEND RANGE clicked up", "click 310 230\nclick 310 230", {"3", "4"}},
      {"PORTAMENTO switch", "click 190 325", {"ON"}},
      {"KEY MODE clicked", "click 360 240\nclick 360 240", {"UNI 2", "POLY 2"}},
      {"AFTER TOUCH clicked", "click 430 230\nclick 430 230", {"BRILLIANCE", "VIBRATO"}},
      {"UNISON DETUNE tapped", "move 365 325\npress left\nwait 20\nrelease", {fineScaleText(1)}},
      {"Tab to the switch and to the LFO slider", "key Tab\nkey Tab\nkey Up", {"OFF", "0", "1"}},
  };
  for (const PatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    clearTone();
    tone.slots[65] = 0;
    tone.slots[67] = 0;
    tone.slots[68] = 6;
    tone.slots[69] = 4;
    tone.slots[71] = 0;
    drawWholeEditScreen();
    Texts expected = {"0"};
    expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    expected.push_back("gone");
    EXPECT_EQ(expected, readouts(std::string(c.script) + "\nkey Enter\n", patchSetupDialog));
  }
}

}  // namespace
