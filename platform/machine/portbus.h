// The I/O-port bus. Emulated devices claim port ranges; a port nobody claims reads
// FFh and ignores writes.
#pragma once
#include "platform/machine/interrupts.h"
#include "platform/machine/private/port_timing.h"
#include "platform/machine/ready_bytes.h"
#include <atomic>
#include <cstdint>

namespace portbus_detail {
// Counts the times input arrived by itself (see portInputArrived).
extern std::atomic<uint32_t> arrivals;
}  // namespace portbus_detail

// The answer a device leaves on the bus for one port: while it stands, reads of the
// port get it without asking the device. A device leaves it for a status read that
// a polling program repeats, only where that read changes nothing but the bus time
// it takes; it withdraws it before anything of its own changes the answer, and input
// that arrives by itself ends every standing answer.
constexpr uint32_t noPort = 0x10000;   // an answer's port while none stands

struct StandingAnswer {
  uint32_t port = noPort;
  bool busyPoll = false;   // each read takes a busy status read's bus time
  uint8_t value = 0xFF;
  uint32_t arrivals = 0;   // portbus_detail::arrivals before the device looked
  bool standing() const { return port != noPort; }
};

// The bytes a device hands out at reads of one port without being asked: its
// cable's ready bytes, the next one at each read while another stays ready behind
// it. Each read also does what the device's own would: it keeps the byte as the
// device's last data and raises the device's line. The device leaves it only while
// that is all its read would do, and withdraws it before that changes.
struct StreamingAnswer {
  uint32_t port = noPort;
  ReadyBytes* bytes = nullptr;
  uint8_t* lastData = nullptr;
  uint16_t lineBit = 0;   // the device's interrupt line, a bit per IRQ; 0: none
};

struct PortDevice {
  virtual ~PortDevice() = default;
  virtual uint8_t portRead(uint16_t port) = 0;
  virtual void portWrite(uint16_t port, uint8_t value) = 0;
  StandingAnswer standingAnswer;
  StreamingAnswer streamingAnswer;

 protected:
  // seen: portArrivalsSeen() taken before the device looked at its input.
  void leaveAnswer(uint16_t port, uint8_t value, bool busyPoll, uint32_t seen) {
    standingAnswer = {port, busyPoll, value, seen};
  }
  void withdrawAnswer() { standingAnswer.port = noPort; }
  void leaveStream(uint16_t port, ReadyBytes* bytes, uint8_t* lastData, int irq) {
    streamingAnswer = {port, bytes, lastData, uint16_t(irq >= 0 ? 1 << irq : 0)};
  }
  void withdrawStream() { streamingAnswer.port = noPort; }
};

// Any thread: input arrived by itself (a host thread stored bytes), after it was stored.
inline void portInputArrived() { portbus_detail::arrivals.fetch_add(1, std::memory_order_acq_rel); }
inline uint32_t portArrivalsSeen() { return portbus_detail::arrivals.load(std::memory_order_acquire); }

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
  if (!device) return 0xFF;
  const StandingAnswer& answer = device->standingAnswer;
  if (answer.port == port && answer.arrivals == portArrivalsSeen()) {
    if (answer.busyPoll) portBusyPollElapsed();
    return answer.value;
  }
  const StreamingAnswer& stream = device->streamingAnswer;
  uint8_t byte;
  if (stream.port == port && stream.bytes->takeWithMoreReady(byte)) {
    *stream.lastData = byte;
    interrupt_detail::lines |= stream.lineBit;
    return byte;
  }
  return device->portRead(port);
}
inline void portBusWrite(uint16_t port, uint8_t value) {
  if (PortDevice* device = portbus_detail::owners[port]) device->portWrite(port, value);
}
