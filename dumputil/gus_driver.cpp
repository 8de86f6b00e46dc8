// The MIDI port of a Gravis UltraSound: MIDI control (write) and status (read; bit
// 0 a byte received, bit 1 transmitter empty) at Port+100h, data at +101h; the
// on-board memory through register select +103h, register data +104h/+105h and
// memory data +107h, which the probe tests.
#include "dumputil/midi_drivers.h"
#include "dumputil/utility_settings.h"
#include "platform/machine/cpu.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint16_t gusPort(int offset) { return uint16_t(utilitySettings.port + offset); }
bool byteReceived() { return portIn(gusPort(0x100)) & 1; }
bool transmitterEmpty() { return portIn(gusPort(0x100)) & 2; }

void selectRegister(uint8_t reg) { portOut(gusPort(0x103), reg); }

void memoryAddressZero() {
  selectRegister(0x43);
  portOut(gusPort(0x104), 0);
  portOut(gusPort(0x105), 0);
  selectRegister(0x44);
  portOut(gusPort(0x105), 0);
}

bool probe() {
  disableInterrupts();
  memoryAddressZero();
  uint8_t kept = portIn(gusPort(0x107));
  memoryAddressZero();
  portOut(gusPort(0x107), 0xAA);
  memoryAddressZero();
  uint8_t readBack = portIn(gusPort(0x107));
  memoryAddressZero();
  portOut(gusPort(0x107), kept);
  enableInterrupts();
  if (readBack != 0xAA) return false;
  portOut(gusPort(0x100), 3);   // MIDI reset
  for (int i = 0; i < 8; i++) portIn(gusPort(0x107));
  portOut(gusPort(0x100), 0);
  for (int i = 0; i < 8; i++) portIn(gusPort(0x107));
  selectRegister(0x8F);
  portIn(gusPort(0x105));
  return true;
}

void moveReceivedBytes() {
  while (!inputRingFull() && byteReceived()) inputRingPut(portIn(gusPort(0x101)));
}

void ultraSoundHandler() {
  moveReceivedBytes();
  sendEndOfInterrupt();
}

// ULTRASND holds "port,dma1,dma2,irq1,irq2", e.g. "240,1,1,11,7"; the MIDI uses
// the port and the second line.
int ultraSoundDetect() {
  utilitySettings.port = 0x220;
  utilitySettings.irq = 5;
  if (const char* ultrasnd = getenv("ULTRASND")) {
    unsigned port = 0x220;
    int irq = 5;
    sscanf(ultrasnd, "%x,%*d,%*d,%*d,%d", &port, &irq);
    utilitySettings.port = int16_t(port);
    utilitySettings.irq = int16_t(irq);
  }
  if (!probe()) return 0;
  strcpy(utilitySettings.interfaceName, "GUS");
  return 1;
}

int ultraSoundStart() {
  if (!probe()) {
    fprintf(stderr, "Gravis UltraSound not responding!\n");
    return 0;
  }
  if (utilitySettings.irq >= 0) {
    installIrq(ultraSoundHandler);
    portOut(gusPort(0x100), 0x80);   // receive interrupt on
  }
  return 1;
}

void ultraSoundStop() { portOut(gusPort(0x100), 3); }

int ultraSoundReadByte() {
  if (utilitySettings.irq < 0) moveReceivedBytes();
  return inputRingTake();
}

int ultraSoundWriteByte(int b) {
  InterfaceWait wait = {};
  while (!transmitterEmpty())
    if (!interfaceWaitStep(wait)) return 0;
  portOut(gusPort(0x101), uint8_t(b));
  return 1;
}

}  // namespace

const MidiInterfaceDriver ultraSoundDriver = {ultraSoundDetect, ultraSoundStart, ultraSoundStop,
                                              ultraSoundReadByte, ultraSoundWriteByte};
