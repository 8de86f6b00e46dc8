/*
 * Answers port accesses for the card's MIDI interface and on-board memory, and builds the card
 * from its configuration. The builder checks the options, opens the MIDI cable and claims the
 * ports. Port reads and writes then work on shared register state and finish by updating the
 * interrupt line, so its level follows each access.
 */
#include "platform/machine/gus_card.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/private/card_registry.h"
#include "platform/machine/private/port_timing.h"

namespace {
constexpr int defaultBase = 0x220;
constexpr int defaultIrq = 5;
constexpr int defaultMemoryKib = 1024;
}  // namespace

using Registry = CardRegistry<UltraSoundCard>;

UltraSoundCard::UltraSoundCard(uint16_t base, int irq, size_t memoryBytes, MidiLink* link)
    : base_(base), irq_(irq), link_(link), memory_(memoryBytes, 0) {
  Registry::join(this);
}

UltraSoundCard::~UltraSoundCard() {
  Registry::leave(this);
}

// Receives until the link has nothing left; the bytes are lost.
void UltraSoundCard::dropInput() {
  uint8_t dropped;
  while (link_->receive(dropped)) {
  }
}

void UltraSoundCard::updateInterruptLine() {
  // Input is dropped before the level is worked out, so bytes that came during reset cannot raise
  // the line later. An irq of -1 means no line is driven.
  if (inReset()) dropInput();
  if (irq_ >= 0) interruptLineSet(irq_, (control_ & 0x80) && !inReset() && link_->receiveWaiting());
}

uint8_t UltraSoundCard::portRead(uint16_t port) {
  // Stays 0xFF for ports without a case and for memory addresses past the end.
  uint8_t value = 0xFF;
  switch (port - base_) {
    case 0x100:
      if (inReset()) {
        value = 0;
      } else {
        value = 0;
        if (link_->receiveWaiting()) value |= 1;
        if (link_->transmitReady())
          value |= 2;
        else
          portBusyPollElapsed();
      }
      break;
    case 0x101:
      if (!inReset()) {
        uint8_t b;
        // With nothing waiting, the read repeats the last byte received.
        if (link_->receive(b)) lastData_ = b;
      }
      value = lastData_;
      break;
    case 0x103:
      value = selected_;
      break;
    case 0x104:
    case 0x105:
      value = 0;   // 8Fh (interrupt source) and every other register read: nothing pending
      break;
    case 0x107:
      if (address_ < memory_.size()) value = memory_[address_];
      break;
  }
  // Taking the last waiting byte lowers the line here.
  updateInterruptLine();
  return value;
}

void UltraSoundCard::portWrite(uint16_t port, uint8_t value) {
  switch (port - base_) {
    case 0x100:
      control_ = value;
      break;
    case 0x101:
      if (!inReset()) link_->transmit(value);
      break;
    case 0x103:
      selected_ = value;
      break;
    case 0x104:
      // The address is built in pieces: 34h low and 12h high through register 43h, then 05h high
      // through 44h, give 51234h. Memory accesses do not advance it.
      if (selected_ == 0x43) address_ = (address_ & 0xFFFF00) | value;
      break;
    case 0x105:
      if (selected_ == 0x43) address_ = (address_ & 0xFF00FF) | uint32_t(value) << 8;
      if (selected_ == 0x44) address_ = (address_ & 0x00FFFF) | uint32_t(value & 0x0F) << 16;
      break;
    case 0x107:
      // With 256 KiB fitted, a write at 40000h is lost and reads back as 0xFF.
      if (address_ < memory_.size()) memory_[address_] = value;
      break;
  }
  updateInterruptLine();
}

bool buildUltraSoundCard(const CardConfig& config, const std::string& programName, BuiltCard& card,
                         std::string& error) {
  int base, irq, kib;
  if (!cardHexOption(config, "base", defaultBase, base, error)) return false;
  if (!cardDecimalOption(config, "irq", defaultIrq, irq, error)) return false;
  if (!cardDecimalOption(config, "memory", defaultMemoryKib, kib, error)) return false;
  // The highest base, FEF8h, puts the last claimed port, base+107h, exactly at FFFFh.
  if (base < 0 || base > 0xFEF8 || irq < -1 || irq > 15 || kib < 0 || kib > 1024) {
    error = "gus: base, irq or memory out of range";
    return false;
  }
  card.link.reset(openMidiLink(cardOption(config, "midi", "auto"), programName));
  card.resolved = config;
  if (!card.link) return true;   // no cable could be opened: the card is absent
  // Replaces a choice such as "auto" with the port really opened.
  card.resolved.options["midi"] = card.link->portName();
  // The card keeps a bare pointer to the link, so the link must outlive its use by the card.
  card.device.reset(new UltraSoundCard(uint16_t(base), irq, size_t(kib) * 1024, card.link.get()));
  card.claim(uint16_t(base + 0x100), uint16_t(base + 0x107), card.device.get());
  return true;
}
