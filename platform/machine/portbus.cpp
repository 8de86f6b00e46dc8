#include "platform/machine/portbus.h"
#include <cstddef>
#include <vector>

namespace {
struct Claim {
  uint16_t first, last;
  PortDevice* device;
  unsigned id;   // 0: until portReleaseAll
};
// Never destroyed: claims of static objects are released while the program ends.
std::vector<Claim>& claims() {
  static auto* list = new std::vector<Claim>;
  return *list;
}
unsigned lastId = 0;
PortDevice* owner(uint16_t port) {
  for (const Claim& c : claims())
    if (port >= c.first && port <= c.last) return c.device;
  return nullptr;
}
}  // namespace

void portClaim(uint16_t first, uint16_t last, PortDevice* device) { claims().push_back({first, last, device, 0}); }

PortClaim::PortClaim(uint16_t first, uint16_t last, PortDevice* device) : id_(++lastId) {
  claims().push_back({first, last, device, id_});
}

PortClaim::~PortClaim() {
  std::vector<Claim>& list = claims();
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].id == id_) {
      list.erase(list.begin() + long(i));
      return;
    }
}
void portReleaseAll() { claims().clear(); }

uint8_t portBusRead(uint16_t port) {
  PortDevice* d = owner(port);
  return d ? d->portRead(port) : 0xFF;
}

void portBusWrite(uint16_t port, uint8_t value) {
  if (PortDevice* d = owner(port)) d->portWrite(port, value);
}
