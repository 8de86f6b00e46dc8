// MPU-401 in UART mode: data at Port, status (read) and command (write) at Port+1.
// Status bit 7 clear: a byte can be read; bit 6 clear: a byte can be written.
#include "dumputil/midi_drivers.h"
#include "dumputil/utility_settings.h"
#include "platform/machine/cpu.h"
#include <cstdio>
#include <cstring>

namespace {

constexpr int pollLimit = 30000;
constexpr uint8_t acknowledge = 0xFE;
const int16_t mpuPorts[] = {0x330, 0x332, 0x334, 0x336};

uint16_t dataPort() { return uint16_t(utilitySettings.port); }
uint16_t statusPort() { return uint16_t(utilitySettings.port + 1); }
bool canRead() { return !(portIn(statusPort()) & 0x80); }
bool canWrite() { return !(portIn(statusPort()) & 0x40); }

bool acknowledged() {
  for (int i = 0; i < pollLimit; i++)
    if (canRead() && portIn(dataPort()) == acknowledge) return true;
  return false;
}

bool resetAttempt() {
  for (int i = 0; i < pollLimit && !canWrite(); i++) {
  }
  portOut(statusPort(), 0xFF);
  return acknowledged();
}

bool mpuReset() {
  for (int attempt = 0; attempt < 3; attempt++)
    if (resetAttempt()) return true;
  return false;
}

bool mpuCommand(uint8_t command) {
  if (canRead()) portIn(dataPort());
  InterfaceWait wait = {};
  while (!canWrite())
    if (!interfaceWaitStep(wait)) return false;
  portOut(statusPort(), command);
  return acknowledged();
}

// Everything the interface holds goes into the ring, as far as the ring has room.
// Nothing else fills or empties the ring meanwhile: the handler runs alone, and
// polling has no handler.
void moveWaitingBytes() {
  uint16_t status = statusPort(), data = dataPort();
  for (uint16_t room = inputRingRoom(); room > 0 && !(portIn(status) & 0x80); room--) inputRingPut(portIn(data));
}

void mpuHandler() {
  moveWaitingBytes();
  sendEndOfInterrupt();
}

int mpuDetect() {
  utilitySettings.port = 0x330;
  if (strcmp(utilitySettings.interfaceName, "SB") != 0) utilitySettings.irq = 2;
  for (int16_t port : mpuPorts) {
    utilitySettings.port = port;
    if (mpuReset()) {
      strcpy(utilitySettings.interfaceName, "MPU");
      return 1;
    }
  }
  return 0;
}

int mpuStart() {
  if (!mpuReset()) {
    fprintf(stderr, "MPU interface not responding!\n");
    return 0;
  }
  if (!mpuCommand(0x3F)) {
    fprintf(stderr, "Cannot set UART mode!\n");
    return 0;
  }
  if (utilitySettings.irq >= 0) installIrq(mpuHandler);
  return 1;
}

void mpuStop() { mpuReset(); }

int mpuReadByte() {
  if (utilitySettings.irq < 0) moveWaitingBytes();
  return inputRingTake();
}

int mpuWriteByte(int b) {
  if (utilitySettings.irq < 0) moveWaitingBytes();
  InterfaceWait wait = {};
  while (!canWrite())
    if (!interfaceWaitStep(wait)) return 0;
  portOut(dataPort(), uint8_t(b));
  return 1;
}

}  // namespace

const MidiInterfaceDriver mpuDriver = {mpuDetect, mpuStart, mpuStop, mpuReadByte, mpuWriteByte};
