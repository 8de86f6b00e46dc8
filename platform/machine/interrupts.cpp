// The two 8259 interrupt controllers in their PC configuration (fixed priority,
// fully nested, the second controller cascaded on line 2 of the first), the vector
// table and the processor's interrupt flag. Handlers run only here, on the main
// thread, from interruptControllersDeliver. The controllers know no device: the
// cards register a poll that brings their lines up to date.
#include "platform/machine/interrupts.h"
#include "platform/machine/portbus.h"

#include <memory>
#include <vector>

namespace {

struct Controller {
  uint8_t mask;
  uint8_t inService;
  bool readInService;   // OCW3: reads of the command port give ISR instead of IRR
};

struct InterruptState {
  Controller master{0xB8, 0, false};
  Controller slave{0x9D, 0, false};
  uint16_t lines = 0;           // raised request lines, bit per IRQ
  bool enabled = true;          // the processor's interrupt flag
  bool delivering = false;
  InterruptHandler vectors[256] = {};
  int armed = -1;               // anyHandlerArmed as last worked out; -1: work it out again
};

InterruptState state;

// A line still raised after its handler returned is taken again at the next delivery
// point, not at once: after the return the program runs on before the processor takes
// the next interrupt. So a handler that leaves its input waiting (the program's buffer
// being full) costs one run per delivery point, not a run of handlers.
constexpr uint16_t masterPorts = 0x20;   // command, then mask
constexpr uint16_t slavePorts = 0xA0;

// Outlive every card: a card may be destroyed at program end after this file's statics.
std::vector<InterruptPoll>& polls() {
  static auto* list = new std::vector<InterruptPoll>;
  return *list;
}

int vectorOf(int irq) { return irq < 8 ? 0x08 + irq : 0x70 + irq - 8; }

// Lines of one controller that ask for service: raised, not masked, and with a
// handler behind them (an unhooked line is answered by the system's default).
uint8_t slaveRequests() {
  uint8_t r = 0;
  if ((state.lines >> 8) == 0) return 0;
  for (int i = 0; i < 8; i++)
    if ((state.lines >> (8 + i) & 1) && !(state.slave.mask >> i & 1) && state.vectors[vectorOf(8 + i)]) r |= 1 << i;
  return r;
}

// The highest-priority request that no line of equal or higher priority in service
// blocks; -1 when there is none.
int highestUnblocked(uint8_t requests, uint8_t inService) {
  for (int i = 0; i < 8; i++) {
    if (inService >> i & 1) return -1;
    if (requests >> i & 1) return i;
  }
  return -1;
}

int slaveCandidate() { return highestUnblocked(slaveRequests(), state.slave.inService); }

uint8_t masterRequests() {
  uint8_t r = 0;
  for (int i = 0; i < 8; i++) {
    bool raised = state.lines >> i & 1;
    bool hooked = state.vectors[vectorOf(i)] != nullptr;
    if (i == 2) {
      // The cascade asks when the second controller has a line to deliver.
      if (!(raised && hooked) && slaveCandidate() < 0) continue;
    } else if (!(raised && hooked)) {
      continue;
    }
    if (!(state.master.mask >> i & 1)) r |= 1 << i;
  }
  return r;
}

// Worked out again only after a vector or a mask changed: every port access of a
// polling program asks.
bool anyHandlerArmed() {
  if (state.armed >= 0) return state.armed == 1;
  state.armed = 0;
  for (int irq = 0; irq < 16; irq++) {
    if (!state.vectors[vectorOf(irq)]) continue;
    if (irq < 8 ? !(state.master.mask >> irq & 1) : !(state.slave.mask >> (irq - 8) & 1)) state.armed = 1;
  }
  return state.armed == 1;
}

void endOfInterrupt(Controller& c) {
  for (int i = 0; i < 8; i++)
    if (c.inService >> i & 1) {
      c.inService &= uint8_t(~(1 << i));
      return;
    }
}

// Runs one handler unless its line is among those already taken at this delivery
// point (a bit per IRQ); false when nothing was delivered.
bool deliverOne(uint16_t& taken) {
  int line = highestUnblocked(masterRequests(), state.master.inService);
  if (line < 0) return false;
  int vector = vectorOf(line);
  int irq = line;
  if (line == 2) {
    int s = slaveCandidate();
    bool direct = (state.lines >> 2 & 1) && state.vectors[vectorOf(2)];
    if (s >= 0 && !direct) irq = 8 + s;
  }
  if (taken >> irq & 1) return false;
  taken |= uint16_t(1 << irq);
  if (irq != line) {
    state.slave.inService |= uint8_t(1 << (irq - 8));
    vector = vectorOf(irq);
  }
  state.master.inService |= uint8_t(1 << line);
  InterruptHandler handler = state.vectors[vector];
  state.enabled = false;   // as on entry to an interrupt
  handler();
  state.enabled = true;    // as on return from it
  return true;
}

class ControllerPorts : public PortDevice {
 public:
  uint8_t portRead(uint16_t port) override {
    Controller& c = (port & 0x80) ? state.slave : state.master;
    if (port & 1) return c.mask;
    if (c.readInService) return c.inService;
    return (port & 0x80) ? uint8_t(state.lines >> 8) : uint8_t(state.lines);
  }
  void portWrite(uint16_t port, uint8_t value) override {
    Controller& c = (port & 0x80) ? state.slave : state.master;
    if (port & 1) {
      c.mask = value;
      state.armed = -1;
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

void interruptLineSet(int irq, bool raised) {
  if (irq < 0 || irq > 15) return;
  if (raised)
    state.lines |= uint16_t(1 << irq);
  else
    state.lines &= uint16_t(~(1 << irq));
}

InterruptHandler getInterruptVector(int vector) { return state.vectors[vector & 255]; }
void setInterruptVector(int vector, InterruptHandler handler) {
  state.vectors[vector & 255] = handler;
  state.armed = -1;
}

void interruptPollAdd(InterruptPoll poll) {
  for (InterruptPoll known : polls())
    if (known == poll) return;
  polls().push_back(poll);
}

void setInterruptFlag(bool enabled) { state.enabled = enabled; }

void interruptControllersDeliver() {
  if (!state.enabled || state.delivering || !anyHandlerArmed()) return;
  state.delivering = true;
  // Devices bring their lines up to date with what arrived meanwhile; a handler's
  // own port accesses keep its card's line up to date after that.
  for (InterruptPoll poll : polls()) poll();
  uint16_t taken = 0;
  while (deliverOne(taken)) {
  }
  state.delivering = false;
}

void interruptControllersReset() {
  state = InterruptState();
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
