// The tone's edit history: undo and redo through mixed steps, the saved point, the
// compare tone, what the synthesizer is sent afterwards (checked against a model
// that replays the bytes), and the memory a long session costs.
#include "editor/tone/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "editor/midi/revision_messages.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "platform/machine/cpu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Tone = std::array<int16_t, toneRecordSize>;

Tone current() {
  Tone t;
  memcpy(t.data(), tone.slots, sizeof tone.slots);
  return t;
}

// The JX-8P as far as the editor's messages reach it: the tone values 0..58 and the
// patch settings, taken from the bytes on the MPU-401's data port. Anything it
// cannot parse is a fault.
struct SynthModel : PortDevice {
  std::vector<uint8_t> pending;
  int values[toneRecordSize];
  int messages = 0;
  bool garbage = false;

  SynthModel() { std::fill(std::begin(values), std::end(values), -1); }
  uint8_t portRead(uint16_t port) override { return port == 0x331 ? 0x80 : 0xFF; }
  void portWrite(uint16_t port, uint8_t value) override {
    if (port != 0x330) return;
    pending.push_back(value);
    if (value == 0xF7) take();
  }
  void take() {
    const uint8_t header[] = {0xF0, 0x41, 0x00, 0x00, 0x21, 0x00, 0x01};
    std::vector<uint8_t> m;
    m.swap(pending);
    messages++;
    bool ok = m.size() >= 8 && memcmp(m.data(), header, 2) == 0 && m[3] == 0 && m[4] == header[4] && m[6] == 1;
    if (ok && m[2] == 0x35 && m[5] == 0x20 && m.size() == 67) {
      for (int i = 0; i < 59; i++) values[i] = m[7 + i];
    } else if (ok && m[2] == 0x36 && m.size() == 10 && m[5] == 0x20 && m[7] <= 58) {
      values[m[7]] = m[8];
    } else if (ok && m[2] == 0x36 && m.size() == 10 && m[5] == 0x30 && m[7] <= 6) {
      values[65 + m[7]] = m[8];
    } else {
      garbage = true;
    }
  }
  // The slots the synthesizer holds: names, tone parameters and patch settings.
  void expectHolds(const Tone& t) const {
    EXPECT_FALSE(garbage);
    for (int i = 0; i < toneRecordSize; i++)
      if (i <= 58 || (i >= 65 && i <= 71)) {
        EXPECT_EQ(values[i], t[i]) << "slot " << i;
      }
  }
};

// Slots a user can change: the name, the tone parameters and the patch settings.
std::vector<int> editableSlots() {
  std::vector<int> s;
  for (int i = 0; i <= 58; i++) s.push_back(i);
  for (int i = 65; i <= 71; i++) s.push_back(i);
  return s;
}

uint32_t lcg = 12345;
int nextValue() {
  lcg = lcg * 1103515245u + 12345u;
  return int((lcg >> 16) % 126);
}

// A whole-tone replacement as RANDOM makes it: every editable slot may change.
void replaceWholeTone() {
  for (int s : editableSlots()) tone.slots[s] = int16_t(nextValue());
}

class ToneHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    portReleaseAll();
    portClaim(0x330, 0x331, &synth);
    editorSettings.mpuBase = 0x330;
    editorSettings.midiChannel = 1;
    mpu = {0, 0, -1, 150, 0, 0, 0};
    clearTone();
    startToneHistory(0);
  }
  void TearDown() override { portReleaseAll(); }
  SynthModel synth;
};

// One user action of the table below.
struct Action {
  const char* name;
  void (*apply)();
  ToneStepKind kind;
};

const Action actions[] = {
    {"drag CUTOFF", [] { tone.slots[34] = 90; }, stepValues},
    {"key step on DCO-1 RANGE", [] { tone.slots[11] = 32; }, stepValues},
    {"FINE TUNE hold", [] { tone.slots[20] = 80; }, stepValues},
    {"RANDOM", replaceWholeTone, stepWholeTone},
    {"patch setting", [] { tone.slots[66] = 40; }, stepValues},
    {"name", [] { memcpy(tone.slots, std::array<int16_t, 10>{'P', 'A', 'D', ' ', '2'}.data(), 10); }, stepValues},
    {"CLEAR", clearTone, stepWholeTone},
    {"drag again", [] { tone.slots[34] = 5; }, stepValues},
};

