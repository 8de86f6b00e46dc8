// The Patch setup dialog, run for real: patchSetupDialog() over the drawn Edit Tone
// screen on the headless screen and the virtual clock, fed by the platform's script
// player, with every MIDI byte recorded at the MPU-401's data port.
#include "edit_screen_harness.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/patch_control_rects.h"
#include "editor/screens/patch_setup_dialog.h"
#include "editor/tone/param_catalogue.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/input/mouse.h"
#include "platform/input/script_player.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace editharness;

namespace {

// A press shorter than one 50 ms repeat step: exactly one step on UNISON DETUNE.
std::string tap(int x, int y, const char* button = "left") {
  // The 20 ms between press and release stay below the 50 ms repeat, and the wait keeps the press
  // and the release from falling together.
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress " + button + "\nwait 20\nrelease\n";
}

class PatchSetupRun : public RecordedScreenRun {
 protected:
  void SetUp() override {
    startRecording();
    ASSERT_TRUE(loadFirstFactoryTone());
    // Marked unmodified before the dialog opens, so a set toneModified afterwards can only come
    // from the dialog.
    markToneUnmodified();
    drawWholeEditScreen();
    // Taken after the full draw and before any dialog, as the picture that closing has to bring
    // back.
    screenBefore = screenPixels();
  }

  // Plays the script (then Enter, unless the script closes the dialog itself)
  // through patchSetupDialog(); returns the bytes sent.
  Bytes run(const std::string& script, bool thenEnter = true) {
    // patchSetupDialog() returns only when it is closed, so a script that does not close it needs
    // the added Enter. Pass thenEnter = false only when the script's own last key closes the
    // dialog.
    return play(script + (thenEnter ? "\nkey Enter\n" : "\n"), patchSetupDialog,
                "the dialog closed before the script ended");
  }

  // The patch-parameter messages of a run, in order; anything else fails the test.
  Sent runParameters(const std::string& script, bool thenEnter = true) {
    return parameterPairs(run(script, thenEnter), 0x30);
  }

  static void setPatch(std::initializer_list<int> values) {
    // Slots 65 to 71 hold parameters 0 to 6, and controls are numbered from 1. A setting is
    // therefore slots[65 + parameter] or slots[64 + control]; KEY MODE, control 4, is parameter 3
    // in slot 68.
    int slot = 65;
    for (int v : values) tone.slots[slot++] = int16_t(v);
  }

