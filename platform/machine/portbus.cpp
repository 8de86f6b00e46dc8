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
// The owners of the ports asked lately, by the port's low bits: a polling program
// asks for the same few ports (a card's status and data) again and again.
// Forgotten whenever the claims change.
constexpr unsigned cacheSize = 16;
struct CachedOwner {
  bool known = false;
  uint16_t port = 0;
  PortDevice* device = nullptr;
};
CachedOwner cache[cacheSize];

void forgetOwners() {
  for (CachedOwner& entry : cache) entry.known = false;
}

PortDevice* owner(uint16_t port) {
  CachedOwner& entry = cache[port % cacheSize];
  if (entry.known && entry.port == port) return entry.device;
  PortDevice* device = nullptr;
  for (const Claim& c : claims())
    if (port >= c.first && port <= c.last) {
      device = c.device;
      break;
    }
  entry = {true, port, device};
  return device;
}
}  // namespace

void portClaim(uint16_t first, uint16_t lastPort, PortDevice* device) {
  forgetOwners();
  claims().push_back({first, lastPort, device, 0});
}

PortClaim::PortClaim(uint16_t first, uint16_t lastPort, PortDevice* device) : id_(++lastId) {
  forgetOwners();
  claims().push_back({first, lastPort, device, id_});
}

PortClaim::~PortClaim() {
  forgetOwners();
  std::vector<Claim>& list = claims();
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].id == id_) {
      list.erase(list.begin() + long(i));
      return;
    }
}
void PortClaim::retarget(PortDevice* device) {
  forgetOwners();
  for (Claim& c : claims())
    if (c.id == id_) c.device = device;
}

void portReleaseAll() {
  forgetOwners();
  claims().clear();
}

uint8_t portBusRead(uint16_t port) {
  PortDevice* d = owner(port);
  return d ? d->portRead(port) : 0xFF;
}

void portBusWrite(uint16_t port, uint8_t value) {
  if (PortDevice* d = owner(port)) d->portWrite(port, value);
}