TEST_F(ToneHistoryTest, UndoAndRedoWalkEveryStateAndTheSynthesizerFollows) {
  sendCompleteTone();
  std::vector<Tone> states = {current()};
  for (const Action& a : actions) {
    a.apply();
    ASSERT_TRUE(recordToneStep(a.kind)) << a.name;
    states.push_back(current());
  }
  EXPECT_FALSE(recordToneStep(stepValues)) << "nothing changed since";
  ToneRevision r;
  EXPECT_FALSE(redoToneStep(r));

  for (int round = 0; round < 2; round++) {
    for (size_t i = states.size() - 1; i > 0; i--) {
      SCOPED_TRACE(std::string("undo ") + actions[i - 1].name);
      ASSERT_TRUE(undoToneStep(r));
      EXPECT_EQ(current(), states[i - 1]);
      EXPECT_EQ(r.wholeTone, actions[i - 1].kind == stepWholeTone);
      synth.messages = 0;
      sendToneRevision(r);
      synth.expectHolds(current());
      if (!r.wholeTone) {
        EXPECT_EQ(synth.messages, r.count) << "one message per changed slot";
      }
    }
    EXPECT_FALSE(undoToneStep(r));
    for (size_t i = 1; i < states.size(); i++) {
      SCOPED_TRACE(std::string("redo ") + actions[i - 1].name);
      ASSERT_TRUE(redoToneStep(r));
      EXPECT_EQ(current(), states[i]);
      sendToneRevision(r);
      synth.expectHolds(current());
    }
  }
}

TEST_F(ToneHistoryTest, AStepListsExactlyTheSlotsItChanged) {
  tone.slots[34] = 90;
  tone.slots[66] = 3;
  recordToneStep(stepValues);
  ToneRevision r;
  undoToneStep(r);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.slots[0], 34);
  EXPECT_EQ(r.slots[1], 66);
  EXPECT_FALSE(r.wholeTone);
}

TEST_F(ToneHistoryTest, ValuesBeyondAByteComeBackWhole) {
  tone.slots[35] = 0x1C3;
  tone.slots[36] = -2;
  recordToneStep(stepValues);
  replaceWholeTone();
  tone.slots[12] = 0x7FFF;
  recordToneStep(stepWholeTone);
  Tone top = current();
  ToneRevision r;
  undoToneStep(r);
  EXPECT_EQ(tone.slots[35], 0x1C3);
  EXPECT_EQ(tone.slots[36], -2);
  undoToneStep(r);
  EXPECT_EQ(tone.slots[35], 0);
  redoToneStep(r);
  redoToneStep(r);
  EXPECT_EQ(current(), top);
}

TEST_F(ToneHistoryTest, ANewStepDropsWhatCouldBeRedone) {
  tone.slots[34] = 1;
  recordToneStep(stepValues);
  tone.slots[34] = 2;
  recordToneStep(stepValues);
  ToneRevision r;
  undoToneStep(r);
  tone.slots[35] = 7;
  recordToneStep(stepValues);
  EXPECT_FALSE(redoToneStep(r));
  undoToneStep(r);
  undoToneStep(r);
  EXPECT_EQ(tone.slots[34], 0);
  EXPECT_EQ(tone.slots[35], 0);
  EXPECT_FALSE(undoToneStep(r));
}

TEST_F(ToneHistoryTest, AnUnrecordedChangeIsUndoneFirstAndLeavesNothingToRedo) {
  tone.slots[34] = 50;
  recordToneStep(stepValues);
  ToneRevision r;
  undoToneStep(r);
  tone.slots[12] = 3;   // an edit whose action has not ended yet
  EXPECT_FALSE(redoToneStep(r)) << "the edit replaced the redo branch";
  EXPECT_EQ(tone.slots[12], 3);
  ASSERT_TRUE(undoToneStep(r));
  EXPECT_EQ(tone.slots[12], 0);
  EXPECT_EQ(tone.slots[34], 0);
}