  Pixels screenBefore;
};

// ---- the selection ----

TEST_F(PatchSetupRun, TabAndRightWalkTheOddCycleAndLeftWalksItBack) {
  // the dialog opens on PORTAMENTO TIME (2); parameters are control - 1
  const std::vector<int> forward = {2, 5, 0, 3, 4, 6, 1};    // 3, 6, 1, 4, 5, 7, 2
  const std::vector<int> backward = {6, 4, 3, 0, 5, 2, 1};   // 7, 5, 4, 1, 6, 3, 2
  EXPECT_EQ(forward, parametersOf(runParameters(repeated("key Tab", 7))));
  // Each newly selected control sends its current value once, so the parameters sent trace the
  // path of the selection. Seven steps visit every control and end on the one the dialog opened
  // with.
  SetUp();
  EXPECT_EQ(forward, parametersOf(runParameters(repeated("key Right", 7))));
  SetUp();
  EXPECT_EQ(backward, parametersOf(runParameters(repeated("key Left", 7))));
}

TEST_F(PatchSetupRun, EscSelectsPortamentoTimeAndEnterCloses) {
  // From control 2, Tab goes to 3 and then 6, and Esc returns to 2: parameters 2, 5 and 1. Esc
  // does not close the dialog; the Enter added by run() does.
  EXPECT_EQ((std::vector<int>{2, 5, 1}), parametersOf(runParameters("key Tab\nkey Tab\nkey Esc")));
  // Moving the selection is enough to mark the tone, even though no key here changes a value.
  EXPECT_TRUE(editorState.toneModified);
}

TEST_F(PatchSetupRun, ClicksOnTitleBarAndBackgroundSendAndMarkNothing) {
  for (const char* click : {"click 300 165", "click 170 250", "click 470 200", "click 465 180"}) {
    SCOPED_TRACE(click);
    // Recording, tone and flags start afresh for each click, so one click's effect cannot hide in
    // the next one's result.
    SetUp();
    EXPECT_TRUE(run(click).empty());
    EXPECT_FALSE(editorState.toneModified);
    EXPECT_TRUE(editorState.confirmNew);
  }
}

TEST_F(PatchSetupRun, TabAfterAClickOnlyMovesAndSendsTheNextSettingUnchanged) {
  setPatch({32, 10, 0, 1, 2, 20, 64});
  // a left click on PITCH BEND RANGE steps it up; Tab then goes on to KEY MODE
  Sent sent = runParameters("click 310 230\nkey Tab");
  // The click raises parameter 0 from 32 to 64 and sends it once. Tab then goes from control 1 to
  // control 4 and sends parameter 3 with its stored value, 1.
  EXPECT_EQ((Sent{{0, 64}, {3, 1}}), sent);
  EXPECT_EQ(64, tone.slots[65]);
  EXPECT_EQ(1, tone.slots[68]);
}

TEST_F(PatchSetupRun, LeftFromTheBackgroundCloses) {
  EXPECT_TRUE(run("click 170 250\nkey Left", false).empty());   // run() returns only once the dialog closed
}

// Tab from the background leaves the table: nothing is drawn or sent until the
// selection, counted as a signed byte, comes round to the title bar and control 1.
TEST_F(PatchSetupRun, TabBeyondTheTableIsHarmlessUntilItComesRound) {
  std::string dir = ::testing::TempDir();
  std::string at10 = dir + "patch-at-10.png", beyond = dir + "patch-beyond.png";
  // 10 + 246 steps is 256: the title bar (0); one more is PITCH BEND RANGE
  std::string script = "click 170 250\nwait 200\nsnap " + at10 + "\n" + repeated("key Tab", 246) +
                       "sync\nwait 200\nsnap " + beyond + "\n";
  EXPECT_TRUE(run(script).empty());
  EXPECT_FALSE(editorState.toneModified);
  Bytes a = fileBytes(at10), b = fileBytes(beyond);
  std::remove(at10.c_str());
  std::remove(beyond.c_str());
  // Two files that could not be read would compare equal, so an empty snapshot has to fail first.
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "something was drawn while the selection was outside the table";

  SetUp();
  // One Tab more than above: 10 + 247 is 257, which comes round to 1, so PITCH BEND RANGE is
  // selected and sends parameter 0.
  EXPECT_EQ((std::vector<int>{0}), parametersOf(runParameters("click 170 250\n" + repeated("key Tab", 247))));
}

// ---- the per-control rules ----

struct ControlCase {
  const char* name;
  int parameter;
  int start;
  std::string script;
  // Includes the value sent when a Tab selects the control, so cases that reach it by key begin
  // with start. The dialog sends nothing on opening, so cases on PORTAMENTO TIME, already
  // selected, have no such first value.
  std::vector<int> sent;   // values sent for the parameter, in order
  int stored;
  // Also fixes confirmNew, which check() expects to be the opposite.
  bool modified;
};

class PatchSetupControls : public PatchSetupRun {
 protected:
  void check(const std::vector<ControlCase>& cases) {
    for (const ControlCase& c : cases) {
      SCOPED_TRACE(c.name);
      SetUp();
      // Only the slot under test is overwritten, after SetUp() has reloaded the tone; the other
      // settings keep their factory values.
      tone.slots[65 + c.parameter] = int16_t(c.start);
      Sent sent = runParameters(c.script);
      EXPECT_EQ(c.sent, valuesOf(sent, c.parameter));
      EXPECT_EQ(c.stored, tone.slots[65 + c.parameter]);
      EXPECT_EQ(c.modified, editorState.toneModified != 0);
      EXPECT_EQ(!c.modified, editorState.confirmNew != 0);
      EXPECT_TRUE(editorState.confirmLoad) << "the dialog leaves confirmLoad alone";
    }
  }
};

// Tab counts from the opening control 2 along the order 3, 6, 1, 4, 5, 7: three presses reach
// control 1, four KEY MODE, five AFTER TOUCH and two the bend LFO slider.
const std::string toBendRange = repeated("key Tab", 3);
const std::string toKeyMode = repeated("key Tab", 4);
const std::string toAfterTouch = repeated("key Tab", 5);
const std::string toBendLfo = repeated("key Tab", 2);

TEST_F(PatchSetupControls, PitchBendRangeInStepsOf32) {
  // Up from 96 is limited to 127 and falls back to the position 96, yet is still sent, so 96
  // appears twice: once for the selection and once for the key. Home goes to the top position, 96,
  // and End to 0. A click selects and steps in one event and sends only the result.
  check({
      {"up from 96: 127, stored back as 96", 0, 96, toBendRange + "key Up", {96, 96}, 96, true},
      {"down from 96", 0, 96, toBendRange + repeated("key Down", 4), {96, 64, 32, 0, 0}, 0, true},
      {"Home and End", 0, 32, toBendRange + "key Home\nkey End", {32, 96, 0}, 0, true},
      {"PgUp, plus, PgDn, minus", 0, 0, toBendRange + "key PgUp\nkey +\nkey PgDn\nkey -", {0, 32, 64, 32, 0}, 0,
       true},
      {"left click up, right click down", 0, 32, "click 310 230\nclick 310 230 right", {64, 32}, 32, true},
  });
}

TEST_F(PatchSetupControls, PortamentoSwitchTogglesOnlyStrictlyInsideItsTrack) {
  // The track's edge rows, 310 and 340, select the switch without toggling it. In the key case Tab
  // sends the 0 it finds, then six toggles alternate between 64 and 0 and end on 0.
  check({
      {"a click inside toggles", 2, 0, "click 190 325", {64}, 64, true},
      {"right click too", 2, 64, "click 190 325 right", {0}, 0, true},
      {"a click on the top row only selects", 2, 0, "click 190 310", {0}, 0, true},
      {"a click on the bottom row only selects", 2, 0, "click 190 340", {0}, 0, true},
      {"every navigation key toggles", 2, 0, "key Tab\nkey Up\nkey Down\nkey PgUp\nkey PgDn\nkey Home\nkey End",
       {0, 64, 0, 64, 0, 64, 0}, 0, true},
  });
}

TEST_F(PatchSetupControls, KeyModeSkipsThree) {
  // Down raises the value and Up lowers it, stepping between 2 and 4 directly. A key at either end
  // changes nothing but sends the value again, hence the repeated last number. The clicks go 2 to
  // 1, back to 2, then over 3 to 4.
  check({
      {"Down from POLY 1", 3, 0, toKeyMode + repeated("key Down", 6), {0, 1, 2, 4, 5, 6, 6}, 6, true},
      {"Up from SOLO 2", 3, 6, toKeyMode + repeated("key Up", 6), {6, 5, 4, 2, 1, 0, 0}, 0, true},
      {"End", 3, 0, toKeyMode + "key End", {0, 6}, 6, true},
      {"Home", 3, 5, toKeyMode + "key Home", {5, 0}, 0, true},
      {"clicks: left up, right down", 3, 2, "click 360 240\nclick 360 240 right\nclick 360 240 right", {1, 2, 4}, 4,
       true},
  });
}

TEST_F(PatchSetupControls, AfterTouchStopsAtVolume) {
  // The positions are 0, 1, 2 and 4, with no 3, and 4 is the last. The fourth Down stays there and
  // sends 4 once more.
  check({
      {"Down from OFF", 4, 0, toAfterTouch + repeated("key Down", 4), {0, 1, 2, 4, 4}, 4, true},
      {"Up from VOLUME", 4, 4, toAfterTouch + repeated("key Up", 4), {4, 2, 1, 0, 0}, 0, true},
      {"End", 4, 0, toAfterTouch + "key End", {0, 4}, 4, true},
  });
}

TEST_F(PatchSetupControls, SlidersSendTheirOwnParameterOnEveryStep) {
  // A slider step sends its value at once and again at the end of the event, so each Up gives a
  // pair such as 11, 11. Home and End send only the second time. The bend LFO cases start with one
  // extra value, from the Tab that selects the control.
  check({
      {"time: Up, plus", 1, 10, "key Up\nkey +", {11, 11, 12, 12}, 12, true},
      {"time: PgUp at most 127", 1, 120, "key PgUp", {127, 127}, 127, true},
      {"time: PgDn at least 0", 1, 10, "key PgDn\nkey -", {0, 0, 0, 0}, 0, true},
      {"time: Home and End only at the end of the event", 1, 40, "key Home\nkey End", {127, 0}, 0, true},
      {"bend LFO: Up", 5, 10, toBendLfo + "key Up", {10, 11, 11}, 11, true},
      {"bend LFO: Down", 5, 10, toBendLfo + "key Down", {10, 9, 9}, 9, true},
  });
}

TEST_F(PatchSetupControls, SliderKnobDrags) {
  // PORTAMENTO TIME at 40: knob top 305 - 20 - 25 = 260, on the knob are y 261..279
  check({
      {"10 units up raise by 5", 1, 40, "move 190 270\npress left\nwait 20\nmotion 0 -10\nwait 20\nrelease",
       {45, 45}, 45, true},
      {"20 units down lower by 10", 1, 40, "move 190 270\npress left\nwait 20\nmotion 0 20\nwait 20\nrelease",
       {30, 30}, 30, true},
      {"up stops at 127", 1, 120, "move 190 220\npress left\nwait 20\nmotion 0 -100\nwait 20\nrelease",
       {127, 127}, 127, true},
      {"a press above the knob moves nothing", 1, 40, "click 190 240", {40}, 40, true},
      {"the knob's top row is not on it", 1, 40,
       "move 190 260\npress left\nwait 20\nmotion 0 -10\nwait 20\nrelease", {40}, 40, true},
      {"bend LFO drags as patch parameter 5", 5, 0,
       "move 280 295\npress left\nwait 20\nmotion 0 -10\nwait 20\nrelease", {5, 5}, 5, true},
  });
  int x, y, buttons;
  // Reads what the last case left: the bend LFO at 5. The motion alone would put the pointer at
  // 295 - 10 = 285, but the dialog moves it to the knob's middle, 305 - 10 - 3 = 292.
  mouseRead(x, y, buttons);
  EXPECT_EQ(280, x);
  EXPECT_EQ(305 - 10 - 5 * 63 / 100, y) << "the pointer rides on the knob's middle";
}

TEST_F(PatchSetupControls, UnisonDetuneKeysAndClicks) {
  // The tap both selects the control and moves it by one, left up and right down. PgUp and PgDn
  // move by 16: 64 to 80, while 121 + 16 stops at 127 and 10 - 16 at 0. Home gives 127 and End 0,
  // each sent once.
  check({
      {"a right tap, Up, PgUp", 6, 64, tap(365, 325, "right") + "key Up\nkey PgUp", {63, 63, 64, 64, 80, 80}, 80,
       true},
      {"PgUp at most 127", 6, 120, tap(365, 325) + "key PgUp", {121, 121, 127, 127}, 127, true},
      {"Down, PgDn at least 0", 6, 10, tap(365, 325) + "key Down\nkey PgDn", {11, 11, 10, 10, 0, 0}, 0, true},
      {"Home and End", 6, 64, tap(365, 325) + "key Home\nkey End", {65, 65, 127, 0}, 0, true},
  });
}

TEST_F(PatchSetupRun, HoldingLeftOnUnisonDetuneCountsUpEvery50msToPlus50) {
  tone.slots[71] = 100;
  Sent sent = runParameters("move 365 325\npress left\nwait 2000\nrelease");
  std::vector<int> values = valuesOf(sent, 6);
  // Guards the loop below, which reads up to index 26.
  ASSERT_GE(values.size(), 30u);
  // From 100 the values climb 101, 102 and so on, reaching 127 at index 26; further repeats keep
  // sending 127.
  for (int i = 0; i <= 26; i++) EXPECT_EQ(101 + i, values[i]) << i;
  for (size_t i = 26; i < values.size(); i++) EXPECT_EQ(127, values[i]);
  // 2000 ms at 50 ms a step is 40 sends. The one subtracted is the extra send at the end of the
  // event.
  EXPECT_NEAR(40.0, double(values.size() - 1), 3.0) << "one step every 50 ms over the 2 s hold";
  EXPECT_STREQ("+50", fineScaleText(tone.slots[71]));
  SetUp();
  tone.slots[71] = 3;
  runParameters("move 365 325\npress right\nwait 500\nrelease");
  // A 500 ms hold is about ten steps, far more than the three left above 0, so the value has to
  // stop at the lower end.
  EXPECT_EQ(0, tone.slots[71]);
}

// ---- drawing ----

TEST_F(PatchSetupRun, OpeningBringsStrayValuesToPositionsAndSendsNothing) {
  setPatch({100, 200, 100, 3, 3, -5, 64});
  EXPECT_TRUE(run("").empty());
  // 100 falls to the position 96, 200 is limited to 127, the switch's 100 becomes 64, the 3 that
  // neither KEY MODE nor AFTER TOUCH has becomes 0, and -5 is raised to 0. The slots change
  // without marking the tone.
  EXPECT_EQ((std::vector<int16_t>{96, 127, 64, 0, 0, 0, 64}), std::vector<int16_t>(tone.slots + 65, tone.slots + 72));
  EXPECT_FALSE(editorState.toneModified);
}

TEST_F(PatchSetupRun, KnobsStandAtTheirPositionsAndTheDetuneBoxShowsItsText) {
  // the knob's top left cell (white) sits 2 pixels right of and below (x1, y)
  struct Case { int control; int value; int raise; } cases[] = {
      {1, 0, 20}, {1, 32, 30}, {1, 64, 40}, {1, 96, 50}, {3, 0, 20}, {3, 64, 30}, {4, 6, 20}, {4, 5, 30},
      {4, 4, 40}, {4, 2, 50}, {4, 1, 60}, {4, 0, 70}, {5, 4, 20}, {5, 2, 30}, {5, 1, 40}, {5, 0, 50},
      {2, 0, 20}, {2, 127, 100}, {6, 100, 83}};
  // raise is the knob top's height above the bottom of the control's box. Switch positions are 10
  // pixels apart starting at 20; a slider adds value * 63 / 100 to 20, so 127 gives 100 and 100
  // gives 83.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << c.control << " value " << c.value);
    tone.slots[64 + c.control] = int16_t(c.value);
    const Box& r = patchControlRects[c.control];
    clearScreen();
    drawControl(16, 2, c.control);
    EXPECT_EQ(15, getPixel(r.left + 2, r.bottom - c.raise + 2));
    // The pixel just above must be black, so a knob drawn one row too high or too low fails one of
    // the two checks.
    EXPECT_EQ(0, getPixel(r.left + 2, r.bottom - c.raise + 1));
  }
  // UNISON DETUNE: the raised panel and its text; a blink colour redraws only the text
  tone.slots[71] = 127;
  clearScreen();
  drawControl(16, 2, 7);
  EXPECT_EQ(15, getPixel(352, 312));
  Pixels normal = screenPixels();
  drawControl(12, 2, 7);
  Pixels blinked = screenPixels();
  // Counts pixels that turned from black text to colour 12; any other change would mean the blink
  // had touched the panel too.
  int red = 0, other = 0;
  for (size_t i = 0; i < normal.size(); i++)
    if (normal[i] != blinked[i]) (blinked[i] == 12 && normal[i] == 0 ? red : other)++;
  EXPECT_GT(red, 10);
  EXPECT_EQ(0, other);
}

