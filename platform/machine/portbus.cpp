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
// The port asked last and its owner: a polling program asks for the same port
// again and again. Forgotten whenever the claims change.
struct LastOwner {
  bool known = false;
  uint16_t port = 0;
  PortDevice* device = nullptr;
};
LastOwner last;

PortDevice* owner(uint16_t port) {
  if (last.known && last.port == port) return last.device;
  PortDevice* device = nullptr;
  for (const Claim& c : claims())
    if (port >= c.first && port <= c.last) {
      device = c.device;
      break;
    }
  last = {true, port, device};
  return device;
}
}  // namespace

void portClaim(uint16_t first, uint16_t lastPort, PortDevice* device) {
  last.known = false;
  claims().push_back({first, lastPort, device, 0});
}

PortClaim::PortClaim(uint16_t first, uint16_t lastPort, PortDevice* device) : id_(++lastId) {
  last.known = false;
  claims().push_back({first, lastPort, device, id_});
}

PortClaim::~PortClaim() {
  last.known = false;
  std::vector<Claim>& list = claims();
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].id == id_) {
      list.erase(list.begin() + long(i));
      return;
    }
}
void portReleaseAll() {
  last.known = false;
  claims().clear();
}

uint8_t portBusRead(uint16_t port) {
  PortDevice* d = owner(port);
  return d ? d->portRead(port) : 0xFF;
}

void portBusWrite(uint16_t port, uint8_t value) {
  if (PortDevice* d = owner(port)) d->portWrite(port, value);
}
