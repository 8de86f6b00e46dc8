// The one tone being edited, in two copies, and the layout both share.
#pragma once
#include <cstdint>

constexpr int toneRecordSize = 77;

// The layout of a tone record: the name, the tone parameters and, after a gap,
// the patch settings.
constexpr int toneNameLength = 10;            // slots 0..9, one character each
constexpr int firstToneParameterSlot = 10;
constexpr int lastToneParameterSlot = 58;
constexpr int toneValueCount = 59;            // name and tone parameters, slots 0..58
constexpr int firstPatchSlot = 65;
constexpr int patchValueCount = 7;            // patch settings, slots 65..71
// Slots with a meaning of their own.
constexpr int dco1TuneSlot = 13;
constexpr int dco2TuneSlot = 19;
constexpr int dco2FineTuneSlot = 20;
constexpr int patchAfterTouchSlot = firstPatchSlot + 4;

struct ToneRecord {
  int16_t slots[toneRecordSize];   // working copy
  uint8_t image[toneRecordSize];   // staging copy for files and the whole-tone message
};

extern ToneRecord tone;

void clearTone();
void syncImageFromSlots();
void syncSlotsFromImage();

// A value as a data byte of a system-exclusive message: its low byte, and the top
// of the 7-bit range (7Fh, the end every control shows) for 80h..FFh, which would
// end the message or start another one.
uint8_t sysexDataByte(uint16_t value);
