#include "dumputil/midi_drivers.h"
#include "dumputil/utility_settings.h"
#include "platform/machine/cpu.h"
#include <cstdlib>

namespace {

struct SavedInterruptState {
  bool hooked;
  int vector;
  uint16_t maskPort;
  InterruptHandler previousHandler;
  uint8_t previousMask;
};

SavedInterruptState saved;
bool restoreAtExitRegistered = false;

}  // namespace

void installIrq(InterruptHandler handler) {
  // Registered before anything changes: a termination signal acted on at the
  // first delivery point after the hook must still find the restore.
  if (!restoreAtExitRegistered) {
    restoreAtExitRegistered = true;
    std::atexit(restoreIrq);
  }
  int irq = utilitySettings.irq;
  int bit;
  disableInterrupts();
  if (irq < 8) {
    saved.vector = 8 + irq;
    saved.maskPort = 0x21;
    bit = irq;
  } else {
    saved.vector = 0x68 + irq;
    saved.maskPort = 0xA1;
    bit = irq - 8;
  }
  saved.previousHandler = getInterruptVector(saved.vector);
  saved.previousMask = portIn(saved.maskPort);
  saved.hooked = true;   // from here on an exit puts both back
  setInterruptVector(saved.vector, handler);
  portOut(saved.maskPort, uint8_t(saved.previousMask & ~(1 << bit)));
  enableInterrupts();
}

void restoreIrq() {
  if (!saved.hooked) return;
  disableInterrupts();
  portOut(saved.maskPort, saved.previousMask);
  setInterruptVector(saved.vector, saved.previousHandler);
  saved.hooked = false;
  enableInterrupts();
}

void sendEndOfInterrupt() {
  if (utilitySettings.irq >= 8) portOut(0xA0, 0x20);
  portOut(0x20, 0x20);
}
