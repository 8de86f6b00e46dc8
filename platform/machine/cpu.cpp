#include "platform/machine/cpu.h"
#include <vector>

namespace {
std::vector<DeliveryCheck>& checks() {
  static auto* list = new std::vector<DeliveryCheck>;
  return *list;
}
}  // namespace

void deliveryCheckAdd(DeliveryCheck check) {
  for (DeliveryCheck known : checks())
    if (known == check) return;
  checks().push_back(check);
}

void deliverPendingInterrupts() {
  for (DeliveryCheck check : checks()) check();
  interruptControllersDeliver();
}

uint8_t portIn(uint16_t port) {
  deliverPendingInterrupts();
  return portBusRead(port);
}

void portOut(uint16_t port, uint8_t value) {
  deliverPendingInterrupts();
  portBusWrite(port, value);
}

void disableInterrupts() { setInterruptFlag(false); }

void enableInterrupts() {
  setInterruptFlag(true);
  deliverPendingInterrupts();
}
