/*
 * Keeps the port claims in the order they were made and derives from them the owner table that bus
 * reads and writes look up. A change copies the old list, edits the live one, then clears the old
 * ranges and refills from what remains, so only claimed ports are touched.
 */
#include "platform/machine/portbus.h"
#include <cstddef>
#include <vector>

PortDevice* portbus_detail::owners[portbus_detail::portCount];
std::atomic<uint32_t> portbus_detail::arrivals{0};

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

void fillOwners(const Claim& c, PortDevice* device) {
  // The counter is wider than a port number: with last at FFFFh a 16-bit one would wrap to 0 and
  // never end.
  for (unsigned port = c.first; port <= c.last; port++) portbus_detail::owners[port] = device;
}

// The earliest claim of a port answers it: filled latest first.
void ownersFromClaims(const std::vector<Claim>& before) {
  // Clearing comes first so that ports without a remaining claim end up null. With A on 330h-331h
  // and B on 331h-332h, releasing A leaves 330h empty and gives 331h to B.
  for (const Claim& c : before) fillOwners(c, nullptr);
  const std::vector<Claim>& list = claims();
  for (std::size_t i = list.size(); i-- > 0;) fillOwners(list[i], list[i].device);
}

// Every change of the claims goes through here.
template <class Change>
void changeClaims(Change change) {
  std::vector<Claim> before = claims();
  change(claims());
  ownersFromClaims(before);
}
}  // namespace

void portClaim(uint16_t first, uint16_t lastPort, PortDevice* device) {
  changeClaims([&](std::vector<Claim>& list) { list.push_back({first, lastPort, device, 0}); });
}

PortClaim::PortClaim(uint16_t first, uint16_t lastPort, PortDevice* device) : id_(++lastId) {
  changeClaims([&](std::vector<Claim>& list) { list.push_back({first, lastPort, device, id_}); });
}

PortClaim::~PortClaim() {
  changeClaims([&](std::vector<Claim>& list) {
    for (std::size_t i = 0; i < list.size(); i++)
      if (list[i].id == id_) {
        list.erase(list.begin() + long(i));
        return;
      }
  });
}

void PortClaim::retarget(PortDevice* device) {
  changeClaims([&](std::vector<Claim>& list) {
    for (Claim& c : list)
      if (c.id == id_) c.device = device;
  });
}

void portReleaseAll() {
  // A PortClaim destroyed or retargeted later finds no entry with its id and changes nothing.
  changeClaims([](std::vector<Claim>& list) { list.clear(); });
}
