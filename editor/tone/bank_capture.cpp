// The capture's reading of the MIDI stream: program changes and whole-tone
// messages, everything else passed over.
#include "editor/tone/bank_capture.h"

#include <cstring>

#include "jx8p/messages.h"

namespace {

using jx8p::sysexEnd;
using jx8p::sysexStart;

// A whole-tone message by its start, length and end, as the bank files are read.
bool isWholeTone(const uint8_t* m, int n) {
  return n == jx8p::wholeToneLength && jx8p::messageStartsAt(m, size_t(n), 0, jx8p::operationAllParameters) &&
         m[n - 1] == sysexEnd;
}

// The search starts after lastSlot and wraps round, so it tries lastSlot itself last; with
// lastSlot -1 it starts at slot 0. Empty means not yet captured: a tone the bank brought along
// does not count.
int nextEmptySlot(const BankCapture& c) {
  for (int i = 1; i <= bankToneCount; i++) {
    int s = (c.lastSlot + i + bankToneCount) % bankToneCount;
    if (!c.captured[s]) return s;
  }
  return -1;
}

CaptureEvent takeTone(BankCapture& c) {
  int slot = c.pendingSlot >= 0 ? c.pendingSlot : nextEmptySlot(c);
  c.pendingSlot = -1;
  if (slot < 0) return captureBankFull;
  BankTone& t = c.bank.tones[slot];
  memcpy(t.values, c.message + jx8p::headerLength, bankValueCount);
  t.filled = 1;
  c.lastSlot = slot;
  if (c.captured[slot]++ == 0) {
    c.capturedCount++;
    return captureToneFilled;
  }
  return captureToneAgain;
}

}  // namespace

void startCapture(BankCapture& capture, const ToneBank& bank) {
  memset(&capture, 0, sizeof capture);
  capture.bank = bank;
  capture.pendingSlot = -1;
  capture.lastSlot = -1;
  capture.messageLength = -1;
}

CaptureEvent captureByte(BankCapture& c, uint8_t byte) {
  if (byte >= jx8p::firstRealTime) return captureNothing;
  if (byte == sysexStart) {
    c.message[0] = byte;
    c.messageLength = 1;
    c.runningStatus = 0;
    return captureNothing;
  }
  if (byte == sysexEnd) {
    CaptureEvent e = captureNothing;
    if (c.messageLength > 0 && c.messageLength < captureMessageLimit) {
      c.message[c.messageLength++] = byte;
      if (isWholeTone(c.message, c.messageLength)) e = takeTone(c);
    }
    c.messageLength = -1;
    return e;
  }
  if (byte & 0x80) {   // any other status ends a message cut short and sets the status
    c.messageLength = -1;
    c.runningStatus = byte < sysexStart ? byte : 0;
    return captureNothing;
  }
  if (c.messageLength >= 0) {
    if (c.messageLength < captureMessageLimit) c.message[c.messageLength] = byte;
    c.messageLength++;   // counted on: an overlong message is no tone
    if (c.messageLength > captureMessageLimit) c.messageLength = captureMessageLimit;
    return captureNothing;
  }
  if ((c.runningStatus & jx8p::channelStatusMask) == jx8p::programChange)
    c.pendingSlot = byte < bankToneCount ? byte : -1;
  return captureNothing;
}
