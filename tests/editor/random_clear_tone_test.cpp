// RANDOM and CLEAR on the Edit Tone screen, run for real on the headless screen and
// the virtual clock: the prompt's answers come from the platform's script player,
// every MIDI byte is recorded at the MPU-401's data port.
#include "edit_screen_harness.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/random_clear_tone.h"
#include "editor/ui/input.h"
#include "platform/host/files.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/script_player.h"

#include <cstring>

using namespace editharness;

namespace {

using Slots = std::vector<int16_t>;

// Copies the complete record, so a comparison also notices changes outside the parameters that are
// sent.
Slots slotsNow() { return Slots(tone.slots, tone.slots + toneRecordSize); }

// The System Exclusive message expected for a whole tone: 7 header bytes, the low bytes of slots 0
// to 58 and the closing 0xF7, 67 bytes in all. The 0x00 in the header stands for MIDI channel 1.
Bytes wholeToneOf(const Slots& s) {
  Bytes b = {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01};
  for (int i = 0; i < 59; i++) b.push_back(uint8_t(s[i] & 0xFF));
  b.push_back(0xF7);
  return b;
}

class ReplaceToneRun : public RecordedScreenRun {
 protected:
  // Starts with an unsaved tone, so the actions must ask first. Tests that want no prompt clear
  // toneModified themselves. The two confirm flags start at 0 to show whether an action sets them.
  void SetUp() override {
    startRecording();
    ASSERT_TRUE(loadFirstFactoryTone());
    editorState.toneModified = 1;
    editorState.confirmLoad = 0;
    editorState.confirmNew = 0;
    drawWholeEditScreen();
    // Taken last, so that a cancelled action can be checked against the exact slots and pixels it
    // started from.
    before = slotsNow();
    picture = screenPixels();
  }

  // The script's keys arrive after the button's 250 ms, while the prompt waits.
  void run(void (*action)(), const std::string& script) {
    std::string error;
    ASSERT_TRUE(scriptLoadText(script.c_str(), error)) << error;
    // Drops what was sent before, so the recorded bytes are those of the action alone.
    device.data.clear();
    action();
  }

  Slots before;
  Pixels picture;
};

// A random tone has a blank name, fixed values in slots 13, 19 and 20, at least 64 in slots 34 and
// 41, and 0 to 125 in the other parameters.
void expectRandomToneShape() {
  for (int i = 0; i < 10; i++) EXPECT_EQ(' ', tone.slots[i]) << i;
  EXPECT_EQ(64, tone.slots[13]);
  EXPECT_EQ(64, tone.slots[19]);
  EXPECT_EQ(64, tone.slots[20]);
  EXPECT_GE(tone.slots[34], 64);
  EXPECT_GE(tone.slots[41], 64);
  for (int i = 10; i <= 58; i++) {
    EXPECT_GE(tone.slots[i], 0) << i;
    EXPECT_LE(tone.slots[i], 125) << i;
  }
  // The patch settings are not random: bend range 96, detune 64 and the rest 0.
  const int16_t patch[7] = {96, 0, 0, 0, 0, 0, 64};
  for (int p = 0; p < 7; p++) EXPECT_EQ(patch[p], tone.slots[65 + p]) << p;
}

TEST_F(ReplaceToneRun, RandomWithNothingUnsavedMakesAToneAtOnceAndSendsIt) {
  editorState.toneModified = 0;
  run(randomToneAction, "wait 300\nkey c");   // a prompt would take the c and cancel
  expectRandomToneShape();
  EXPECT_EQ(wholeToneOf(slotsNow()), device.data);
  EXPECT_NE(before, slotsNow());
  // A random tone counts as unsaved work, while a cleared one does not, as the next test shows.
  EXPECT_EQ(1, editorState.toneModified);
  EXPECT_EQ(0, editorState.confirmLoad);
  // Without a prompt nothing reads input as late as the 300 ms mark, so the script still has its c
  // left.
  EXPECT_TRUE(scriptRunning()) << "the prompt was shown";
}

TEST_F(ReplaceToneRun, ClearWithNothingUnsavedClearsAtOnce) {
  editorState.toneModified = 0;
  run(clearToneAction, "wait 300\nkey c");
  // Copied before clearTone() is called directly, because that call writes to the same slots to
  // produce the reference tone.
  Slots cleared = slotsNow();
  clearTone();
  EXPECT_EQ(slotsNow(), cleared);
  EXPECT_EQ(wholeToneOf(cleared), device.data);
  EXPECT_EQ(0, editorState.toneModified);
  EXPECT_EQ(1, editorState.confirmLoad);
  EXPECT_TRUE(scriptRunning()) << "the prompt was shown";
}

// The generator starts afresh from the time of day for every tone.
TEST_F(ReplaceToneRun, RandomToneDependsOnlyOnTheTimeOfDay) {
  auto randomAt = [](int hundredths) {
    // The previous random tone set this flag, and the next action would otherwise stop at the
    // prompt.
    editorState.toneModified = 0;   // no prompt
    // Sets the clock back before each tone. The same time must give the same slots, and one
    // hundredth of a second more must give others.
    useVirtualClock(9, 30, 15, hundredths);
    randomToneAction();
  };
  randomAt(42);
  Slots first = slotsNow();
  randomAt(42);
  EXPECT_EQ(first, slotsNow());
  randomAt(43);
  EXPECT_NE(first, slotsNow());
}

// Every value 0..125 comes out for the free parameters, 126 and 127 never.
TEST_F(ReplaceToneRun, RandomValuesCoverZeroTo125) {
  // One counter for each value from 0 to 127. 300 tones with 44 free slots give 13200 draws, about
  // 100 for each of the 126 possible values, so a missing one points to the range and not to
  // chance.
  std::vector<int> seen(128, 0);
  for (int n = 0; n < 300; n++) {
    editorState.toneModified = 0;
    randomToneAction();   // the clock moves on by the button's 250 ms each time
    for (int i = 10; i <= 58; i++)
      if (i != 13 && i != 19 && i != 20 && i != 34 && i != 41) seen[tone.slots[i]]++;
  }
  for (int v = 0; v <= 125; v++) EXPECT_GT(seen[v], 0) << v;
  EXPECT_EQ(0, seen[126]);
  EXPECT_EQ(0, seen[127]);
}

// Besides s, which has its own tests, n in either case is the answer that goes ahead. The other
// keys tried, Enter included, cancel.
TEST_F(ReplaceToneRun, PromptAnswers) {
  struct Case { void (*action)(); const char* answer; bool replaced; } cases[] = {
      {randomToneAction, "key n", true},  {randomToneAction, "key N", true},
      {randomToneAction, "key c", false}, {randomToneAction, "key C", false},
      {randomToneAction, "key Esc", false}, {randomToneAction, "key x", false},
      {randomToneAction, "key F2", false}, {randomToneAction, "key Enter", false},
      {clearToneAction, "key n", true},   {clearToneAction, "key N", true},
      {clearToneAction, "key c", false},  {clearToneAction, "key Esc", false},
      {clearToneAction, "key q", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.action == randomToneAction ? "random " : "clear ") << c.answer);
    SetUp();
    // The 300 ms outlast the button's 250 ms, so the answer arrives when the prompt is already
    // waiting.
    run(c.action, std::string("wait 300\n") + c.answer);
    // The script has ended, so the prompt was shown and took the answer.
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(0, keysBuffered());   // an extended key went as a whole
    if (c.replaced) {
      EXPECT_NE(before, slotsNow());
      EXPECT_EQ(wholeToneOf(slotsNow()), device.data);
      // The flags tell the two actions apart: RANDOM leaves the tone modified, CLEAR leaves it
      // unmodified with confirmLoad set.
      EXPECT_EQ(c.action == randomToneAction, editorState.toneModified != 0);
      EXPECT_EQ(c.action == clearToneAction, editorState.confirmLoad != 0);
    } else {
      EXPECT_EQ(before, slotsNow());
      EXPECT_TRUE(device.data.empty());
      EXPECT_EQ(1, editorState.toneModified);
      EXPECT_EQ(0, editorState.confirmNew);
      EXPECT_EQ(0, differingPixels(picture, screenPixels())) << "the box was not removed";
    }
  }
}

