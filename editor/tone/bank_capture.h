// Capturing a bank from the synthesizer: while the user presses its tone buttons
// one after another, the JX-8P sends a program change naming the tone's memory
// slot and then the tone as a whole-tone message. Each tone fills the slot the
// program change before it named, or the next empty slot when none came.
#pragma once
#include <cstdint>

#include "editor/tone/tone_bank.h"

constexpr int captureMessageLimit = 128;   // longer system-exclusive messages are not tones

enum CaptureEvent : uint8_t {
  captureNothing = 0,     // the byte completed nothing of interest
  captureToneFilled = 1,  // a tone filled lastSlot
  captureToneAgain = 2,   // a tone filled lastSlot, which this capture had filled before
  captureBankFull = 3     // a tone came with no slot named and no slot empty; it was dropped
};

struct BankCapture {
  ToneBank bank;                        // the bank being filled
  uint8_t captured[bankToneCount];      // times each slot was filled by this capture
  int capturedCount;                    // slots filled at least once
  int pendingSlot;                      // named by the last program change, -1 for none
  int lastSlot;                         // the slot the latest tone filled, -1 before the first
  // The byte stream: a system-exclusive message being gathered, or the running
  // status of channel messages.
  uint8_t message[captureMessageLimit];
  int messageLength;                    // -1 outside a system-exclusive message
  uint8_t runningStatus;                // 0 for none
};

void startCapture(BankCapture& capture, const ToneBank& bank);
// Takes one received byte; real-time bytes are skipped wherever they come.
CaptureEvent captureByte(BankCapture& capture, uint8_t byte);
