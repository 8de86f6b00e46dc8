// Knobs on the editing screens, run for real: editTone() on the headless screen and
// the virtual clock, with an MPU-401 that hands the screen control changes at given
// moments of the run and records what it sends with the moment each message ended.
#include "edit_screen_harness.h"
#include "editor/midi/knob_pacing.h"
#include "editor/screens/edit_tone.h"
#include "editor/screens/knob_moves.h"
#include "editor/screens/synth_follower.h"
#include "editor/tone/editor_places.h"
#include "editor/tone/knob_map.h"
#include "editor/tone/tone_history.h"

#include <cstdio>
#include <cstdlib>
#include <map>

using namespace editharness;

namespace {

struct Timed {
  uint64_t at;   // ms after the run began
  uint8_t byte;
};

// Input due at its moment; output kept with the moment its byte went.
struct KnobMpu : PortDevice {
  std::vector<Timed> input, output;
  size_t next = 0;
  uint64_t base = 0;
  bool inputDue() { return next < input.size() && monotonicMillis() >= base + input[next].at; }
  uint8_t portRead(uint16_t port) override {
    if (port == 0x331) return inputDue() ? 0x00 : 0x80;
    return inputDue() ? input[next++].byte : 0xFF;
  }
  void portWrite(uint16_t port, uint8_t value) override {
    if (port == 0x330) output.push_back({monotonicMillis() - base, value});
  }
};

// A parameter message the screen sent: when its F7 went, its group, number and value.
struct SentParameter {
  uint64_t at;
  int group, number, value;
};

struct Knob {
  int controller;
  int channel = 0;
};

class KnobRun : public ::testing::Test {
 protected:
  void SetUp() override {
    startHeadlessGraphics();
    resetScriptedInput();
    portReleaseAll();
    portClaim(0x330, 0x331, &device);
    editorSettings.mpuBase = 0x330;
    editorSettings.midiChannel = 1;
    mpu = {0, 0, -1, 150, 0, 0, 0};
    clearTone();
    markToneUnmodified();
    startToneHistory(0);
    drawWholeEditScreen();
    snprintf(folder, sizeof folder, "/tmp/knob-moves-test.XXXXXX");
    ASSERT_NE(nullptr, mkdtemp(folder));
    editorPlaces.settingsFile = std::string(folder) + "/TIMBRIX.INI";
    knobMap = KnobMap{};
    knobLineDropped();
  }
  void TearDown() override {
    scriptStop();
    portReleaseAll();
    std::remove(knobFilePath().c_str());
    std::remove(folder);
    editorPlaces.settingsFile = "TIMBRIX.INI";
  }

  // Control changes due at moment at.
  void cc(uint64_t at, int controller, int value, int channel = 0) {
    for (uint8_t b : {uint8_t(0xB0 + channel), uint8_t(controller), uint8_t(value)}) device.input.push_back({at, b});
  }
  // A knob turned from first to last, one value each step, evenly over millis.
  void sweep(uint64_t at, int controller, int first, int last, int millis) {
    int steps = last > first ? last - first : first - last;
    for (int i = 0; i <= steps; i++)
      cc(at + uint64_t(i * millis / (steps ? steps : 1)), controller, first + (last > first ? i : -i));
  }

  // The script, then Enter, through editTone(); the input's moments count from here.
  void run(const std::string& script) {
    std::string error;
    std::stable_sort(device.input.begin(), device.input.end(), [](const Timed& a, const Timed& b) { return a.at < b.at; });
    ASSERT_TRUE(scriptLoadText((script + "\nkey Enter\n").c_str(), error)) << error;
    followerForget();
    device.next = 0;
    device.output.clear();
    device.base = monotonicMillis();
    editTone();
    EXPECT_FALSE(scriptRunning()) << "editTone left before the script's Enter";
    EXPECT_EQ(device.input.size(), device.next) << "input left unread";
  }

