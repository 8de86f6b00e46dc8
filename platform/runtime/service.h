// The waits of a program. Every poll and every wait of the platform runs the
// service step: host events in, due script steps, the window refreshed, and when
// nothing is pending an idle wait that lasts until something can happen, so that a
// polling loop does not spin a core and still sees input at once.
// Program code reaches it only through the waits below and dosReleaseTimeSlice.
#pragma once
#include "platform/input/keyboard.h"
#include "platform/machine/clock.h"

void waitMillis(int ms);   // services the platform while it waits
bool keyWaiting();         // a delivery point; services the platform; in text mode reads the terminal
int readKey();             // waits for a key; 0..255

// The DOS idle call of a program with nothing to do (as INT 2Fh function 1680h,
// "release time slice"): the platform decides what idle does.
void dosReleaseTimeSlice();
