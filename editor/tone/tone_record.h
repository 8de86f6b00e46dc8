// The one tone being edited, in two copies, and the layout both share.
#pragma once
#include <cstdint>

#include "jx8p/messages.h"

constexpr int toneRecordSize = 77;

// The layout of a tone record: the name, the tone parameters and, after a gap,
// the patch settings.
constexpr int toneNameLength = jx8p::toneNameLength;    // slots 0..9, one character each
constexpr int firstToneParameterSlot = 10;
constexpr int lastToneParameterSlot = 58;
constexpr int toneValueCount = jx8p::toneValueCount;    // name and tone parameters, slots 0..58
constexpr int firstPatchSlot = 65;
constexpr int patchValueCount = jx8p::patchValueCount;  // patch settings, slots 65..71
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

// A value as a data byte of a system-exclusive message (jx8p::dataByte): its low
// byte, and 7Fh, the end every control shows, for 80h..FFh.
inline uint8_t sysexDataByte(uint16_t value) { return jx8p::dataByte(value); }
