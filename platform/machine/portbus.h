// The I/O-port bus. Emulated devices claim port ranges; a port nobody claims reads
// FFh and ignores writes.
#pragma once
#include <cstdint>

struct PortDevice {
  virtual ~PortDevice() = default;
  virtual uint8_t portRead(uint16_t port) = 0;
  virtual void portWrite(uint16_t port, uint8_t value) = 0;
};

void portClaim(uint16_t first, uint16_t last, PortDevice* device);
void portReleaseAll();
uint8_t portBusRead(uint16_t port);   // no delivery point: the processor's are in cpu.h
void portBusWrite(uint16_t port, uint8_t value);
