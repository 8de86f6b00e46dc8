#include "platform/machine/mpu401_card.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/private/card_registry.h"
#include <vector>

namespace {
constexpr uint8_t commandReset = 0xFF;
constexpr uint8_t commandUartMode = 0x3F;
constexpr uint8_t acknowledge = 0xFE;
constexpr int defaultBase = 0x330;
constexpr int defaultIrq = 2;
}  // namespace

using Registry = CardRegistry<Mpu401Card>;

Mpu401Card::Mpu401Card(uint16_t base, int irq, MidiLink* link, Mpu401Faults faults, bool linkShared)
    : base_(base), irq_(irq), link_(link), faults_(faults),
      answersMayStand_(!linkShared && link->arrivalsAnnounced()) {
  Registry::join(this);
}

Mpu401Card::~Mpu401Card() {
  Registry::leave(this);
}

// Outside UART mode nothing from the cable is passed on.
bool Mpu401Card::dropInput() {
  uint8_t dropped;
  while (link_->receive(dropped)) {
  }
  return false;
}

void Mpu401Card::updateInterruptLine() {
  if (irq_ >= 0) interruptLineSet(irq_, uart_ && inputHeld());
}

uint8_t Mpu401Card::portRead(uint16_t port) {
  if (port == base_ + 1) return statusRead();
  // A byte of a dump with more behind it: the line stays up, a standing answer stands.
  // The bus hands out the next ones in the same way until the program writes.
  if (acknowledgesWaiting_ == 0 && uart_ && link_->receiveWithMoreReady(lastData_)) {
    lineFollows(true);
    leaveStream(base_, &link_->readyBytes(), &lastData_, irq_);
    return lastData_;
  }
  return dataRead();
}

// Nothing about the input changes by a status read: the line follows what it says.
uint8_t Mpu401Card::statusRead() {
  uint32_t seen = portArrivalsSeen();
  bool held = inputHeld();
  lineFollows(held);
  return statusAnswer(held, seen);
}

uint8_t Mpu401Card::dataRead() {
  if (acknowledgesWaiting_ > 0) {
    lastData_ = acknowledge;
    acknowledgesWaiting_--;
  } else if (uart_) {
    uint8_t b;
    if (link_->receive(b)) lastData_ = b;
  }
  // Outside UART mode the next status read empties the cable, not this read.
  bool held = acknowledgesWaiting_ > 0 || (uart_ && link_->receiveWaiting());
  lineFollows(held);
  // A standing answer said that a byte waits; it holds while one still does.
  if (!held) withdrawAnswer();
  return lastData_;
}

// In UART mode the answer holds until the program reads data or writes, or input
// arrives: whether a byte waits changes only so, and room to send, once there,
// stays until the next byte sent.
uint8_t Mpu401Card::statusAnswer(bool held, uint32_t seen) {
  bool sendable = !faults_.alwaysBusy && link_->transmitReady();
  uint8_t value = uint8_t(0x3F | (held ? 0 : 0x80) | (sendable ? 0 : 0x40));
  if (uart_ && sendable && answersMayStand_)
    leaveAnswer(uint16_t(base_ + 1), value, false, seen);
  else
    withdrawAnswer();
  return value;
}

void Mpu401Card::portWrite(uint16_t port, uint8_t value) {
  withdrawAnswer();
  withdrawStream();
  if (port == base_ + 1) {
    if (value == commandReset) {
      uart_ = false;
      acknowledgesWaiting_ = 0;
      inputHeld();   // empties the receive side
      acknowledgesWaiting_++;
    } else if (!uart_) {
      if (value == commandUartMode) {
        if (!faults_.ignoreUartCommand) {
          uart_ = true;
          acknowledgesWaiting_++;
        }
      } else {
        acknowledgesWaiting_++;   // every other command is acknowledged and otherwise ignored
      }
    }
  } else if (uart_) {
    link_->transmit(value);
  }
  updateInterruptLine();
}

bool buildMpu401Card(const CardConfig& config, const std::string& programName, BuiltCard& card,
                     std::string& error) {
  int base, irq;
  if (!cardHexOption(config, "base", defaultBase, base, error)) return false;
  if (!cardDecimalOption(config, "irq", defaultIrq, irq, error)) return false;
  if (base < 0 || base > 0xFFFE || irq < -1 || irq > 15) {
    error = "mpu401: base or irq out of range";
    return false;
  }
  Mpu401Faults faults;
  std::string test = cardOption(config, "test", "");
  if (test == "ack-reset-only")
    faults.ignoreUartCommand = true;
  else if (test == "busy")
    faults.alwaysBusy = true;
  else if (!test.empty()) {
    error = "mpu401: unknown test switch " + test;
    return false;
  }
  std::string midi = cardOption(config, "midi", "auto");
  card.link.reset(openMidiLink(midi, programName));
  card.resolved = config;
  if (!card.link) return true;   // no cable could be opened: the card is absent
  card.resolved.options["midi"] = card.link->portName();
  card.device.reset(new Mpu401Card(static_cast<uint16_t>(base), irq, card.link.get(), faults));
  card.claim(static_cast<uint16_t>(base), static_cast<uint16_t>(base + 1), card.device.get());
  return true;
}