TEST_F(ToneHistoryTest, TheSavedPointIsReachedOnlyThroughItsOwnSteps) {
  ToneRevision r;
  tone.slots[34] = 10;
  recordToneStep(stepValues);
  EXPECT_FALSE(toneIsAtSavedPoint());
  undoToneStep(r);
  EXPECT_TRUE(toneIsAtSavedPoint()) << "back at the loaded tone";

  tone.slots[34] = 20;
  recordToneStep(stepValues);
  markToneSaved();
  tone.slots[34] = 30;
  recordToneStep(stepValues);
  undoToneStep(r);
  EXPECT_TRUE(toneIsAtSavedPoint());
  undoToneStep(r);
  EXPECT_FALSE(toneIsAtSavedPoint()) << "the tone before the save";
  redoToneStep(r);
  EXPECT_TRUE(toneIsAtSavedPoint());

  // Going back before the save and editing on loses the way back to it, even when
  // the same value comes back by another road.
  undoToneStep(r);
  tone.slots[34] = 20;
  recordToneStep(stepValues);
  EXPECT_FALSE(toneIsAtSavedPoint());

  // A fetched tone starts as unsaved work: the point keeps that.
  startToneHistory(1);
  EXPECT_TRUE(toneIsAtSavedPoint());
  EXPECT_EQ(toneHistory.savedModified, 1);
  markToneSaved();
  EXPECT_EQ(toneHistory.savedModified, 0);
}

TEST_F(ToneHistoryTest, CompareShowsTheSavedToneAndGivesTheEditedOneBack) {
  tone.slots[34] = 100;
  recordToneStep(stepValues);
  tone.slots[41] = 7;   // not yet recorded: compare keeps it too
  Tone edited = current();
  beginCompare();
  EXPECT_EQ(tone.slots[34], 0);
  EXPECT_EQ(tone.slots[41], 0);
  EXPECT_FALSE(recordToneStep(stepValues)) << "the compare tone is no edit";
  ToneRevision r;
  EXPECT_FALSE(undoToneStep(r));
  sendCompleteTone();
  Tone shown = current();
  synth.expectHolds(shown);
  endCompare();
  EXPECT_EQ(current(), edited);
  sendCompleteTone();
  synth.expectHolds(edited);

  markToneSaved();
  tone.slots[34] = 3;
  beginCompare();
  EXPECT_EQ(tone.slots[34], 100) << "compare plays the tone as last saved";
  endCompare();
  EXPECT_TRUE(undoToneStep(r));
  EXPECT_EQ(tone.slots[34], 100);
}

TEST_F(ToneHistoryTest, NoMidiModeSendsNothing) {
  mpu.noMidi = 1;
  tone.slots[34] = 100;
  recordToneStep(stepValues);
  ToneRevision r;
  undoToneStep(r);
  sendToneRevision(r);
  sendCompleteTone();
  EXPECT_EQ(synth.messages, 0);
  EXPECT_TRUE(synth.pending.empty());
}

// Ten thousand steps: ordinary edits, and the worst case of whole-tone steps that
// change every editable slot; either costs under 1 MiB and still undoes exactly.
TEST_F(ToneHistoryTest, TenThousandStepsCostUnderOneMebibyte) {
  const size_t mebibyte = 1u << 20;
  const int stepCount = 10000;
  const std::vector<int> slots = editableSlots();
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole-tone steps" : "single edits");
    clearTone();
    startToneHistory(0);
    Tone start = current();
    for (int i = 0; i < stepCount; i++) {
      if (whole) {
        for (int s : slots) tone.slots[s] = int16_t((tone.slots[s] + 1 + nextValue()) % 128);
      } else {
        int s = slots[size_t(nextValue()) % slots.size()];
        tone.slots[s] = int16_t((tone.slots[s] + 1 + nextValue() % 100) % 128);
      }
      ASSERT_TRUE(recordToneStep(whole ? stepWholeTone : stepValues));
    }
    size_t bytes = toneHistoryBytes();
    EXPECT_LT(bytes, mebibyte);
    printf("%s: %d steps, %zu bytes\n", whole ? "whole-tone" : "single edits", stepCount, bytes);
    ToneRevision r;
    while (undoToneStep(r)) {
    }
    EXPECT_EQ(current(), start);
  }
}

}  // namespace
