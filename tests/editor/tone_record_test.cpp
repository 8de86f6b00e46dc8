// The tone record: new-tone defaults, the two copies, the flags' start values.
#include "editor/tone/editor_state.h"
#include "editor/tone/tone_record.h"

#include <gtest/gtest.h>

namespace {

// Runs first in this program, before any test changes a flag.
TEST(ToneRecord, FlagsStartAsAtProgramStart) {
  EXPECT_EQ(editorState.toneModified, 0);
  EXPECT_EQ(editorState.confirmLoad, 1);
  EXPECT_EQ(editorState.confirmNew, 0);
  EXPECT_EQ(editorState.confirmQuit, 0);
  EXPECT_EQ(editorState.dialogCancelled, 0);
}

TEST(ToneRecord, ClearToneSetsTheDefaultsInBothCopies) {
  for (int i = 0; i < toneRecordSize; i++) {
    tone.slots[i] = int16_t(1000 + i);
    tone.image[i] = uint8_t(200 + i % 50);
  }
  clearTone();
  for (int i = 0; i < toneRecordSize; i++) {
    int expected = i < 10 ? 32 : (i == 13 || i == 19 || i == 20 || i == 71) ? 64 : i == 65 ? 96 : 0;
    EXPECT_EQ(tone.slots[i], expected) << "slot " << i;
    EXPECT_EQ(tone.image[i], expected) << "image " << i;
  }
}

TEST(ToneRecord, SyncKeepsTheLowByteAndNeverGoesNegative) {
  clearTone();
  tone.slots[34] = 300;
  tone.slots[35] = -1;
  syncImageFromSlots();
  EXPECT_EQ(tone.image[34], 44);
  EXPECT_EQ(tone.image[35], 255);

  tone.image[11] = 200;
  tone.image[0] = 0x80;
  syncSlotsFromImage();
  EXPECT_EQ(tone.slots[11], 200);
  EXPECT_EQ(tone.slots[0], 128);
  EXPECT_EQ(tone.slots[35], 255);
}

TEST(ToneRecord, ImageStaysOldUntilSynced) {
  clearTone();
  tone.slots[34] = 100;
  EXPECT_EQ(tone.image[34], 0);
  syncSlotsFromImage();   // what a whole-tone message does first
  EXPECT_EQ(tone.slots[34], 0);
}

}  // namespace
