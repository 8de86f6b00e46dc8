// The Edit Tone screen's interaction, run for real: editTone() on the headless
// screen and the virtual clock, fed by the platform's script player, with every
// MIDI byte recorded at the MPU-401's data port. Each run ends with Enter.
#include "edit_screen_harness.h"
#include "editor/screens/edit_control_rects.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/midi/incoming_messages.h"
#include "editor/screens/channel_mismatch.h"
#include "editor/screens/edit_tone.h"
#include "editor/tone/editor_settings.h"
#include "editor/tone/param_catalogue.h"
#include "editor/ui/input.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/script_player.h"
#include <utility>

using namespace editharness;

namespace {

// After-touch is patch setting 4, so it travels in group 0x30 and would fail the check in
// runParameters(), which accepts group 0x20 alone.
Bytes afterTouch(int value) { return patchParameterMessage(4, value); }
// Note-on for channel 1 at full velocity, 127.
Bytes noteOn(int key) { return {0x90, uint8_t(key), 0x7F}; }
// Controller 0x7B with value 0 is MIDI's All Notes Off; the expected stream holds it twice in a
// row.
Bytes allOff() { return {0xB0, 0x7B, 0x00, 0xB0, 0x7B, 0x00}; }

// Strings messages together in order, so that a test can compare the complete byte stream of a
// run, order included, in one step.
Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Prepares a complete editing session. The tone is cleared before the screen is drawn, so that the
// picture matches the slots. Tests with several cases call SetUp() again for each one; that works
// because the ports are released before they are claimed and the graphics are entered only when
// inactive.
class EditToneRun : public RecordedScreenRun {
 protected:
  void SetUp() override {
    startRecording();
    clearTone();
    markToneUnmodified();
    drawWholeEditScreen();
  }

  // Plays the script, then Enter, through editTone(); returns the bytes sent.
  Bytes run(const std::string& script) {
    // The newline in front lets a script end without one, and an empty script becomes just Enter.
    return play(script + "\nkey Enter\n", editTone, "editTone left before the script's Enter");
  }

  // The tone-parameter messages of a run, in order; anything else fails the test.
  Sent runParameters(const std::string& script) { return parameterPairs(run(script), 0x20); }
};

// ---- moving the current control ----

TEST_F(EditToneRun, FocusRingForwardAndBackwardFromEveryMember) {
  // Arriving on a control sends its parameter once, so the parameters sent are the path walked.
  // One key press per member leads all the way round and back to 11, where the next walk opens
  // again.
  struct Walk { const char* key; int direction; } walks[] = {{"Tab", 1}, {"Right", 1}, {"Left", -1}};
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.key);
    std::string script;
    for (int i = 0; i < editFocusCycleLength; i++) script += std::string("key ") + w.key + "\n";
    std::vector<int> expected;
    int at = 1;   // 11, where the screen opens
    for (int i = 0; i < editFocusCycleLength; i++) {
      // Adding the length before the remainder keeps the index from going negative: Left from
      // index 0 gives (0 - 1 + length) % length, the last member.
      at = (at + w.direction + editFocusCycleLength) % editFocusCycleLength;
      expected.push_back(editFocusCycle[at]);
    }
    EXPECT_EQ(expected, parametersOf(runParameters(script)));
  }
  // Pins both ends of the table, since the walks take their expectation from the same table and
  // would follow a change in it.
  EXPECT_EQ(0, editFocusCycle[0]);
  EXPECT_EQ(43, editFocusCycle[editFocusCycleLength - 1]);
}

TEST_F(EditToneRun, FromOutsideTheRingNavigationLandsOnAMember) {
  // Forward keys land on 11 and Left on 0, which are neighbours in the ring. Only the last
  // parameter is compared, so what a click itself may send does not matter here.
  struct Case { const char* script; int expected; } cases[] = {
      {"click 180 300\nkey Tab", 11},     // title area
      {"click 180 300\nkey Right", 11},
      {"click 180 300\nkey Left", 0},
      {"click 5 470\nkey Tab", 11},       // background
      {"click 5 470\nkey Left", 0},
      {"key ShiftTab", 11},               // no navigation key: stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<int> p = parametersOf(runParameters(c.script));
    // back() on an empty vector is undefined, so a run that sent nothing has to stop here.
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(c.expected, p.back());
  }
}