  std::vector<SentParameter> sentParameters() {
    std::vector<SentParameter> sent;
    const auto& o = device.output;
    for (size_t i = 0; i + 10 <= o.size(); i++)
      if (o[i].byte == 0xF0 && o[i + 1].byte == 0x41 && o[i + 2].byte == 0x36 && o[i + 9].byte == 0xF7)
        sent.push_back({o[i + 9].at, o[i + 5].byte, o[i + 7].byte, o[i + 8].byte});
    return sent;
  }
  std::vector<SentParameter> sentFor(int group, int number, uint64_t after = 0) {
    std::vector<SentParameter> sent;
    for (const SentParameter& s : sentParameters())
      if (s.group == group && s.number == number && s.at >= after) sent.push_back(s);
    return sent;
  }

  KnobMpu device;
  char folder[64];
};

constexpr int toneGroup = 0x20, patchGroup = 0x30;

// f, Right: VCF CUTOFF current.
const char* const toCutoff = "key f\nkey Right\n";

TEST_F(KnobRun, KLearnsTheNextKnobAndItsSweepReachesTheSynthPacedEndingWhereItStopped) {
  cc(300, 1, 50);      // the JX-8P's modulation lever: no knob
  cc(310, 64, 127);    // nor its hold pedal
  cc(400, 74, 10);     // the knob that is learnt; this move teaches, it moves nothing
  sweep(1000, 74, 0, 127, 200);
  run(std::string(toCutoff) + "key k\nwait 2000");
  EXPECT_EQ(34, knobTargetOf(knobMap, 0, 74));
  EXPECT_EQ(1, knobCount(knobMap));
  EXPECT_EQ(127, tone.slots[34]);
  std::vector<SentParameter> sweepSent = sentFor(toneGroup, 34, 1000);
  ASSERT_FALSE(sweepSent.empty());
  EXPECT_LE(sweepSent.size(), 12u) << "a 200 ms sweep: at most one message each 20 ms";
  EXPECT_EQ(127, sweepSent.back().value);
  EXPECT_LT(sweepSent.back().at, 1200 + 2 * knobParameterMillis) << "the last value went with the sweep's end";
  for (size_t i = 1; i < sweepSent.size(); i++) EXPECT_GE(sweepSent[i].at - sweepSent[i - 1].at, knobParameterMillis - 1);
  EXPECT_TRUE(sentFor(toneGroup, 34, 400).size() == sweepSent.size()) << "the learning move sent nothing";
  std::vector<uint8_t> file = fileBytes(knobFilePath());
  EXPECT_NE(std::string::npos, std::string(file.begin(), file.end()).find("\nCC 74 ch 1 -> VCF CUTOFF\n"));
}

TEST_F(KnobRun, SwitchesAndTuneBoxesTakeTheirStepsInEqualParts) {
  knobLearn(knobMap, 12, 0, 20, false);   // DCO-1 WAVE FORM: four positions
  knobLearn(knobMap, 43, 0, 21, false);   // CHORUS MODE: three
  knobLearn(knobMap, 13, 0, 22, false);   // DCO-1 TUNE: semitones
  knobLearn(knobMap, 58, 0, 23, false);   // VCA MODE: two
  struct Case {
    int controller, value, slot, stored;
  } cases[] = {
      {20, 31, 12, 0}, {20, 32, 12, 32}, {20, 100, 12, 96}, {21, 42, 43, 0}, {21, 43, 43, 63}, {21, 127, 43, 96},
      {22, 0, 13, 0},  {22, 64, 13, 56}, {22, 127, 13, 120}, {23, 63, 58, 0}, {23, 64, 58, 127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.controller) + " at " + std::to_string(c.value));
    TearDown();   // each case from a fresh start, its folder made anew
    SetUp();
    knobLearn(knobMap, 12, 0, 20, false);
    knobLearn(knobMap, 43, 0, 21, false);
    knobLearn(knobMap, 13, 0, 22, false);
    knobLearn(knobMap, 58, 0, 23, false);
    tone.slots[c.slot] = int16_t(c.stored == 0 ? 1 : 0);   // so that the knob changes it
    cc(200, c.controller, c.value);
    run("wait 600");
    EXPECT_EQ(c.stored, tone.slots[c.slot]);
    std::vector<SentParameter> sent = sentFor(toneGroup, c.slot, 200);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(c.stored, sent[0].value);
  }
}

