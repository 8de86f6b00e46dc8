// The Sound Blaster DSP model, MIDI part only: ports base+6 (reset), +0Ah (read
// data), +0Ch (command/data write; bit 7 of a read: busy) and +0Eh (read status;
// bit 7: data available; reading it acknowledges the DSP interrupt). Its MIDI cable
// is a MidiLink.
//
// Writing 1 then 0 to the reset port queues AAh. Commands: E1h answers the version
// (major, minor: a setting of the model), 30h reads one MIDI byte polled, 38h sends
// the next byte written as MIDI, F2h is accepted (no test interrupt is raised),
// 34h/35h enter MIDI UART mode (35h with interrupt input: the IRQ line is up while a
// received byte waits unacknowledged). In UART mode every write is MIDI out until
// the next reset. A version-4 DSP (Sound Blaster 16) brings an MPU-401 on the same
// cable, at 330h unless set otherwise.
#pragma once
#include "platform/machine/private/machine_cards.h"
#include "platform/machine/midi_link.h"
#include "platform/machine/mpu401_card.h"
#include "platform/machine/portbus.h"
#include <cstdint>
#include <deque>
#include <memory>

struct SoundBlasterFaults {
  bool noResetAnswer = false;   // the reset is never answered with AAh
  bool busy = false;            // the write port is always busy
  bool busyAfterVersion = false;   // answers reset and version, then stays busy
};

class SoundBlasterCard : public PortDevice {
 public:
  SoundBlasterCard(uint16_t base, int irq, int major, int minor, MidiLink* link, SoundBlasterFaults faults);
  ~SoundBlasterCard() override;
  uint8_t portRead(uint16_t port) override;
  void portWrite(uint16_t port, uint8_t value) override;
  void updateInterruptLine();
  // Version 4: the MPU-401 part, claimed by the caller at mpuBase (not before).
  Mpu401Card* addMpu401(uint16_t mpuBase, int mpuIrq);

 private:
  enum class Mode { commands, midiUartPolled, midiUartInterrupt };
  bool midiByteReady();
  bool writeBusy();
  void command(uint8_t value);

  uint16_t base_;
  int irq_;
  uint8_t major_, minor_;
  MidiLink* link_;
  SoundBlasterFaults faults_;
  Mode mode_ = Mode::commands;
  bool resetting_ = false;
  bool midiWriteNext_ = false;   // 38h seen: the next write is a MIDI byte
  bool midiReadPending_ = false; // 30h seen: the next MIDI byte becomes readable
  bool acknowledged_ = false;    // status read since the waiting byte arrived
  bool versionRead_ = false;
  std::deque<uint8_t> answers_;
  uint8_t lastData_ = 0xFF;
  std::unique_ptr<Mpu401Card> mpu_;
};

// JXP_MACHINE kind "sb": base=HEX (220), irq=N (7), dsp=MAJOR.MINOR (2.01),
// mpu=HEX (330, version 4 only), midi=PORT (auto), test=no-reset|busy|busy-after-version.
bool buildSoundBlasterCard(const CardConfig& config, const std::string& programName, BuiltCard& card,
                           std::string& error);
