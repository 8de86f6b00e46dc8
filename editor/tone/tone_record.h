// The one tone being edited, in two copies, and the program-wide flags that go with it.
#pragma once
#include <cstdint>

constexpr int toneRecordSize = 77;

struct ToneRecord {
  int16_t slots[toneRecordSize];   // working copy: names 0..9, tone parameters 10..58, patch 65..71
  uint8_t image[toneRecordSize];   // staging copy for files and the whole-tone message
};

extern ToneRecord tone;

// Program-wide flags, true or false.
extern uint8_t toneModified;
extern uint8_t confirmLoad;
extern uint8_t confirmNew;
extern uint8_t confirmQuit;
extern uint8_t dialogCancelled;

void clearTone();
void syncImageFromSlots();
void syncSlotsFromImage();
