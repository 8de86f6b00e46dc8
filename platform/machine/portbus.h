// The I/O-port bus. Emulated devices claim port ranges; a port nobody claims reads
// FFh and ignores writes.
#pragma once
#include <cstdint>

struct PortDevice {
  virtual ~PortDevice() = default;
  virtual uint8_t portRead(uint16_t port) = 0;
  virtual void portWrite(uint16_t port, uint8_t value) = 0;
};

// A device's hold on a port range, for as long as the object lives.
class PortClaim {
 public:
  PortClaim(uint16_t first, uint16_t last, PortDevice* device);
  ~PortClaim();
  PortClaim(const PortClaim&) = delete;
  PortClaim& operator=(const PortClaim&) = delete;
  // The range answered by another device from now on; nullptr: by nobody (FFh).
  void retarget(PortDevice* device);

 private:
  unsigned id_;
};

// Claims that last until portReleaseAll (test rigs that wire devices by hand).
void portClaim(uint16_t first, uint16_t last, PortDevice* device);
void portReleaseAll();   // forgets every claim, also those of living PortClaim objects

namespace portbus_detail {
constexpr unsigned portCount = 0x10000;
// The device answering each port (the earliest claim of it), worked out again
// whenever the claims change: a polling program's port access is one look-up.
extern PortDevice* owners[portCount];
}  // namespace portbus_detail

// No delivery point: the processor's are in cpu.h.
inline uint8_t portBusRead(uint16_t port) {
  PortDevice* device = portbus_detail::owners[port];
  return device ? device->portRead(port) : 0xFF;
}
inline void portBusWrite(uint16_t port, uint8_t value) {
  if (PortDevice* device = portbus_detail::owners[port]) device->portWrite(port, value);
}