TEST_F(KnobRun, TwoKnobsTurnedTogetherShareTheLineAndBothEndExactly) {
  knobLearn(knobMap, 34, 0, 74, false);
  knobLearn(knobMap, 35, 0, 71, false);
  sweep(200, 74, 0, 127, 300);
  sweep(201, 71, 127, 3, 300);
  run("wait 1200");
  std::vector<SentParameter> cutoff = sentFor(toneGroup, 34), res = sentFor(toneGroup, 35);
  ASSERT_FALSE(cutoff.empty());
  ASSERT_FALSE(res.empty());
  EXPECT_EQ(127, cutoff.back().value);
  EXPECT_EQ(3, res.back().value);
  EXPECT_LE(cutoff.size(), 17u);
  EXPECT_LE(res.size(), 17u);
  EXPECT_LE(cutoff.size() > res.size() ? cutoff.size() - res.size() : res.size() - cutoff.size(), 2u);
  std::vector<SentParameter> all = sentParameters();
  for (size_t i = 1; i < all.size(); i++) EXPECT_GE(all[i].at - all[i - 1].at, knobLineGapMillis - 1);
}

// A knob turned and left alone is one undo step; a key right after it is a step
// of its own.
TEST_F(KnobRun, AGestureIsOneUndoStep) {
  knobLearn(knobMap, 34, 0, 74, false);
  tone.slots[34] = 20;
  startToneHistory(0);
  sweep(200, 74, 20, 100, 200);    // rests from 400 on: its step ends at 900
  sweep(1400, 74, 100, 60, 100);   // Up at 1660 comes before it rested
  run("wait 1000\nkey u\nwait 200\nkey y\nwait 100\nkey d\nwait 360\nkey Up\nkey u\nkey u\nwait 100");
  // u: back to 20; y: 100 again; d: DCO-1 RANGE current; the second gesture (to
  // 60), then Up on DCO-1 RANGE; u takes the Up back, u the second gesture.
  EXPECT_EQ(100, tone.slots[34]);
  EXPECT_EQ(0, tone.slots[11]);
  std::vector<int> values;
  for (const SentParameter& s : sentFor(toneGroup, 34, 1000)) values.push_back(s.value);
  ASSERT_GE(values.size(), 4u);
  EXPECT_EQ(20, values[0]) << "undo sends the value before the gesture";
  EXPECT_EQ(100, values[1]) << "redo the gesture's end";
  EXPECT_EQ(60, values[values.size() - 2]) << "the second gesture";
  EXPECT_EQ(100, values.back()) << "and its undo";
}

TEST_F(KnobRun, KOnAKnobsControlOffersToForgetItAndKAgainForgets) {
  knobLearn(knobMap, 34, 0, 74, false);
  cc(1500, 74, 90);   // after forgetting: moves nothing
  run(std::string(toCutoff) + "key k\nkey k\nwait 2000");
  EXPECT_EQ(0, knobCount(knobMap));
  EXPECT_NE(90, tone.slots[34]);
  std::vector<uint8_t> file = fileBytes(knobFilePath());
  EXPECT_EQ(std::string::npos, std::string(file.begin(), file.end()).find("CC 74"));
}