TEST_F(PatchSetupRun, ClosingRestoresTheEditToneScreenPixelForPixel) {
  // Moves a switch and sliders by key and mouse, so the restored picture is compared after real
  // edits and not merely after opening and closing.
  run("key Tab\nkey Down\nkey Tab\nkey PgUp\nclick 365 325\nclick 360 240 right");
  EXPECT_TRUE(editorState.toneModified);
  EXPECT_EQ(0, differingPixels(screenBefore, screenPixels())) << "patch settings do not show on the Edit Tone screen";
  // the pointer may reach the whole screen again
  std::string error;
  // The target lies outside the dialog's box, so the pointer gets there only if closing lifted its
  // limits. The script is played by polling the keyboard in the loop below.
  ASSERT_TRUE(scriptLoadText("move 630 470\n", error)) << error;
  int x = 0, y = 0, buttons = 0;
  while (scriptRunning()) keyWaiting();
  mouseRead(x, y, buttons);
  EXPECT_EQ(630, x);
  EXPECT_EQ(470, y);
}

TEST_F(PatchSetupRun, PointerIsKeptInsideTheBoxWhileOpen) {
  // a click at the screen's corner lands on the box's corner, the background
  EXPECT_TRUE(run("click 5 5\nclick 635 475").empty());
  EXPECT_FALSE(editorState.toneModified);
}

TEST_F(PatchSetupRun, NoMidiSendsNothingWhileEditingWorks) {
  mpu.noMidi = 1;
  setPatch({0, 10, 0, 0, 0, 0, 64});
  EXPECT_TRUE(run("key Up\nkey Tab\nkey Up\nkey Tab\nkey Tab\nkey Up\nsync\nwait 50\n" + tap(365, 325) + "move 190 290\npress left\n"
                  "wait 20\nmotion 0 -10\nwait 20\nrelease")
                  .empty());
  // Time goes from 10 to 11 with Up, then gains 5 from the 10 unit drag. At 11 the knob's top is
  // 305 - 20 - 6 = 279, so the press at y 290 is on it.
  EXPECT_EQ(11 + 5, tone.slots[66]);
  EXPECT_EQ(64, tone.slots[67]);
  // The two Tabs after the switch go through the bend LFO to PITCH BEND RANGE, where Up steps from
  // 0 to 32.
  EXPECT_EQ(32, tone.slots[65]);
  EXPECT_EQ(65, tone.slots[71]);
  EXPECT_TRUE(editorState.toneModified);
}

}  // namespace
