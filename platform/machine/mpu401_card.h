// The MPU-401 model: data port at base, status/command port at base + 1, its MIDI
// side a MidiLink. Status bit 7 is clear while a byte can be read, bit 6 clear while
// a byte can be written. Command FFh resets it (leaves UART mode, empties its
// buffers) and 3Fh enters UART mode, each answered with FEh. In UART mode data
// writes go to MIDI out and data reads take the next MIDI-in byte; its IRQ line is
// raised while it holds input in UART mode.
//
// In UART mode a status read changes nothing, so the card leaves its answer on the
// bus (see StandingAnswer) while the transmit side has room: a program reading a
// dump makes a status read before every data read. It does not where another part
// of a card takes bytes from the same cable (the Sound Blaster's DSP).
#pragma once
#include "platform/machine/interrupts.h"
#include "platform/machine/private/machine_cards.h"
#include "platform/machine/midi_link.h"
#include "platform/machine/portbus.h"
#include <cstdint>

struct Mpu401Faults {
  bool ignoreUartCommand = false;   // acknowledges the reset, not the UART command
  bool alwaysBusy = false;          // status bit 6 never clears
};

class Mpu401Card : public PortDevice {
 public:
  // link not owned; linkShared: something else also reads from it
  Mpu401Card(uint16_t base, int irq, MidiLink* link, Mpu401Faults faults, bool linkShared = false);
  ~Mpu401Card() override;
  uint8_t portRead(uint16_t port) override;
  void portWrite(uint16_t port, uint8_t value) override;
  bool uartMode() const { return uart_; }
  void updateInterruptLine();   // raises or lowers its IRQ from the input it holds

 private:
  // Asked at every status and data read.
  bool inputHeld() {
    if (acknowledgesWaiting_ > 0) return true;
    if (!uart_) return dropInput();
    return link_->receiveWaiting();
  }
  bool dropInput();
  [[gnu::noinline]] uint8_t statusRead();   // out of line: the fast data read saves nothing
  [[gnu::noinline]] uint8_t dataRead();
  // The status for what the card holds; leaves it standing where it may.
  uint8_t statusAnswer(bool held, uint32_t seen);
  void lineFollows(bool held) {
    if (irq_ >= 0) interruptLineSet(irq_, uart_ && held);
  }
  uint16_t base_;
  int irq_;
  MidiLink* link_;
  Mpu401Faults faults_;
  bool answersMayStand_;
  bool uart_ = false;
  int acknowledgesWaiting_ = 0;   // FEh answers not yet read
  uint8_t lastData_ = 0xFF;
};

// JXP_MACHINE kind "mpu401": base=HEX (330), irq=N (2), midi=PORT (auto),
// test=ack-reset-only|busy.
bool buildMpu401Card(const CardConfig& config, const std::string& programName, BuiltCard& card,
                     std::string& error);
