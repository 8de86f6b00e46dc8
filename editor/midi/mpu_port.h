// The editor's polled driver for an MPU-401 compatible interface in UART mode, at
// editorSettings.mpuBase (data port) and mpuBase + 1 (status and command port).
// Every MIDI byte of the editor leaves through sendByte. NO MIDI mode (noMidi)
// keeps every port untouched for the rest of the run.
#pragma once
#include <cstdint>

struct MpuPort {
  uint8_t noMidi;         // NO MIDI mode; only ever goes from false to true
  uint8_t commandMode;    // sent bytes go to the command port (detection only)
  int16_t lastByte;       // last value read in an acknowledge wait, -1 for none
  int16_t replyTimeout;   // every wait's limit, hundredths of a second (150)
  uint32_t timerStart;    // clockReading at the last startTimer
  int32_t timerLimit;     // limit given to the last startTimer
  uint8_t timedOut;       // set by timerElapsed once the limit is passed
};

extern MpuPort mpu;

// Bytes read to make room for output; receivedByte takes them out again first.
constexpr int midiInputQueueSize = 16384;
struct MidiInputQueue {
  uint8_t bytes[midiInputQueueSize];
  uint16_t writeIndex;
  uint16_t readIndex;
  uint16_t count;
  uint8_t escapesOn;
};

extern MidiInputQueue midiInputQueue;

constexpr uint8_t mpuStatusOutputBusy = 0x40;   // set: no byte can be written now
constexpr uint8_t mpuStatusNoInput = 0x80;      // clear: a received byte is waiting
constexpr uint8_t mpuCommandReset = 0xFF;
constexpr uint8_t mpuCommandUartMode = 0x3F;
constexpr uint8_t mpuAcknowledge = 0xFE;

void resetMidiInputQueue();
void queuePut(uint16_t value);

uint16_t clockReading();              // (minutes*60 + seconds)*100 + hundredths, mod 65536
void startTimer(int32_t limit);
bool timerElapsed();

bool inputReady();
int16_t readByte();                   // 0..255, or -1 after replyTimeout
void sendByte(uint16_t value);        // low 8 bits; nothing in NO MIDI mode
void detectMpu();                     // at start-up; may turn NO MIDI mode on

// The next received byte without waiting: first what sendByte queued, then what
// the interface holds; -1 when nothing is there (always in NO MIDI mode).
int16_t receivedByte();
// Received bytes that could not be kept so far: lost on the host's side of the
// interface's cable, or beyond the driver's queue.
uint64_t receivedBytesLost();
// Whether receivedByte has a byte, without taking it.
bool receivedByteWaiting();
// Throws away everything received so far.
void discardReceivedBytes();
