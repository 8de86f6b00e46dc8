// Verifying a restore: the synthesizer's memory, read back as a capture reads it
// (the user presses its tone buttons, each sends a program change naming its slot
// and then the tone), compared with the bank it was restored from, slot by slot.
// A tone is its name and its values: a slot matches only when all 59 agree. A
// restore counts as verified only when all 32 slots were read back and match.
#pragma once
#include <cstdint>

#include "editor/tone/bank_capture.h"
#include "editor/tone/tone_bank.h"

enum SlotCheck : uint8_t {
  slotUnchecked = 0,   // not read back yet
  slotMatches = 1,     // the tone read back is the bank's
  slotDiffers = 2      // it is not, or the bank has no tone there
};

struct BankVerify {
  BankCapture readBack;              // what the synthesizer sent, by slot
  SlotCheck slots[bankToneCount];    // the latest tone of each slot against the bank
  int comparedCount;                 // slots read back at least once
  int differCount;                   // of them, those that differ
};

void startVerify(BankVerify& verify);
// Takes one received byte as captureByte does; when it completes a tone, the slot
// it filled (readBack.lastSlot) is compared with the bank's. A slot read back
// again is judged by its later tone.
CaptureEvent verifyByte(BankVerify& verify, const ToneBank& bank, uint8_t byte);
// Whether the 59 values are the tone in the bank's slot; a slot without a tone
// matches nothing.
bool toneMatchesSlot(const ToneBank& bank, int slot, const uint8_t* values);
bool restoreVerified(const BankVerify& verify);
// The outcome in one line: verified, the slots that differ, or how far a verify
// stopped before all 32 were read back.
void describeVerify(const BankVerify& verify, char* text, int capacity);
