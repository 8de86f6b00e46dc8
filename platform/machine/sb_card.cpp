#include "platform/machine/sb_card.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/private/card_registry.h"
#include "platform/machine/private/port_timing.h"
#include <cstdio>
#include <vector>

namespace {
constexpr uint8_t resetAnswer = 0xAA;
constexpr int defaultBase = 0x220;
constexpr int defaultIrq = 7;
constexpr int defaultMpuBase = 0x330;
}  // namespace

using Registry = CardRegistry<SoundBlasterCard>;

SoundBlasterCard::SoundBlasterCard(uint16_t base, int irq, int major, int minor, MidiLink* link,
                                   SoundBlasterFaults faults)
    : base_(base), irq_(irq), major_(uint8_t(major)), minor_(uint8_t(minor)), link_(link), faults_(faults) {
  Registry::join(this);
}

SoundBlasterCard::~SoundBlasterCard() {
  Registry::leave(this);
}

Mpu401Card* SoundBlasterCard::addMpu401(uint16_t mpuBase, int mpuIrq) {
  mpu_.reset(new Mpu401Card(mpuBase, mpuIrq, link_, Mpu401Faults(), true));
  return mpu_.get();
}

// A MIDI byte may be read at +0Ah: in UART mode, or after a polled read command.
bool SoundBlasterCard::midiByteReady() {
  if (mode_ == Mode::commands && !midiReadPending_) return false;
  return link_->receiveWaiting();
}

bool SoundBlasterCard::writeBusy() {
  bool busy = faults_.busy || (faults_.busyAfterVersion && versionRead_) || resetting_ ||
              !link_->transmitReady();
  if (busy) portBusyPollElapsed();
  return busy;
}

void SoundBlasterCard::updateInterruptLine() {
  if (irq_ < 0) return;
  bool request = mode_ == Mode::midiUartInterrupt && !acknowledged_ && answers_.empty() && midiByteReady();
  // The MPU-401 part shares the line: without a request of the DSP, it decides.
  if (mpu_ && !request)
    mpu_->updateInterruptLine();
  else
    interruptLineSet(irq_, request);
}

uint8_t SoundBlasterCard::portRead(uint16_t port) {
  uint8_t value = 0xFF;
  if (port != base_ + 0x0E) withdrawAnswer();
  switch (port - base_) {
    case 0x0A:
      if (!answers_.empty()) {
        lastData_ = answers_.front();
        answers_.pop_front();
      } else if (midiByteReady()) {
        uint8_t b;
        if (link_->receive(b)) lastData_ = b;
        midiReadPending_ = false;
        acknowledged_ = false;
      }
      value = lastData_;
      break;
    case 0x0C:
      value = writeBusy() ? 0xFF : 0x7F;
      break;
    case 0x0E: {
      uint32_t seen = portArrivalsSeen();
      value = (!answers_.empty() || midiByteReady()) ? 0xFF : 0x7F;
      acknowledged_ = true;
      if (value & 0x80) break;
      portBusyPollElapsed();
      // Nothing waits, and outside interrupt mode a read changes nothing more: the
      // reads that follow get the same answer from the bus until something happens.
      if (mode_ != Mode::midiUartInterrupt && !mpu_ && link_->arrivalsAnnounced()) leaveAnswer(port, value, true, seen);
      break;
    }
  }
  // Outside interrupt mode the DSP asks for nothing, and its last write already
  // lowered the line: a polling program's reads leave it alone.
  if (mode_ == Mode::midiUartInterrupt || mpu_) updateInterruptLine();
  return value;
}

void SoundBlasterCard::command(uint8_t value) {
  switch (value) {
    case 0xE1:
      answers_.push_back(major_);
      answers_.push_back(minor_);
      versionRead_ = true;
      break;
    case 0x30:
      midiReadPending_ = true;
      break;
    case 0x38:
      midiWriteNext_ = true;
      break;
    case 0x34:
      mode_ = Mode::midiUartPolled;
      break;
    case 0x35:
      mode_ = Mode::midiUartInterrupt;
      acknowledged_ = false;
      break;
    default:   // F2h and everything else: accepted
      break;
  }
}

