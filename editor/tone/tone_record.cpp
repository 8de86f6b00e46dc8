// The tone in memory: its new-tone defaults and the two copies brought into line.
#include "editor/tone/tone_record.h"

ToneRecord tone;

uint8_t toneModified = 0;
uint8_t confirmLoad = 1;
uint8_t confirmNew = 0;
uint8_t confirmQuit = 0;
uint8_t dialogCancelled = 0;

void clearTone() {
  for (int i = 10; i < toneRecordSize; i++) tone.slots[i] = 0;
  for (int i = 0; i < 10; i++) tone.slots[i] = 32;
  tone.slots[13] = 64;   // DCO-1 tune: 0 semitones
  tone.slots[19] = 64;   // DCO-2 tune: 0 semitones
  tone.slots[20] = 64;   // DCO-2 fine tune: +0
  tone.slots[65] = 96;   // patch settings 0..6
  for (int i = 66; i <= 70; i++) tone.slots[i] = 0;
  tone.slots[71] = 64;
  tone.slots[72] = 0;
  tone.slots[73] = 0;
  syncImageFromSlots();
}

void syncImageFromSlots() {
  for (int i = 0; i < toneRecordSize; i++) tone.image[i] = (uint8_t)(tone.slots[i] & 0xFF);
}

void syncSlotsFromImage() {
  for (int i = 0; i < toneRecordSize; i++) tone.slots[i] = (int16_t)tone.image[i];
}
