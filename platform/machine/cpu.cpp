#include "platform/machine/cpu.h"

#include <signal.h>
#include <cstdio>
#include <cstdlib>

namespace {
// A plain table: a polling program passes a delivery point at every port access.
constexpr int maxChecks = 4;
DeliveryCheck checks[maxChecks];
int checkCount = 0;
volatile sig_atomic_t checkRequested = 0;
}  // namespace

void deliveryCheckRequest() { checkRequested = 1; }

void deliveryCheckAdd(DeliveryCheck check) {
  for (int i = 0; i < checkCount; i++)
    if (checks[i] == check) return;
  if (checkCount == maxChecks) {
    std::fprintf(stderr, "deliveryCheckAdd: more than %d checks\n", maxChecks);
    std::abort();
  }
  checks[checkCount++] = check;
}

void deliverPendingInterrupts() {
  if (checkRequested) {
    checkRequested = 0;
    for (int i = 0; i < checkCount; i++) checks[i]();
  }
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
