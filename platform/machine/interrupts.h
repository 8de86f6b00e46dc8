// The two 8259 interrupt controllers, the interrupt vectors and the CPU's interrupt
// flag, as the dump utility uses them. Devices raise a line while they hold input;
// the installed handler runs on the main thread at the delivery points of cpu.h,
// never while interrupts are disabled or the line is masked or in service.
//
// The controllers answer on the port bus: 20h (command: end of interrupt 20h,
// specific end of interrupt 60h+n, 0Ah/0Bh select the request or in-service register
// for reads of 20h) and 21h (mask) for lines 0..7, A0h and A1h for lines 8..15, which
// reach the processor through line 2 of the first controller (the cascade). Lines
// 0..7 use vectors 08h..0Fh, lines 8..15 vectors 70h..77h. Power-on masks: 21h B8h,
// A1h 9Dh. A line whose vector holds no handler is not delivered.
#pragma once
#include <cstdint>

using InterruptHandler = void (*)();

using InterruptPoll = void (*)();

void interruptLineSet(int irq, bool raised);   // devices: level of IRQ 0..15
// A device kind's poll, run before a delivery so that the lines show what arrived
// meanwhile. Registering the same poll again changes nothing. A device's port
// accesses keep its line up to date; what changes a line without them (input that a
// host thread stored, a scripted arrival whose time came) asks for the polls with
// interruptPollRequest, and they run at the next delivery.
void interruptPollAdd(InterruptPoll poll);
void interruptPollRequest();   // any thread
InterruptHandler getInterruptVector(int vector);
void setInterruptVector(int vector, InterruptHandler handler);
void setInterruptFlag(bool enabled);           // the processor's flag; delivers nothing
void interruptControllersDeliver();            // runs the handlers now due; cheap when none is
void interruptControllersReset();              // power-on state (tests); claims the ports as below
// Claims ports 20h-21h and A0h-A1h on the port bus (again, after a portReleaseAll).
void interruptControllersAttach();

namespace interrupt_detail {
// Interrupts enabled, none being delivered, and a handler on a line its controller
// lets through: only then has a delivery point anything to do.
extern bool deliveryArmed;
}  // namespace interrupt_detail