// What the line says and what learning does, from the trace ("knob ..." lines).
TEST_F(KnobRun, LearningEndsWithKAgainOrAnotherControlAndTheLineSaysSo) {
  const std::string armed = "knob line Turn a knob for VCF CUTOFF";
  const std::string learnt = "knob learnt CC 74 ch 1 -> VCF CUTOFF";
  struct Case {
    const char* script;
    std::vector<std::string> traces;
  } cases[] = {
      {"key f\nkey Right\nkey k\nkey Up\nwait 600",   // an edit of the control keeps learning
       {armed, learnt, "knob line CC 74 ch 1 -> VCF CUTOFF", "knob line gone"}},
      {"key f\nkey Right\nkey k\nkey k\nwait 600", {armed, "knob learn cancelled", "knob line gone"}},
      {"key f\nkey Right\nkey k\nkey Right\nwait 600", {armed, "knob learn cancelled", "knob line gone"}},
      {"key a\nkey k\nkey Up\nwait 600",   // the offer goes with any other key
       {"knob line CC 7 ch 16 -> VCA LEVEL: K forgets it", "knob line gone"}},
      {"click 180 300\nwait 100\nkey k\nwait 600",   // the title area
       {"knob line K: choose a control first", "knob line gone"}},
      {"key p\nwait 400\nkey Tab\nkey k\nwait 200\nkey Enter\nwait 400",   // the PATCH strip is narrower
       {"knob line CC 16/48 ch 16: K forgets it", "knob line gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TearDown();   // each case from a fresh start, its folder made anew
    SetUp();
    knobLearn(knobMap, 41, 15, 7, false);
    knobLearn(knobMap, 67, 15, 16, true);   // PORTAMENTO ON/OFF
    cc(400, 74, 60);
    setenv("JXP_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    run(c.script);
    std::string err = testing::internal::GetCapturedStderr();
    unsetenv("JXP_TRACE");
    std::vector<std::string> traces;
    for (size_t at = 0; (at = err.find("trace: knob ", at)) != std::string::npos;) {
      size_t end = err.find('\n', at);
      traces.push_back(err.substr(at + 7, end - at - 7));
      at = end;
    }
    EXPECT_EQ(c.traces, traces);
    EXPECT_EQ(7, knobMap.bySlot[41].controller) << "the offer alone forgets nothing";
  }
}

TEST_F(KnobRun, NoMidiTakesNoKnob) {
  knobLearn(knobMap, 34, 0, 74, false);
  mpu.noMidi = 1;
  tone.slots[34] = 5;
  cc(200, 74, 100);
  std::string error;
  ASSERT_TRUE(scriptLoadText("wait 600\nkey Enter\n", error)) << error;
  device.base = monotonicMillis();
  editTone();
  EXPECT_EQ(5, tone.slots[34]);
  EXPECT_TRUE(device.output.empty());
}

TEST_F(KnobRun, InThePatchDialogKnobsMoveItsSettingsAndKLearns) {
  knobLearn(knobMap, 68, 0, 31, false);   // KEY MODE: six positions
  knobLearn(knobMap, 41, 0, 7, false);    // VCA LEVEL, outside the box
  cc(600, 31, 127);
  cc(600, 7, 99);
  cc(1200, 40, 5);     // learnt for PORTAMENTO TIME, selected when the dialog opens
  cc(1600, 40, 90);
  run("key p\nwait 1000\nkey k\nwait 1000\nkey Enter\nwait 400");
  EXPECT_EQ(6, tone.slots[68]);
  EXPECT_EQ(99, tone.slots[41]);
  EXPECT_EQ(66, knobTargetOf(knobMap, 0, 40));
  EXPECT_EQ(90, tone.slots[66]);
  ASSERT_FALSE(sentFor(patchGroup, 3).empty());
  EXPECT_EQ(6, sentFor(patchGroup, 3).back().value);
  EXPECT_EQ(90, sentFor(patchGroup, 1).back().value);
  EXPECT_EQ(99, sentFor(toneGroup, 41).back().value);
}

}  // namespace
