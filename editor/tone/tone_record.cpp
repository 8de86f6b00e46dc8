// The tone in memory: its new-tone defaults and the two copies brought into line.
#include "editor/tone/tone_record.h"

// Holds the one tone twice, as 16-bit working slots and as bytes, and copies either over the
// other. A change to one copy reaches the other only when the matching sync runs, as clearTone
// does at its end.
ToneRecord tone;

void clearTone() {
  for (int i = firstToneParameterSlot; i < toneRecordSize; i++) tone.slots[i] = 0;
  for (int i = 0; i < toneNameLength; i++) tone.slots[i] = ' ';
  tone.slots[dco1TuneSlot] = 64;       // 0 semitones
  tone.slots[dco2TuneSlot] = 64;       // 0 semitones
  tone.slots[dco2FineTuneSlot] = 64;   // +0
  tone.slots[firstPatchSlot] = 96;     // patch settings 0..6
  for (int i = firstPatchSlot + 1; i <= firstPatchSlot + 5; i++) tone.slots[i] = 0;
  tone.slots[firstPatchSlot + 6] = 64;
  tone.slots[72] = 0;
  tone.slots[73] = 0;
  syncImageFromSlots();
}

void syncImageFromSlots() {
  // Only the low byte survives: 300 becomes 44.
  for (int i = 0; i < toneRecordSize; i++) tone.image[i] = (uint8_t)(tone.slots[i] & 0xFF);
}

void syncSlotsFromImage() {
  // Bytes widen unsigned, so a slot of -1 comes back as 255.
  for (int i = 0; i < toneRecordSize; i++) tone.slots[i] = (int16_t)tone.image[i];
}
