// The processor as the program sees it: port instructions, the interrupt flag and
// the delivery point. Every port access, clock read and key check of a program is
// a delivery point: first the checks registered here run (a termination request),
// then the interrupt controllers deliver what is due.
#pragma once
#include "platform/machine/interrupts.h"
#include "platform/machine/portbus.h"
#include <csignal>
#include <cstdint>

namespace cpu_detail {
extern volatile sig_atomic_t checkRequested;
[[gnu::cold, gnu::noinline]] void runDeliveryChecks();   // rare: kept out of the polling loops
}  // namespace cpu_detail

// A delivery point; a few flag reads when nothing is pending.
inline void deliverPendingInterrupts() {
  if (cpu_detail::checkRequested) cpu_detail::runDeliveryChecks();
  if (interruptDeliveryDue()) interruptControllersDeliver();
}

inline uint8_t portIn(uint16_t port) {
  deliverPendingInterrupts();
  return portBusRead(port);
}

inline void portOut(uint16_t port, uint8_t value) {
  deliverPendingInterrupts();
  portBusWrite(port, value);
}

inline void disableInterrupts() { setInterruptFlag(false); }
// Delivers what is pending, except the lines that handlers left raised (see
// interrupts.h): they wait for the next port access, clock read or key check, as
// the checks do.
inline void enableInterrupts() {
  setInterruptFlag(true);
  if (interruptDeliveryDueOnEnable()) interruptControllersDeliverOnEnable();
}

using DeliveryCheck = void (*)();
// Runs at the next delivery point after a request, before the interrupts; the same
// check is added once only.
void deliveryCheckAdd(DeliveryCheck check);
void deliveryCheckRequest();   // async-signal-safe: the checks run at the next point
