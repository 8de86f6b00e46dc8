// The MIDI interface drivers of the utility: one table of five operations per kind
// of interface, the ring that both input paths feed, the interrupt hook, and the
// filtered read and the echo built on the selected driver.
#pragma once
#include "platform/machine/cpu.h"
#include <cstdint>

struct MidiInterfaceDriver {
  int (*detect)();          // non-zero when found; sets Port and Irq, on success Interface
  int (*start)();           // non-zero when ready; prints its own failure message
  void (*stop)();           // back to the reset state
  int (*readByte)();        // next received byte, -1 when none
  int (*writeByte)(int b);  // 1 when sent, 0 on a time-out
};

struct InterfaceRow {
  const char* name;
  MidiInterfaceDriver driver;
};

extern const MidiInterfaceDriver mpuDriver;
extern const MidiInterfaceDriver soundBlasterDriver;
extern const MidiInterfaceDriver ultraSoundDriver;
extern const InterfaceRow interfaceTable[];   // "GUS", "SB", "MPU", then an empty row
extern MidiInterfaceDriver selectedDriver;

bool selectInterface(const char* name);       // case ignored; false when unknown

// 1024 bytes; the handlers and polled reads put bytes in, readByte takes them out.
struct InputRing {
  uint8_t bytes[1024];
  uint16_t writeIndex;
  uint16_t readIndex;
};
extern InputRing inputRing;

void inputRingClear();
bool inputRingFull();
uint16_t inputRingRoom();         // the bytes it can take before it is full
void inputRingPut(uint8_t b);     // dropped when full (callers check first)
int inputRingTake();              // with interrupts disabled; -1 when empty

// Hooks the Irq setting's interrupt; restoreIrq puts vector and mask back and runs
// at every exit of the program once installIrq has run.
void installIrq(InterruptHandler handler);
void restoreIrq();
void sendEndOfInterrupt();        // the end of every handler

int readMidiByte();               // readByte, real-time bytes dropped unless RealtimeData
void echoInput();                 // with Echo: pass everything waiting to the output

// A wait that the interface decides the length of (an MPU-401 or UltraSound write,
// the MPU-401 command wait): polls, giving the machine a millisecond after every
// thousand, and gives up after two seconds. False once it gave up.
struct InterfaceWait {
  int polls;
  int millis;
};
bool interfaceWaitStep(InterfaceWait& wait);