TEST_F(ReplaceToneRun, KeysTypedBeforeThePromptAreDiscarded) {
  // The n arrives while the button is still being shown. Had it been kept, it would have answered
  // the prompt and replaced the tone before the c came.
  run(randomToneAction, "key n\nwait 300\nkey c");
  EXPECT_EQ(before, slotsNow());
  EXPECT_TRUE(device.data.empty());
}

TEST_F(ReplaceToneRun, SaveFirstThenCancelKeepsTheToneAndRedrawsTheScreen) {
  for (void (*action)() : {randomToneAction, clearToneAction}) {
    SetUp();
    // The s opens the Save Tone dialog and Esc leaves it without saving, which must also call off
    // the replacement.
    run(action, "wait 300\nkey s\nwait 300\nkey Esc");
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(before, slotsNow());
    EXPECT_TRUE(device.data.empty());
    EXPECT_EQ(1, editorState.toneModified);
    EXPECT_EQ(0, editorState.confirmLoad);
    EXPECT_EQ(0, differingPixels(picture, screenPixels()));
  }
}

TEST_F(ReplaceToneRun, SaveFirstThenSaveWritesTheOldToneAndReplacesIt) {
  // mkdtemp() writes the directory's name over the X characters, so this has to be a writable
  // array.
  char pattern[] = "/tmp/replace-save-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  snprintf(editorSettings.sysexDir, sizeof editorSettings.sysexDir, "%s/", pattern);
  struct Case { void (*action)(); const char* name; uint8_t modified; } cases[] = {
      {randomToneAction, "R", 1}, {clearToneAction, "C", 0}};
  for (const Case& c : cases) {
    SetUp();
    run(c.action, std::string("wait 300\nkey s\nwait 300\nkeys ") + c.name + "\nkey Enter");
    Bytes file = fileBytes(std::string(pattern) + "/" + c.name + ".syx");
    // The whole tone message takes 67 bytes. The patch message takes the other 22: 7 header bytes,
    // seven pairs of parameter and value, and the closing byte.
    ASSERT_EQ(89u, file.size());
    // The file must hold the tone from before the action, which shows that saving came before the
    // replacement.
    EXPECT_EQ(wholeToneOf(before), Bytes(file.begin(), file.begin() + 67));
    EXPECT_NE(before, slotsNow());
    EXPECT_EQ(wholeToneOf(slotsNow()), device.data);
    EXPECT_EQ(c.modified, editorState.toneModified);
  }
  std::string cmd = std::string("rm -rf '") + pattern + "'";
  EXPECT_EQ(0, system(cmd.c_str()));
}

TEST_F(ReplaceToneRun, WithoutMidiTheToneIsReplacedAndNothingSent) {
  mpu.noMidi = 1;
  run(randomToneAction, "wait 300\nkey n");
  expectRandomToneShape();
  // The random tone has left toneModified set, so this second action prompts again and needs its
  // own n.
  run(clearToneAction, "wait 300\nkey n");
  EXPECT_EQ(' ', tone.slots[0]);
  // The random tone had at least 64 here, so the 0 shows that CLEAR really replaced it.
  EXPECT_EQ(0, tone.slots[41]);
  EXPECT_TRUE(device.data.empty());
}

}  // namespace