void SoundBlasterCard::portWrite(uint16_t port, uint8_t value) {
  withdrawAnswer();
  if (port == base_ + 6) {
    if (value & 1) {
      resetting_ = true;
    } else if (resetting_) {
      resetting_ = false;
      mode_ = Mode::commands;
      midiWriteNext_ = midiReadPending_ = false;
      versionRead_ = false;
      answers_.clear();
      // What came over the cable before is gone, unless the MPU-401 part uses it.
      if (!(mpu_ && mpu_->uartMode())) {
        uint8_t dropped;
        while (link_->receive(dropped)) {
        }
      }
      if (!faults_.noResetAnswer) answers_.push_back(resetAnswer);
    }
  } else if (port == base_ + 0x0C && !resetting_) {
    if (mode_ != Mode::commands || midiWriteNext_) {
      link_->transmit(value);
      midiWriteNext_ = false;
    } else {
      command(value);
    }
  }
  updateInterruptLine();
}

namespace {

// The DSP owns the card's ports; a version-4 card also owns its MPU-401's.
class SoundBlasterPorts : public PortDevice {
 public:
  SoundBlasterPorts(SoundBlasterCard* dsp, uint16_t mpuBase) : dsp_(dsp), mpuBase_(mpuBase) {}
  uint8_t portRead(uint16_t port) override { return route(port)->portRead(port); }
  void portWrite(uint16_t port, uint8_t value) override { route(port)->portWrite(port, value); }
  std::unique_ptr<SoundBlasterCard> owned;
  Mpu401Card* mpu = nullptr;

 private:
  PortDevice* route(uint16_t port) {
    if (mpu && (port == mpuBase_ || port == mpuBase_ + 1)) return mpu;
    return dsp_;
  }
  SoundBlasterCard* dsp_;
  uint16_t mpuBase_;
};

}  // namespace

bool buildSoundBlasterCard(const CardConfig& config, const std::string& programName, BuiltCard& card,
                           std::string& error) {
  int base, irq, mpuBase;
  if (!cardHexOption(config, "base", defaultBase, base, error)) return false;
  if (!cardDecimalOption(config, "irq", defaultIrq, irq, error)) return false;
  if (!cardHexOption(config, "mpu", defaultMpuBase, mpuBase, error)) return false;
  if (base < 0 || base > 0xFFF0 || mpuBase < 0 || mpuBase > 0xFFFE || irq < -1 || irq > 15) {
    error = "sb: base, mpu or irq out of range";
    return false;
  }
  std::string version = cardOption(config, "dsp", "2.01");
  int major = 0, minor = 0;
  char rest = 0;
  if (std::sscanf(version.c_str(), "%d.%d%c", &major, &minor, &rest) != 2 || major < 0 || major > 255 ||
      minor < 0 || minor > 255) {
    error = "sb: dsp=" + version + " is not a version MAJOR.MINOR";
    return false;
  }
  SoundBlasterFaults faults;
  std::string test = cardOption(config, "test", "");
  if (test == "no-reset")
    faults.noResetAnswer = true;
  else if (test == "busy")
    faults.busy = true;
  else if (test == "busy-after-version")
    faults.busyAfterVersion = true;
  else if (!test.empty()) {
    error = "sb: unknown test switch " + test;
    return false;
  }
  card.link.reset(openMidiLink(cardOption(config, "midi", "auto"), programName));
  card.resolved = config;
  if (!card.link) return true;   // no cable could be opened: the card is absent
  card.resolved.options["midi"] = card.link->portName();
  SoundBlasterCard* dsp = new SoundBlasterCard(uint16_t(base), irq, major, minor, card.link.get(), faults);
  SoundBlasterPorts* ports = new SoundBlasterPorts(dsp, uint16_t(mpuBase));
  ports->owned.reset(dsp);
  card.device.reset(ports);
  // Without an MPU-401 part every port is the DSP's: its claim goes straight to it.
  card.claim(uint16_t(base), uint16_t(base + 0x0F), major == 4 ? static_cast<PortDevice*>(ports) : dsp);
  if (major == 4) {
    ports->mpu = dsp->addMpu401(uint16_t(mpuBase), irq);
    card.claim(uint16_t(mpuBase), uint16_t(mpuBase + 1), ports);
  }
  return true;
}
