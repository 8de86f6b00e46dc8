#include "platform/machine/cpu.h"

#include <signal.h>
#include <cstdio>
#include <cstdlib>

namespace {
// A plain table: a polling program passes a delivery point at every port access.
constexpr int maxChecks = 4;
DeliveryCheck checks[maxChecks];
int checkCount = 0;
}  // namespace

volatile sig_atomic_t cpu_detail::checkRequested = 0;

void deliveryCheckRequest() { cpu_detail::checkRequested = 1; }

void deliveryCheckAdd(DeliveryCheck check) {
  for (int i = 0; i < checkCount; i++)
    if (checks[i] == check) return;
  if (checkCount == maxChecks) {
    std::fprintf(stderr, "deliveryCheckAdd: more than %d checks\n", maxChecks);
    std::abort();
  }
  checks[checkCount++] = check;
}

void cpu_detail::runDeliveryChecks() {
  cpu_detail::checkRequested = 0;
  for (int i = 0; i < checkCount; i++) checks[i]();
}

