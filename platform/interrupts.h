// The two 8259 interrupt controllers, the interrupt vectors and the CPU's interrupt
// flag, as the dump utility uses them. Devices raise a line while they hold input;
// the installed handler runs on the main thread at well-defined points (port
// accesses, clock reads, keyboard checks, re-enabling interrupts), never while
// interrupts are disabled or the line is masked or in service.
#pragma once
#include <cstdint>

using InterruptHandler = void (*)();

void interruptLineSet(int irq, bool raised);   // devices: level of IRQ 0..15
InterruptHandler getInterruptVector(int vector);
void setInterruptVector(int vector, InterruptHandler handler);
void disableInterrupts();
void enableInterrupts();
void deliverPendingInterrupts();               // a well-defined point; cheap when nothing is pending
void interruptControllersReset();              // power-on state (tests)
