#include "platform/machine/portbus.h"
#include <vector>

namespace {
struct Claim {
  uint16_t first, last;
  PortDevice* device;
};
std::vector<Claim>& claims() {
  static std::vector<Claim> list;
  return list;
}
PortDevice* owner(uint16_t port) {
  for (const Claim& c : claims())
    if (port >= c.first && port <= c.last) return c.device;
  return nullptr;
}
}  // namespace

void portClaim(uint16_t first, uint16_t last, PortDevice* device) { claims().push_back({first, last, device}); }
void portReleaseAll() { claims().clear(); }

uint8_t portBusRead(uint16_t port) {
  PortDevice* d = owner(port);
  return d ? d->portRead(port) : 0xFF;
}

void portBusWrite(uint16_t port, uint8_t value) {
  if (PortDevice* d = owner(port)) d->portWrite(port, value);
}
