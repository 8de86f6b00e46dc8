// The MIDI port of a Sound Blaster's DSP: reset at Port+6, read data at +0Ah, write
// command or data at +0Ch (bit 7 of a read: busy), read status at +0Eh (bit 7: data
// available). DSP version 1 only reads polled; version 4 (Sound Blaster 16) has an
// MPU-401, which takes over.
#include "dumputil/midi_drivers.h"
#include "dumputil/utility_settings.h"
#include "platform/machine/cpu.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int pollLimit = 30000;

struct DspState {
  uint8_t major, minor;
  bool midiReadPending;   // polled input: a 30h command waits for its byte
};

DspState dsp;

uint16_t dspPort(int offset) { return uint16_t(utilitySettings.port + offset); }
bool dataAvailable() { return portIn(dspPort(0x0E)) & 0x80; }

bool dspReset() {
  portOut(dspPort(6), 1);
  for (int i = 0; i < 16; i++) portIn(dspPort(6));
  portOut(dspPort(6), 0);
  for (int i = 0; i < 64; i++) portIn(dspPort(6));
  for (int i = 0; i < 1000; i++)
    if (dataAvailable() && portIn(dspPort(0x0A)) == 0xAA) return true;
  return false;
}

bool dspWrite(uint8_t value) {
  for (int i = 0; i < pollLimit; i++)
    if (!(portIn(dspPort(0x0C)) & 0x80)) {
      portOut(dspPort(0x0C), value);
      return true;
    }
  return false;
}

bool dspVersion() {
  dsp.major = dsp.minor = 0;
  if (!dspWrite(0xE1)) return false;
  for (int i = 0; i < pollLimit; i++) {
    if (!dataAvailable()) continue;
    uint8_t b = portIn(dspPort(0x0A));
    if (dsp.major == 0) {
      dsp.major = b;
    } else {
      dsp.minor = b;
      return true;
    }
  }
  return false;
}

// BLASTER holds e.g. "A220 I5 D1 T3": the port after the first "a" (else "A"),
// the line after the first "i" (else "I").
void readBlasterVariable() {
  const char* blaster = getenv("BLASTER");
  if (!blaster) return;
  const char* a = strchr(blaster, 'a');
  if (!a) a = strchr(blaster, 'A');
  unsigned port;
  if (a && sscanf(a + 1, "%x", &port) == 1) utilitySettings.port = int16_t(port);
  const char* i = strchr(blaster, 'i');
  if (!i) i = strchr(blaster, 'I');
  int irq;
  if (i && sscanf(i + 1, "%d", &irq) == 1) utilitySettings.irq = int16_t(irq);
}

// With the ring full the byte stays in the DSP, unacknowledged, and asks again.
void soundBlasterHandler() {
  if (!inputRingFull()) {
    portIn(dspPort(0x0E));   // acknowledges the DSP's interrupt
    inputRingPut(portIn(dspPort(0x0A)));
  }
  sendEndOfInterrupt();
}

int soundBlasterDetect() {
  utilitySettings.port = 0x220;
  utilitySettings.irq = 7;
  readBlasterVariable();
  if (!dspReset()) return 0;
  dspVersion();
  strcpy(utilitySettings.interfaceName, "SB");
  return dsp.major != 4 && dsp.major != 0;
}

int soundBlasterStart() {
  if (!dspReset()) {
    fprintf(stderr, "SoundBlaster not responding!\n");
    return 0;
  }
  if (!dspVersion()) {
    fprintf(stderr, "SoundBlaster timeout!\n");
    return 0;
  }
  if (dsp.major < 2) utilitySettings.irq = -1;
  if (dsp.major == 4) {
    // A Sound Blaster 16 does MIDI through its MPU-401, which does not sit at the
    // DSP's port: it is looked for where MPU-401s sit, keeping Irq.
    mpuDriver.detect();
    strcpy(utilitySettings.interfaceName, "MPU");
    selectedDriver = mpuDriver;
    return mpuDriver.start();
  }
  dsp.midiReadPending = false;
  if (utilitySettings.irq >= 0) {
    if (!dspWrite(0xF2) || !dspWrite(0x35)) {
      fprintf(stderr, "SoundBlaster timeout!\n");
      return 0;
    }
    installIrq(soundBlasterHandler);
  }
  return 1;
}

void soundBlasterStop() { dspReset(); }

int soundBlasterReadByte() {
  if (utilitySettings.irq >= 0) return inputRingTake();
  if (!dsp.midiReadPending) {
    if (!dspWrite(0x30)) return -1;
    dsp.midiReadPending = true;
  }
  for (int i = 0; i < pollLimit; i++)
    if (dataAvailable()) {
      dsp.midiReadPending = false;
      return portIn(dspPort(0x0A));
    }
  return -1;
}

int soundBlasterWriteByte(int b) {
  disableInterrupts();
  if (utilitySettings.irq < 0) dspWrite(0x38);
  bool sent = dspWrite(uint8_t(b));
  enableInterrupts();
  return sent;
}

}  // namespace

const MidiInterfaceDriver soundBlasterDriver = {soundBlasterDetect, soundBlasterStart, soundBlasterStop,
                                                soundBlasterReadByte, soundBlasterWriteByte};
