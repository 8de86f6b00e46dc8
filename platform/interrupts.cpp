// Placeholder controller: lines are recorded, nothing is delivered yet.
#include "platform/interrupts.h"

static bool lines[16];
static InterruptHandler vectors[256];

void interruptLineSet(int irq, bool raised) {
  // An irq outside 0..15 is dropped, so it cannot write past the array.
  if (irq >= 0 && irq < 16) lines[irq] = raised;
}
// The mask wraps the number into the table: 0x108 reads slot 0x08. A slot never set gives null.
InterruptHandler getInterruptVector(int vector) { return vectors[vector & 255]; }
void setInterruptVector(int vector, InterruptHandler handler) { vectors[vector & 255] = handler; }
void disableInterrupts() {}
void enableInterrupts() {}
void deliverPendingInterrupts() {}
void interruptControllersReset() {
  for (bool& l : lines) l = false;
}
