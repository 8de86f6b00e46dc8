// The waits of a program. Every poll and every wait of the platform runs the
// service step: host events in, due script steps, the window refreshed, and when
// nothing is pending an idle wait that lasts until something can happen, so that a
// polling loop does not spin a core and still sees input at once.
// Program code reaches it only through the waits below and dosReleaseTimeSlice.
#pragma once
#include "platform/input/keyboard.h"
#include "platform/machine/clock.h"
#include "platform/machine/midi_link.h"

void waitMillis(int ms);   // services the platform while it waits
// Services the platform until monotonicMicros() reaches moment: the last
// milliseconds in a short sleep of its own, so the wait ends within a few
// microseconds of it (on the virtual clock, at the next whole millisecond).
void waitUntilMicros(uint64_t moment);
bool keyWaiting();         // a delivery point; services the platform; in text mode reads the terminal
int readKey();             // waits for a key; 0..255

// What became of the messages sent so far through the cards' cables
// (machineMidiSendCounts), once none is on its way any more or after limitMillis
// (a JACK period is the usual wait); services the platform meanwhile. Those still
// on their way after the limit have not been seen to arrive.
MidiSendCounts waitMidiSendOutcome(int limitMillis);

// A program waiting for a moment of its own clock (monotonicMillis) says so before
// it polls: the next idle step may then sleep until that moment instead of its
// short slice. Input still ends the sleep at once; the step that sleeps takes it.
void idleNextMomentAt(uint64_t programMs);

// The DOS idle call of a program with nothing to do (as INT 2Fh function 1680h,
// "release time slice"): the platform decides what idle does.
void dosReleaseTimeSlice();
