// A bench for the utility's tests: one emulated interface card of a chosen kind on
// the port bus, its MIDI cable a scripted link whose bytes arrive at set times of
// the virtual clock, and the utility's settings at their defaults.
#pragma once
#include "dumputil/midi_drivers.h"
#include "dumputil/utility_settings.h"
#include "platform/runtime/service.h"
#include "platform/host/console.h"
#include "platform/machine/gus_card.h"
#include "platform/machine/cpu.h"
#include "platform/machine/midi_link.h"
#include "platform/machine/mpu401_card.h"
#include "platform/machine/sb_card.h"
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct ScriptLink : MidiLink {
  struct Arrival {
    uint64_t atMs;
    uint8_t byte;
  };
  std::deque<Arrival> arrivals;
  Bytes sent;
  std::vector<uint64_t> sentAtMs;
  std::function<void(size_t)> onTransmit;   // called with the count sent so far
  std::function<void(size_t)> onReceive;    // called with the count received so far
  size_t received = 0;
  uint64_t lastReceivedAtMs = 0;

  void arrive(uint64_t atMs, const Bytes& bytes) {
    for (uint8_t b : bytes) arrivals.push_back({atMs, b});
    interruptPollRequest();
  }
  void arriveNow(const Bytes& bytes) { arrive(monotonicMillis(), bytes); }
  bool transmitReady() override { return true; }
  void transmit(uint8_t byte) override {
    sent.push_back(byte);
    sentAtMs.push_back(monotonicMillis());
    if (onTransmit) onTransmit(sent.size());
  }
  bool receiveWaitingBeyondReady() override {
    if (arrivals.empty()) return false;
    if (arrivals.front().atMs <= monotonicMillis()) return true;
    interruptPollRequest();   // its time comes by itself
    return false;
  }
  bool receiveBeyondReady(uint8_t& byte) override {
    if (!receiveWaiting()) return false;
    byte = arrivals.front().byte;
    arrivals.pop_front();
    lastReceivedAtMs = monotonicMillis();
    if (onReceive) onReceive(++received);
    return true;
  }
  std::string portName() override { return "script"; }
};

enum class CardKind { mpu, sb, sb16, gus };

struct DumpRig {
  ScriptLink link;
  std::unique_ptr<Mpu401Card> mpu;
  std::unique_ptr<SoundBlasterCard> sb;
  std::unique_ptr<UltraSoundCard> gus;

  // Power-on machine with one card; the utility's settings as the first run writes
  // them, with the card's port and the given Irq setting.
  void build(CardKind kind, int cardIrq, int settingIrq, int dspMajor = 2, int dspMinor = 1,
             SoundBlasterFaults sbFaults = {}, Mpu401Faults mpuFaults = {}, size_t gusMemory = 1 << 20) {
    useVirtualClock(12, 0, 0, 0);
    portReleaseAll();
    interruptControllersReset();
    restoreIrq();
    inputRingClear();
    defaultSettings();
    switch (kind) {
      case CardKind::mpu:
        mpu.reset(new Mpu401Card(0x330, cardIrq, &link, mpuFaults));
        portClaim(0x330, 0x331, mpu.get());
        strcpy(utilitySettings.interfaceName, "MPU");
        utilitySettings.port = 0x330;
        break;
      case CardKind::sb:
      case CardKind::sb16:
        sb.reset(new SoundBlasterCard(0x220, cardIrq, kind == CardKind::sb16 ? 4 : dspMajor, dspMinor, &link, sbFaults));
        portClaim(0x220, 0x22F, sb.get());
        if (kind == CardKind::sb16) {
          Mpu401Card* part = sb->addMpu401(0x330, cardIrq);
          portClaim(0x330, 0x331, part);
        }
        strcpy(utilitySettings.interfaceName, "SB");
        utilitySettings.port = 0x220;
        break;
      case CardKind::gus:
        gus.reset(new UltraSoundCard(0x240, cardIrq, gusMemory, &link));
        portClaim(0x340, 0x347, gus.get());
        strcpy(utilitySettings.interfaceName, "GUS");
        utilitySettings.port = 0x240;
        break;
    }
    utilitySettings.irq = int16_t(settingIrq);
    selectInterface(utilitySettings.interfaceName);
  }

  static void defaultSettings() {
    clearUtilitySettings();
    utilitySettings.delay1 = 10;
    utilitySettings.delay2 = 50;
    utilitySettings.timeout = 1000;
    strcpy(utilitySettings.extension, "SYX");
    utilitySettings.sysexOnly = 1;
  }

  ~DumpRig() {
    restoreIrq();
    portReleaseAll();
    consoleCapture(nullptr);
  }
};
