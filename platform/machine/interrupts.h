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
#include <atomic>
#include <cstdint>

using InterruptHandler = void (*)();
using InterruptPoll = void (*)();

// A device kind's poll, run before a delivery so that the lines show what arrived
// meanwhile. Registering the same poll again changes nothing. A device's port
// accesses keep its line up to date; what changes a line without them (input that a
// host thread stored, a scripted arrival whose time came) asks for the polls with
// interruptPollRequest, and they run at the next delivery.
void interruptPollAdd(InterruptPoll poll);
void interruptPollRequest();   // any thread
InterruptHandler getInterruptVector(int vector);
void setInterruptVector(int vector, InterruptHandler handler);
void interruptControllersDeliver();            // runs the handlers now due; cheap when none is
void interruptControllersDeliverOnEnable();    // the same where interrupts were just enabled
void interruptControllersReset();              // power-on state (tests); claims the ports as below
// Claims ports 20h-21h and A0h-A1h on the port bus (again, after a portReleaseAll).
void interruptControllersAttach();

namespace interrupt_detail {
// What keeps a delivery point from having anything to do, a bit each: the
// processor's interrupt flag clear, a delivery under way, no hooked line that its
// controller lets through. Every port access of a polling program asks.
enum : uint8_t { blockedByFlag = 1, blockedByDelivering = 2, blockedNoHandler = 4 };
extern uint8_t deliveryBlocked;
extern uint16_t lines;    // raised request lines, bit per IRQ
extern uint16_t hooked;   // lines whose vector holds a handler, bit per IRQ
extern std::atomic<bool> pollRequested;   // the devices' polls run at the next delivery
extern uint16_t leftRaised;   // lines raised all through their handler and since, bit per IRQ
}  // namespace interrupt_detail

inline bool interruptDeliveryArmed() { return interrupt_detail::deliveryBlocked == 0; }
// Whether a delivery point has anything to do: nothing blocks it, and a hooked line
// is raised or the devices asked to be polled. A program that reads a dump byte by
// byte, its handler having emptied the card, asks at every byte.
inline bool interruptDeliveryDue(uint16_t notYet = 0) {
  return interruptDeliveryArmed() && ((interrupt_detail::lines & interrupt_detail::hooked & ~notYet) != 0 ||
                                      interrupt_detail::pollRequested.load(std::memory_order_relaxed));
}
// Where the program enables interrupts, the lines its handlers left raised wait.
inline bool interruptDeliveryDueOnEnable() { return interruptDeliveryDue(interrupt_detail::leftRaised); }
inline void interruptDeliveryBlock(uint8_t reason, bool blocked) {
  if (blocked)
    interrupt_detail::deliveryBlocked |= reason;
  else
    interrupt_detail::deliveryBlocked &= uint8_t(~reason);
}

// The processor's flag; delivers nothing.
inline void setInterruptFlag(bool enabled) { interruptDeliveryBlock(interrupt_detail::blockedByFlag, !enabled); }

// Devices: the level of IRQ 0..15.
inline void interruptLineSet(int irq, bool raised) {
  if (irq < 0 || irq > 15) return;
  if (raised) {
    interrupt_detail::lines |= uint16_t(1 << irq);
  } else {
    interrupt_detail::lines &= uint16_t(~(1 << irq));
    interrupt_detail::leftRaised &= uint16_t(~(1 << irq));
  }
}
