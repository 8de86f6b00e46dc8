// The two 8259 interrupt controllers in their PC configuration (fixed priority,
// fully nested, the second controller cascaded on line 2 of the first), the vector
// table and the processor's interrupt flag. Handlers run only here, on the main
// thread, from interruptControllersDeliver. The controllers know no device: the
// cards register a poll that brings their lines up to date.
#include "platform/machine/interrupts.h"
#include "platform/machine/portbus.h"

#include <atomic>
#include <memory>
#include <vector>

uint8_t interrupt_detail::deliveryBlocked = interrupt_detail::blockedNoHandler;
uint16_t interrupt_detail::lines = 0;
uint16_t interrupt_detail::hooked = 0;
// Set by devices whose lines may have changed by themselves (input stored by a host
// thread); the polls run at the next delivery that finds it set.
std::atomic<bool> interrupt_detail::pollRequested{true};
uint16_t interrupt_detail::leftRaised = 0;

namespace {

struct Controller {
  uint8_t mask;
  uint8_t inService;
  bool readInService;   // OCW3: reads of the command port give ISR instead of IRR
};

struct InterruptState {
  Controller master{0xB8, 0, false};
  Controller slave{0x9D, 0, false};
  InterruptHandler vectors[256] = {};
};

InterruptState state;
using interrupt_detail::hooked;
using interrupt_detail::pollRequested;

// A line still raised after its handler returned is taken again at a later delivery
// point, not at once: after the return the program runs on before the processor takes
// the next interrupt. So a handler that leaves its input waiting (the program's buffer
// being full) costs one run per port access, clock read or key check, not a run of
// handlers (interrupts.h).
constexpr uint16_t masterPorts = 0x20;   // command, then mask
constexpr uint16_t slavePorts = 0xA0;

// Outlive every card: a card may be destroyed at program end after this file's statics.
std::vector<InterruptPoll>& polls() {
  static auto* list = new std::vector<InterruptPoll>;
  return *list;
}

int vectorOf(int irq) { return irq < 8 ? 0x08 + irq : 0x70 + irq - 8; }

int irqOfVector(int vector) {
  if (vector >= 0x08 && vector < 0x10) return vector - 0x08;
  if (vector >= 0x70 && vector < 0x78) return vector - 0x70 + 8;
  return -1;
}

// Lines that ask for service: raised, not masked, and with a handler behind them
// (an unhooked line is answered by the system's default).
uint8_t slaveRequests() {
  return uint8_t((interrupt_detail::lines >> 8) & (hooked >> 8) & ~state.slave.mask);
}

// The highest-priority request (the lowest line) that no line of equal or higher
// priority in service blocks; -1 when there is none.
int highestUnblocked(uint8_t requests, uint8_t inService) {
  unsigned either = unsigned(requests | inService);
  if (either == 0) return -1;
  int line = __builtin_ctz(either);
  return (inService >> line & 1) ? -1 : line;
}

int slaveCandidate() { return highestUnblocked(slaveRequests(), state.slave.inService); }

uint8_t masterRequests() {
  uint8_t r = uint8_t(interrupt_detail::lines & hooked);
  // The cascade asks when the second controller has a line to deliver.
  if (slaveCandidate() >= 0) r |= 1 << 2;
  return uint8_t(r & ~state.master.mask);
}

// After a vector or a mask changed; the devices are asked again, since a line
// nobody delivered may have gone stale.
void handlersChanged() {
  bool handlerArmed = (hooked & ~state.master.mask & 0xFF) || ((hooked >> 8) & ~state.slave.mask & 0xFF);
  interruptDeliveryBlock(interrupt_detail::blockedNoHandler, !handlerArmed);
  interruptPollRequest();
}

// The highest-priority line in service leaves it.
void endOfInterrupt(Controller& c) { c.inService &= uint8_t(c.inService - 1); }

// Runs one handler unless its line is among those already taken at this delivery
// point (a bit per IRQ); false when nothing was delivered.
bool deliverOne(uint16_t& taken) {
  uint16_t raised = interrupt_detail::lines & hooked;
  // Only a raised, hooked line not yet taken here can be delivered: after a handler
  // that left its line up this is the usual answer, and the cheapest.
  if ((raised & ~taken) == 0) return false;
  int line, irq;
  if ((raised >> 8) == 0) {   // nothing asks through the cascade: the first controller alone
    line = irq = highestUnblocked(uint8_t(raised & ~state.master.mask), state.master.inService);
    if (line < 0) return false;
  } else {
    line = irq = highestUnblocked(masterRequests(), state.master.inService);
    if (line < 0) return false;
    if (line == 2) {
      int s = slaveCandidate();
      bool direct = raised >> 2 & 1;
      if (s >= 0 && !direct) irq = 8 + s;
    }
  }
  if (taken >> irq & 1) return false;
  taken |= uint16_t(1 << irq);
  if (irq != line) state.slave.inService |= uint8_t(1 << (irq - 8));
  state.master.inService |= uint8_t(1 << line);
  InterruptHandler handler = state.vectors[vectorOf(irq)];
  // Left raised unless the line falls meanwhile (interruptLineSet clears the bit).
  interrupt_detail::leftRaised |= uint16_t(1 << irq);
  setInterruptFlag(false);   // as on entry to an interrupt
  handler();
  setInterruptFlag(true);    // as on return from it
  interrupt_detail::leftRaised &= interrupt_detail::lines;
  return true;
}

class ControllerPorts : public PortDevice {
 public:
  uint8_t portRead(uint16_t port) override {
    Controller& c = (port & 0x80) ? state.slave : state.master;
    if (port & 1) return c.mask;
    if (c.readInService) return c.inService;
    return (port & 0x80) ? uint8_t(interrupt_detail::lines >> 8) : uint8_t(interrupt_detail::lines);
  }
  void portWrite(uint16_t port, uint8_t value) override {
    Controller& c = (port & 0x80) ? state.slave : state.master;
    if (port & 1) {
      c.mask = value;
      handlersChanged();
    } else if (value == 0x20) {
      endOfInterrupt(c);
    } else if ((value & 0xF8) == 0x60) {
      c.inService &= uint8_t(~(1 << (value & 7)));
    } else if (value == 0x0A || value == 0x0B) {
      c.readInService = value == 0x0B;
    }
    // As after the processor's OUT: what the new mask or the end of interrupt
    // lets through comes at once.
    interruptControllersDeliver();
  }
};

ControllerPorts controllerPorts;

}  // namespace