TEST_F(EditToneRun, DirectKeysChooseSectionsAndCaseMatters) {
  // The third field tells whether the choice alone marks the tone: D and F do not, M, A, L, O and
  // E do, although no value changes. In the CLEAR and RANDOM rows the M before them therefore
  // makes the tone modified, the first key opens the prompt and the second C cancels it.
  struct Case { const char* script; std::vector<int> sent; bool modified; } cases[] = {
      {"key d", {11}, false},  {"key D", {16}, false},  {"key m", {28}, true},  {"key M", {28}, true},
      {"key f", {33}, false},  {"key F", {33}, false},  {"key a", {41}, true},  {"key A", {41}, true},
      {"key l", {44}, true},   {"key L", {44}, true},   {"key o", {43}, true},  {"key O", {43}, true},
      {"key e", {47}, true},   {"key E", {52}, true},
      {"key m\nkey Esc", {28, 11}, true},               // Esc only goes back to DCO-1 RANGE
      {"key Esc\nkey m", {11, 28}, true},               // and the screen goes on
      {"key m\nkey p\nwait 500\nkey Enter\nwait 300", {28, 28}, true},   // PATCH returns to the control before it
      // CLEAR, RANDOM and HELP end on 11; the replace-tone prompt is cancelled with C
      {"key m\nkey c\nwait 500\nkey c\nwait 500", {28, 11}, true},
      {"key m\nkey R\nwait 500\nkey c\nwait 500", {28, 11}, true},
      {"key m\nkey h\nwait 500\nkey Esc\nwait 100", {28, 11}, true},   // Esc closes the shortcut card
      {"key m\nkey F1\nwait 500\nkey Esc\nwait 100", {28, 11}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SetUp();
    EXPECT_EQ(c.sent, parametersOf(runParameters(c.script)));
    EXPECT_EQ(c.modified, editorState.toneModified != 0);
    // Both confirm flags are the reverse of the modified flag here: markToneUnmodified() sets them
    // to 1, and a marked tone has them at 0.
    EXPECT_EQ(!c.modified, editorState.confirmLoad != 0);
    EXPECT_EQ(!c.modified, editorState.confirmNew != 0);
  }
}

// N opens the tone name editor at once; afterwards the first name cell is current
// and sent. Leaving the editor marks the tone modified even with Esc, and keeps
// editorState.confirmLoad.
TEST_F(EditToneRun, NameKeyOpensTheNameEditorInEitherCase) {
  for (const char* script : {"key n\nwait 300\nkey Esc\nwait 300", "key N\nwait 300\nkey Esc\nwait 300"}) {
    SCOPED_TRACE(script);
    SetUp();
    // The single 0 also shows that the visit to the name editor sends no other parameter.
    EXPECT_EQ(std::vector<int>{0}, parametersOf(runParameters(script)));
    EXPECT_NE(0, editorState.toneModified);
    EXPECT_EQ(0, editorState.confirmNew);
    EXPECT_NE(0, editorState.confirmLoad);
  }
}

TEST_F(EditToneRun, EnterLeavesFromAnyControlAndLeavesOkPressed) {
  for (const char* script : {"", "key m", "key Tab\nkey Tab\nkey Tab", "click 250 200 left", "click 5 470"}) {
    SCOPED_TRACE(script);
    SetUp();
    mpu.noMidi = 1;   // the logo's sound check stays silent
    run(script);
    const Box& ok = editControlRects[controlOk];
    EXPECT_EQ(8, getPixel(ok.left + 2, ok.top + 2)) << "OK drawn pressed";
  }
  run("click 609 445");   // a click on OK leaves too
}

// A key or a click is handled at once, not at the next blink step, so that
// auto-repeat never piles up keys.
TEST_F(EditToneRun, KeysAreHandledWithoutWaitingForTheBlink) {
  std::string script = "key m\n";
  for (int i = 0; i < 20; i++) script += "key Up\n";
  Sent sent = runParameters(script);
  // Choosing slider 28 sends it once, and each of the 20 Up keys sends it twice, on the step and
  // at the end of the event: 1 + 20 * 2 = 41.
  EXPECT_EQ(41u, sent.size()) << "each step on a slider is sent, and the slider once more at the end of the event";
  EXPECT_EQ(20, tone.slots[28]);
  // Virtual time, counted from the moment play() started the screen. With 250 ms for OK, less than
  // 250 ms remain for all 21 keys.
  EXPECT_LT(monotonicMillis() - startMs, 500u) << "keys waited for blink steps (OK's own press takes 250 ms)";
}

// ---- changing values, kind by kind ----

struct KindCase {
  const char* name;
  int control;
  // Written into the slot before the run; where a key first moves to the control, this is also the
  // first value sent.
  int start;
  const char* script;
  std::vector<int> sent;   // values sent for the control, in order
  // The slot's value after the run. It can differ from the last value sent: a foreign 200 stepped
  // down is stored as 199 but sent as 127.
  int stored;
  bool modified;
};

class EditToneKinds : public EditToneRun {
 protected:
  // Runs each case from a fresh SetUp(). Messages of controls passed on the way are dropped by
  // valuesOf(), so a case lists just the values of its own control.
  void check(const std::vector<KindCase>& cases) {
    for (const KindCase& c : cases) {
      SCOPED_TRACE(c.name);
      SetUp();
      // Set after SetUp(), because clearTone() there would overwrite it.
      tone.slots[c.control] = int16_t(c.start);
      Sent sent = runParameters(c.script);
      EXPECT_EQ(c.sent, valuesOf(sent, c.control));
      EXPECT_EQ(c.stored, tone.slots[c.control]);
      EXPECT_EQ(c.modified, editorState.toneModified != 0);
    }
  }
};

TEST_F(EditToneKinds, FourPositionSwitch) {
  check({
      {"up from 0 to the top", 11, 0, "key Up\nkey Up\nkey Up\nkey Up", {32, 64, 96, 127}, 127, true},
      {"up at the top stores 127", 11, 127, "key Up", {127}, 127, true},
      {"down from the top", 11, 127, "key Down\nkey Down\nkey Down\nkey Down", {95, 63, 31, 0}, 0, true},
      {"PgUp and plus step up", 11, 0, "key PgUp\nkey +", {32, 64}, 64, true},
      {"PgDn and minus step down", 11, 127, "key PgDn\nkey -", {95, 63}, 63, true},
      {"Home to the top", 11, 0, "key Home", {127}, 127, true},
      {"End to the bottom", 11, 100, "key End", {0}, 0, true},
      {"left click steps up", 11, 0, "click 40 55", {32}, 32, true},
      {"right click steps down", 11, 64, "click 40 55 right", {32}, 32, true},
      {"a typed letter does nothing", 11, 64, "key z", {64}, 64, false},
      {"both buttons do nothing", 11, 64, "move 40 55\npress both\nwait 50\nrelease", {64}, 64, false},
  });
}

// A step is 63, held within 0 to 96: up gives 63 and then 96, down from 96 gives 33 and then 0, so
// the middle position has two stored values. In the key rows O has already marked the tone; the
// click row shows that stepping marks it too.
TEST_F(EditToneKinds, ThreePositionSwitch) {
  check({
      {"up passes 63 and stops at 96", 43, 0, "key o\nkey Up\nkey Up\nkey Up", {0, 63, 96, 96}, 96, true},
      {"down passes 33", 43, 96, "key o\nkey Down\nkey -", {96, 33, 0}, 0, true},
      {"PgUp changes nothing but marks", 43, 0, "key o\nkey PgUp", {0, 0}, 0, true},
      {"Home and End change nothing", 43, 63, "key o\nkey Home\nkey End", {63, 63, 63}, 63, true},
      {"clicks step", 43, 0, "click 530 440\nclick 530 440 right", {63, 0}, 0, true},
  });
}

// The two values are 0 and 127, and Up and Down both swap them. The key rows begin with the 0 sent
// on arrival, while a click selects and toggles in one event and so sends just the new value.
TEST_F(EditToneKinds, VcaModeTogglesOnlyOnItsOwnKeys) {
  // VCA LEVEL ("a") marks the tone; Tab then reaches VCA MODE (58)
  check({
      {"Up, Down, plus, minus toggle", 58, 0, "key a\nkey Tab\nkey Up\nkey Down\nkey +\nkey -",
       {0, 127, 0, 127, 0}, 0, true},
      {"PgUp, PgDn, Home, End do nothing", 58, 0, "key a\nkey Tab\nkey PgUp\nkey PgDn\nkey Home\nkey End",
       {0, 0, 0, 0, 0}, 0, true},
      {"a click inside toggles", 58, 0, "click 510 175\nclick 510 175 right", {127, 0}, 0, true},
      {"a click on the top row only selects", 58, 0, "click 510 160\nclick 510 190", {0, 0}, 0, true},
  });
}

// PgUp gives 92 from both 0 and 127, so it sets a fixed position instead of adding to the old one.
// Single steps are uneven in stored values: up from 60 gives 72, down from 72 gives 71.
TEST_F(EditToneKinds, SemitoneBox) {
  // Tab twice from 11 reaches DCO-1 TUNE (13); 12 is a switch and is only selected
  const char* to13 = "key Tab\nkey Tab\n";
  auto at13 = [&](const char* keys) { return std::string(to13) + keys; };
  // KindCase holds bare pointers, so the joined scripts need named strings that live until check()
  // is done; c_str() of a temporary would dangle.
  std::string pgUp = at13("key PgUp"), home = at13("key Home"), end = at13("key End"), pgDn = at13("key PgDn"),
              up = at13("key Up"), down = at13("key -"), nothing = at13("");
  check({
      {"PgUp shows +6 from the bottom", 13, 0, pgUp.c_str(), {0, 92}, 92, true},
      {"PgUp shows +6 from the top", 13, 127, pgUp.c_str(), {127, 92}, 92, true},
      {"PgDn -6", 13, 64, pgDn.c_str(), {64, 35}, 35, true},
      {"Home +12, End -12", 13, 64, home.c_str(), {64, 127}, 127, true},
      {"End", 13, 64, end.c_str(), {64, 0}, 0, true},
      {"Up: one semitone", 13, 60, up.c_str(), {60, 72}, 72, true},
      {"minus: one semitone down", 13, 72, down.c_str(), {72, 71}, 71, true},
      {"moving there marks nothing", 13, 64, nothing.c_str(), {64}, 64, false},
      {"left click one up", 13, 60, "click 60 120", {72}, 72, true},
      {"right click one down", 13, 72, "click 60 120 right", {71}, 71, true},
  });
  SetUp();
  // Repeats the PgUp run outside check() to tie the stored 92 to the text shown for it.
  tone.slots[13] = 0;
  runParameters(pgUp);
  EXPECT_STREQ("+6", semitoneText(tone.slots[13]));
}

TEST_F(EditToneKinds, FineTuneKeysAndClicks) {
  // Nine Tabs lead from 11 to 20.
  const char* to20 = "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n";
  auto at20 = [&](const char* keys) { return std::string(to20) + keys; };
  std::string up = at20("key Up"), pgUp = at20("key PgUp"), down = at20("key Down"), pgDn = at20("key PgDn"),
              home = at20("key Home"), end = at20("key End"), nothing = at20("");
  // A key step gives three values: the one on arrival, the step, and a repeat at the end of the
  // event; Home and End give no repeat. PgUp and PgDn move by 16 within the range, so 64 becomes
  // 80 and 10 becomes 0. A click has no arrival value: 65 for the step at once, 65 again at the
  // end, and a further step once 50 ms have passed.
  check({
      {"Up", 20, 64, up.c_str(), {64, 65, 65}, 65, true},
      {"PgUp", 20, 64, pgUp.c_str(), {64, 80, 80}, 80, true},
      {"Down", 20, 64, down.c_str(), {64, 63, 63}, 63, true},
      {"PgDn", 20, 10, pgDn.c_str(), {10, 0, 0}, 0, true},
      {"Home", 20, 64, home.c_str(), {64, 127}, 127, true},
      {"End", 20, 64, end.c_str(), {64, 0}, 0, true},
      {"every event marks", 20, 64, nothing.c_str(), {64}, 64, true},
      {"a short click is one step", 20, 64, "move 210 120\npress left\nwait 20\nrelease", {65, 65}, 65, true},
      {"a short right click", 20, 64, "move 210 120\npress right\nwait 20\nrelease", {63, 63}, 63, true},
      {"held past 50 ms: a second step", 20, 64, "move 210 120\npress left\nwait 70\nrelease", {65, 66, 66}, 66,
       true},
  });
}

// From 121 six steps reach 127; after that the hold goes on sending 127 without passing it.
TEST_F(EditToneKinds, FineTuneHoldRepeatsEvery50msAndStopsAtPlus50) {
  tone.slots[20] = 121;
  ASSERT_STREQ("+45", fineScaleText(121));
  Sent sent = runParameters("move 210 120\npress left\nwait 600\nrelease");
  std::vector<int> values = valuesOf(sent, 20);
  // Also makes begin() + 6 below valid.
  ASSERT_GE(values.size(), 10u);
  EXPECT_EQ((std::vector<int>{122, 123, 124, 125, 126, 127}), std::vector<int>(values.begin(), values.begin() + 6));
  for (size_t i = 6; i < values.size(); i++) EXPECT_EQ(127, values[i]);
  // about one step every 50 ms over the 600 ms hold
  EXPECT_NEAR(12.0, double(values.size() - 1), 2.0);
  EXPECT_STREQ("+50", fineScaleText(tone.slots[20]));
}

TEST_F(EditToneKinds, SliderKeys) {
  // F chooses 33 and Tab moves on to 34. PgUp and PgDn move by 16 and stop at the ends: 120
  // becomes 127 and 10 becomes 0.
  check({
      {"Up", 34, 40, "key f\nkey Tab\nkey Up", {40, 41, 41}, 41, true},
      {"PgUp at most 127", 34, 120, "key f\nkey Tab\nkey PgUp", {120, 127, 127}, 127, true},
      {"PgDn at least 0", 34, 10, "key f\nkey Tab\nkey PgDn", {10, 0, 0}, 0, true},
      {"Home", 34, 40, "key f\nkey Tab\nkey Home", {40, 127}, 127, true},
      {"End", 34, 40, "key f\nkey Tab\nkey End", {40, 0}, 0, true},
      // The slot keeps a foreign value; the wire gets the top of the range.
      {"a foreign value stays above 127 stepping down, sent as 127", 34, 200, "key f\nkey Tab\nkey Down",
       {127, 127, 127}, 199, true},
  });
}

TEST_F(EditToneKinds, SliderDragInMotionUnits) {
  // slot 34 at 40: knob top 130 - 20 - 25 = 85, the knob spans y 86..104
  check({
      {"10 units up raise by 5", 34, 40, "move 420 95\npress left\nwait 20\nmotion 0 -10\nwait 20\nrelease",
       {45, 45}, 45, true},
      {"single units move nothing", 34, 40,
       "move 420 95\npress left\nwait 20\nmotion 0 -1\nwait 20\nmotion 0 -1\nwait 20\nmotion 0 -1\nwait 20\nrelease",
       {40, 40, 40, 40}, 40, true},
      {"down by 20 units", 34, 40, "move 420 95\npress left\nwait 20\nmotion 0 20\nwait 20\nrelease", {30, 30},
       30, true},
      {"up stops at 127", 34, 120, "move 420 45\npress left\nwait 20\nmotion 0 -100\nwait 20\nrelease",
       {127, 127}, 127, true},
      {"down stops at 0", 34, 5, "move 420 115\npress left\nwait 20\nmotion 0 100\nwait 20\nrelease", {0, 0}, 0,
       true},
      {"a press on the track above the knob moves nothing", 34, 40, "click 420 40", {40}, 40, true},
      {"a press on the track below the knob moves nothing", 34, 40, "click 420 120", {40}, 40, true},
      {"the knob's top row is not on it", 34, 40, "move 420 85\npress left\nwait 20\nmotion 0 -10\nwait 20\nrelease",
       {40}, 40, true},
  });
}

TEST_F(EditToneKinds, DraggedPointerStaysOnTheKnob) {
  tone.slots[34] = 40;
  int x = 0, y = 0, b = 0;
  // 40 units up raise 40 by 20 to 60. By motion alone the pointer would end at y 95 - 40 = 55, but
  // the knob's middle is at 130 - 20 - 37 + 10 = 83, so the screen has to move the pointer there;
  // x stays at 423.
  runParameters("move 423 95\npress left\nwait 20\nmotion 0 -40\nwait 20\nrelease");
  EXPECT_EQ(60, tone.slots[34]);
  mouseRead(x, y, b);
  EXPECT_EQ(423, x);
  EXPECT_EQ(130 - 20 - 60 * 63 / 100 + 10, y) << "the middle of the knob";
}

// ---- the logo's sound check ----

Bytes noteOff(int key) { return {0x90, uint8_t(key), 0x00}; }

// The tone-parameter messages of an edit, each run of them as one mark, so that
// a run shows where an edit went out among the notes.
constexpr uint8_t editMark = 0xEE;
const Bytes edited = {editMark};

Bytes notesAndEdits(const Bytes& sent) {
  Bytes out;
  for (size_t i = 0; i < sent.size(); i++) {
    if (sent[i] == 0xF0 && i + 9 < sent.size() && sent[i + 5] == 0x20) {
      if (out.empty() || out.back() != editMark) out.push_back(editMark);
      i += 9;
      continue;
    }
    out.push_back(sent[i]);
  }
  return out;
}

Bytes soundCheckBytes(int second, int third, int toneMode) {
  return joined({afterTouch(1), noteOn(60), noteOn(second), afterTouch(2), afterTouch(4), noteOn(third), afterTouch(1),
                 noteOn(72), afterTouch(2), afterTouch(4), afterTouch(toneMode), allOff()});
}

TEST_F(EditToneRun, SoundCheckPlaysItsStepsWhileTheScreenWaits) {
  struct Case { const char* click; int second, third; } cases[] = {{"click 250 200 left", 64, 67},
                                                                  {"click 250 200 right", 63, 68}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    SetUp();
    tone.slots[69] = 2;
    Bytes sent = run(std::string(c.click) + "\nwait 4300");
    EXPECT_EQ(soundCheckBytes(c.second, c.third, 2), sent);
    EXPECT_EQ(2, tone.slots[69]);
    EXPECT_FALSE(editorState.toneModified);
  }
}

// The check no longer holds the screen: a key during it acts at once, between its
// steps, and leaving the screen ends it with the tone's mode back and notes off.
TEST_F(EditToneRun, KeysDuringTheSoundCheckActAtOnce) {
  tone.slots[28] = 10;
  uint64_t start = monotonicMillis();
  Bytes sent = run("click 250 200 left\nwait 300\nkey m\nkey Up");
  EXPECT_LT(monotonicMillis() - start, 700u) << "Enter left before the check's second step";
  EXPECT_EQ(joined({afterTouch(1), noteOn(60), edited, afterTouch(0), allOff()}), notesAndEdits(sent));
  EXPECT_EQ(11, tone.slots[28]);
}

TEST_F(EditToneRun, ASecondClickStartsTheSoundCheckAgain) {
  Bytes sent = run("click 250 200 left\nwait 800\nclick 250 200 right\nwait 4300");
  EXPECT_EQ(joined({afterTouch(1), noteOn(60), noteOn(64), afterTouch(2), afterTouch(0), allOff(),
                    soundCheckBytes(63, 68, 0)}),
            sent);
}


// Space holds the audition note (middle C, or the last sound check's chord) and
// every way of ending it sends its note offs; a slider moved meanwhile goes out
// while it sounds.
TEST_F(EditToneRun, SpaceHoldsANoteUntilSomethingLetsItGo) {
  const Bytes c = noteOn(60), slider = edited;
  struct Case { const char* name; const char* script; Bytes expected; } cases[] = {
      {"Space again", "key Space\nkey m\nkey Up\nkey Space", joined({c, slider, noteOff(60)})},
      {"leaving the screen", "key Space\nkey m\nkey Up", joined({c, slider, noteOff(60)})},
      {"the logo's sound check", "key Space\nkey m\nkey Up\nwait 100\nclick 250 200 left\nwait 4300",
       joined({c, slider, noteOff(60), soundCheckBytes(64, 67, 0)})},
      {"the chord of the check before it", "click 250 200 right\nwait 4300\nkey Space\nkey m\nkey Up",
       joined({soundCheckBytes(63, 68, 0), noteOn(60), noteOn(63), noteOn(68), noteOn(72), slider, noteOff(60),
               noteOff(63), noteOff(68), noteOff(72)})},
      {"Space during the sound check", "click 250 200 left\nwait 100\nkey Space\nkey m\nkey Up",
       joined({afterTouch(1), noteOn(60), afterTouch(0), allOff(), noteOn(60), noteOn(64), noteOn(67), noteOn(72), slider,
               noteOff(60), noteOff(64), noteOff(67), noteOff(72)})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    EXPECT_EQ(k.expected, notesAndEdits(run(k.script)));
    EXPECT_EQ(1, tone.slots[28]);
  }
}

// J takes the JX-8P's channel while the mismatch line shows: the held note ends
// on the channel it started on before the channel changes.
TEST_F(EditToneRun, TakingTheSynthChannelLetsTheHeldNoteGoFirst) {
  editorSettings.midiChannel = 1;
  IncomingReader reader;
  incomingReaderReset(reader);
  IncomingMessage m;
  for (uint8_t b : Bytes{0xC4, 3})   // a program change on channel 5
    if (incomingReaderFeed(reader, b, m)) synthMessageHeard(m);
  Bytes sent = notesAndEdits(run("key Space\nkey m\nkey Up\nwait 200\nkey J\nwait 200"));
  Bytes first = joined({noteOn(60), edited, noteOff(60)});
  ASSERT_GE(sent.size(), first.size());
  EXPECT_EQ(first, Bytes(sent.begin(), sent.begin() + long(first.size())));
  for (size_t i = first.size(); i + 2 < sent.size(); i += 3)
    EXPECT_EQ(0x7B, sent[i + 1]) << "only all notes off after the note's own note off";
  EXPECT_EQ(5, editorSettings.midiChannel);
  for (uint8_t b : Bytes{0xC0, 3})   // agreed again for the tests after this one
    if (incomingReaderFeed(reader, b, m)) synthMessageHeard(m);
  editorSettings.midiChannel = 1;
}

TEST_F(EditToneRun, NoMidiSendsNothingWhileEditingWorks) {
  mpu.noMidi = 1;
  tone.slots[34] = 40;
  // Goes through each way of sending in turn: a switch step, a slider page, the sound check, a
  // knob drag and a held fine tune box.
  Bytes sent = run(
      "key Tab\nkey Up\nkey m\nkey PgUp\nsync\nwait 100\nclick 250 200\nwait 100\nmove 420 95\npress left\nwait 20\n"
      "motion 0 -10\nwait 20\nrelease\nwait 100\nmove 210 120\npress left\nwait 200\nrelease\nwait 100");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(32, tone.slots[12]);
  EXPECT_EQ(16, tone.slots[28]);
  EXPECT_EQ(45, tone.slots[34]);
  // Just a lower bound, because the number of steps depends on how the 200 ms hold falls on the 50
  // ms repeats.
  EXPECT_GT(tone.slots[20], 64);
  EXPECT_TRUE(editorState.toneModified);
}

}  // namespace
