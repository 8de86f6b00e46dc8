// The Gravis UltraSound model, as far as MIDI and the memory test reach: ports
// base+100h (MIDI control on write: bits 0-1 both set hold the MIDI interface in
// reset, bit 7 enables the receive interrupt; MIDI status on read: bit 0 a byte was
// received, bit 1 the transmitter is empty), +101h (MIDI data), +103h (register
// select), +104h/+105h (register data low/high), +107h (on-board memory at the
// address of registers 43h, bits 0-15, and 44h, bits 16-19). Register 8Fh (interrupt
// source) reads 0. The IRQ line is up while the receive interrupt is enabled and a
// byte waits. Its MIDI cable is a MidiLink; bytes arriving in reset are dropped.
#pragma once
#include "platform/machine/private/machine_cards.h"
#include "platform/machine/midi_link.h"
#include "platform/machine/portbus.h"
#include <cstdint>
#include <vector>

class UltraSoundCard : public PortDevice {
 public:
  UltraSoundCard(uint16_t base, int irq, size_t memoryBytes, MidiLink* link);  // link not owned
  ~UltraSoundCard() override;
  uint8_t portRead(uint16_t port) override;
  void portWrite(uint16_t port, uint8_t value) override;
  void updateInterruptLine();

 private:
  bool inReset() const { return (control_ & 3) == 3; }
  void dropInput();
  uint16_t base_;
  int irq_;
  MidiLink* link_;
  std::vector<uint8_t> memory_;
  uint8_t control_ = 3;   // power-on: MIDI held in reset
  uint8_t selected_ = 0;
  uint32_t address_ = 0;
  uint8_t lastData_ = 0xFF;
};

// JXP_MACHINE kind "gus": base=HEX (220), irq=N (5), memory=KIB (1024; 0: the memory
// test fails), midi=PORT (auto).
bool buildUltraSoundCard(const CardConfig& config, const std::string& programName, BuiltCard& card,
                         std::string& error);