InterruptHandler getInterruptVector(int vector) { return state.vectors[vector & 255]; }
void setInterruptVector(int vector, InterruptHandler handler) {
  state.vectors[vector & 255] = handler;
  int irq = irqOfVector(vector & 255);
  if (irq >= 0) {
    if (handler)
      hooked |= uint16_t(1 << irq);
    else
      hooked &= uint16_t(~(1 << irq));
  }
  handlersChanged();
}

void interruptPollAdd(InterruptPoll poll) {
  for (InterruptPoll known : polls())
    if (known == poll) return;
  polls().push_back(poll);
  interruptPollRequest();
}

void interruptPollRequest() { pollRequested.store(true, std::memory_order_release); }

namespace {
// notYet: lines not taken at this point (they count as taken already).
void deliverDue(uint16_t notYet) {
  if (!interruptDeliveryArmed()) return;
  interruptDeliveryBlock(interrupt_detail::blockedByDelivering, true);
  // Devices bring their lines up to date with what arrived meanwhile; a handler's
  // own port accesses keep its card's line up to date after that.
  if (pollRequested.load(std::memory_order_relaxed) && pollRequested.exchange(false, std::memory_order_acq_rel))
    for (InterruptPoll poll : polls()) poll();
  uint16_t taken = notYet;
  while (deliverOne(taken)) {
  }
  interruptDeliveryBlock(interrupt_detail::blockedByDelivering, false);
}
}  // namespace

void interruptControllersDeliver() {
  if (!interruptDeliveryArmed()) return;
  interrupt_detail::leftRaised = 0;   // taken again here, and left raised again if so
  deliverDue(0);
}

void interruptControllersDeliverOnEnable() { deliverDue(interrupt_detail::leftRaised); }

void interruptControllersReset() {
  state = InterruptState();
  interrupt_detail::lines = 0;
  interrupt_detail::leftRaised = 0;
  hooked = 0;
  interrupt_detail::deliveryBlocked = 0;
  handlersChanged();
  interruptControllersAttach();
}

void interruptControllersAttach() {
  // Never released: the controllers answer until the very end, exit handlers included.
  static auto* claims = new std::unique_ptr<PortClaim>[2];
  claims[0].reset();
  claims[1].reset();
  claims[0].reset(new PortClaim(masterPorts, masterPorts + 1, &controllerPorts));
  claims[1].reset(new PortClaim(slavePorts, slavePorts + 1, &controllerPorts));
}
