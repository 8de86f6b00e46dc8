// The MPU-401 driver: byte output with busy waits, the acknowledge handshake of
// detection, and the input queue that received bytes are moved into.
#include "editor/midi/mpu_port.h"
#include "editor/tone/editor_settings.h"
#include "editor/midi/sent_messages.h"
#include "platform/runtime/service.h"
#include "platform/machine/cpu.h"
#include "platform/machine/machine.h"
#include "platform/runtime/textscreen.h"
#include <cstdlib>

MpuPort mpu = {0, 0, -1, 150, 0, 0, 0};
MidiInputQueue midiInputQueue;
static uint64_t queueBytesLost;   // a full queue keeps no more

static uint16_t dataPort() { return static_cast<uint16_t>(editorSettings.mpuBase); }
static uint16_t statusPort() { return static_cast<uint16_t>(editorSettings.mpuBase + 1); }

// One turn of a polling loop. The host services its windows here and, on the
// virtual clock, time moves on by a millisecond, as it would on the real machine
// while the loop spins.
static void pollPause() { dosReleaseTimeSlice(); }

// Needed before the first queuePut: the zero-initialised queue has escapesOn at 0, so a 255 would
// be stored once and takeQueuedByte would skip the byte after it.
void resetMidiInputQueue() {
  midiInputQueue.writeIndex = 0;
  midiInputQueue.readIndex = 0;
  midiInputQueue.count = 0;
  midiInputQueue.escapesOn = 1;
}

void queuePut(uint16_t value) {
  MidiInputQueue& q = midiInputQueue;
  uint8_t high = static_cast<uint8_t>(value >> 8);
  if (high != 0) {
    q.escapesOn = 0;
    queuePut(255);
    queuePut(high & 0x7F);
    queuePut(value & 0xFF);
    q.escapesOn = 1;
  } else if (value == 255 && q.escapesOn) {
    q.escapesOn = 0;
    queuePut(255);
    queuePut(255);
    q.escapesOn = 1;
  } else {
    uint16_t next = (q.writeIndex + 1) & (midiInputQueueSize - 1);
    if (next == q.readIndex) {
      queueBytesLost++;
      return;
    }
    q.bytes[q.writeIndex] = static_cast<uint8_t>(value);
    q.writeIndex = next;
    q.count++;
  }
}

// Room for a byte and its escape: a flood fills the queue no further than that, and
// the rest waits in the interface for receivedByte.
static bool queueHasRoom() { return midiInputQueue.count + 3 < midiInputQueueSize; }

uint16_t clockReading() {
  TimeOfDay t = timeOfDay();
  return static_cast<uint16_t>((t.minute * 60 + t.second) * 100 + t.hundredths);
}

void startTimer(int32_t limit) {
  mpu.timedOut = 0;
  mpu.timerStart = clockReading();
  mpu.timerLimit = limit;
}

// The absolute difference also ends a wait when the 16-bit reading wraps: from 65530 to 4 is
// 65526, over a limit of 150. Once set, timedOut stays until startTimer or sendByte clears it.
bool timerElapsed() {
  int32_t difference = static_cast<int32_t>(clockReading()) - static_cast<int32_t>(mpu.timerStart);
  if (std::abs(difference) > mpu.timerLimit) mpu.timedOut = 1;
  return mpu.timedOut != 0;
}

bool inputReady() { return (portIn(statusPort()) & mpuStatusNoInput) == 0; }

int16_t readByte() {
  if (mpu.noMidi) return -1;
  if (inputReady()) return portIn(dataPort());
  startTimer(mpu.replyTimeout);
  for (;;) {
    if ((portIn(statusPort()) & mpuStatusNoInput) == 0) break;
    if (timerElapsed()) return -1;
    pollPause();
  }
  return portIn(dataPort());
}

void sendByte(uint16_t value) {
  if (mpu.noMidi) return;
  uint8_t status = portIn(statusPort());
  mpu.timedOut = 0;
  if (status & mpuStatusOutputBusy) {
    if (inputReady()) {
      startTimer(mpu.replyTimeout);
      do {
        int16_t r = readByte();
        if (r >= 0) queuePut(static_cast<uint16_t>(r));
      } while (!timerElapsed() && inputReady() && queueHasRoom());
    }
    startTimer(mpu.replyTimeout);
    while ((portIn(statusPort()) & mpuStatusOutputBusy) && !timerElapsed()) pollPause();
  }
  uint8_t b = static_cast<uint8_t>(value & 0xFF);
  if (mpu.commandMode) {
    portOut(statusPort(), b);
    waitMillis(100);
    do {
      mpu.lastByte = readByte();
    } while (!timerElapsed() && mpu.lastByte >= 0 && mpu.lastByte != mpuAcknowledge);
  } else {
    portOut(dataPort(), b);
    sentMessagesNoteByte(b, platformMillis());   // no look of the program at its clock
  }
}

// The queue holds each byte once, a 255 written twice.
static int16_t takeQueuedByte() {
  MidiInputQueue& q = midiInputQueue;
  if (q.readIndex == q.writeIndex) return -1;
  uint8_t b = q.bytes[q.readIndex];
  q.readIndex = (q.readIndex + 1) & (midiInputQueueSize - 1);
  q.count--;
  if (b == 255 && q.readIndex != q.writeIndex) {
    q.readIndex = (q.readIndex + 1) & (midiInputQueueSize - 1);
    q.count--;
  }
  return b;
}

int16_t receivedByte() {
  if (mpu.noMidi) return -1;
  int16_t queued = takeQueuedByte();
  if (queued >= 0) return queued;
  if (!inputReady()) return -1;
  return portIn(dataPort());
}

uint64_t receivedBytesLost() { return queueBytesLost + machineMidiBytesLost(); }

bool receivedByteWaiting() { return !mpu.noMidi && (midiInputQueue.readIndex != midiInputQueue.writeIndex || inputReady()); }

void discardReceivedBytes() {
  while (receivedByte() >= 0) {
  }
}

static void pressAKey() {
  textWriteLine("");
  textWriteLine("Press a key to continue...");
  textWriteLine("");
  textWaitKey(true);
}

void detectMpu() {
  if (mpu.noMidi) {
    textWriteLine("NO MIDI MODE - All MIDI Functions disabled!");
    pressAKey();
    return;
  }
  textWriteLine("Checking for MPU. Please wait...");
  textWriteLine("");
  mpu.commandMode = 1;
  sendByte(mpuCommandReset);
  sendByte(mpuCommandUartMode);
  // sendByte overwrites lastByte for each command, so the answer to the second one alone decides.
  bool found = mpu.lastByte == mpuAcknowledge;
  mpu.commandMode = 0;
  if (!found) {
    textWriteLine("MPU not found - all MIDI functions disabled !!!");
    pressAKey();
    mpu.noMidi = 1;
  }
}
