// Internal to the platform: what a card kind's builder gives the machine. Each kind
// of JXP_MACHINE has one builder, listed in machine.cpp's table.
#pragma once
#include "platform/machine/machine.h"
#include "platform/machine/midi_link.h"
#include "platform/machine/portbus.h"
#include <memory>
#include <string>
#include <vector>

// A card's ports as the program reaches them while its cable's host port is still
// being opened. The card answers at once, whatever the host does, as a real card
// answers with no cable plugged in; only its first access after the program first
// wrote to it waits a bounded time for the host's first answer, so that the
// program's first messages reach a port that is there (a brief wait before that).
// So opening the host port overlaps the program's first command and its pause.
// Once the answer is known (or the time is over: the cable then waits for the host
// by itself) the gate hands its ports to the card, so that a polling program's
// reads no longer pass through it.
struct CardUse {
  bool written = false;   // the program wrote to one of the card's ports
};

struct HostGate : PortDevice {
  static constexpr int briefWaitMillis = 3;
  static constexpr int answerWaitMillis = 2000;   // at most; the host's own limit ends it sooner
  HostGate(PortDevice* card, MidiLink* link, CardUse* use) : card(card), link(link), use(use) {}
  // Once known the answer stays (MidiLink::settle): a polling program's reads then
  // ask nothing more.
  void settle() {
    if (answer != midiPortPending) return;
    answer = link->settle(use->written ? answerWaitMillis : briefWaitMillis);
    if (answer != midiPortPending && claim) claim->retarget(card);
  }
  uint8_t portRead(uint16_t port) override {
    settle();
    return card->portRead(port);
  }
  void portWrite(uint16_t port, uint8_t value) override {
    settle();
    card->portWrite(port, value);
    use->written = true;
  }
  PortDevice* card;
  MidiLink* link;
  CardUse* use;
  PortClaim* claim = nullptr;   // the ports it answers for, while the answer is pending
  MidiPortAnswer answer = midiPortPending;
};

struct BuiltCard {
  std::unique_ptr<MidiLink> link;
  std::unique_ptr<PortDevice> device;   // uses link
  CardConfig resolved;                  // the options a child needs to reach the same ports
  std::unique_ptr<CardUse> use{new CardUse};
  std::vector<std::unique_ptr<HostGate>> gates;
  std::vector<std::unique_ptr<PortClaim>> claims;   // the device's ports, released before it goes
  void claim(uint16_t first, uint16_t last, PortDevice* on) {
    gates.emplace_back(new HostGate(on, link.get(), use.get()));
    claims.emplace_back(new PortClaim(first, last, gates.back().get()));
    gates.back()->claim = claims.back().get();
  }
};

// Builder: false with an error for an unusable configuration; true with no device
// when the card is absent (its cable could not be opened at all: a host port text
// with no host ports reachable, a file that cannot be opened).
using CardBuilder = bool (*)(const CardConfig& config, const std::string& programName, BuiltCard& card,
                             std::string& error);

// Shared option helpers: a hexadecimal or decimal number, or the fallback.
bool cardHexOption(const CardConfig& config, const char* key, int fallback, int& value, std::string& error);
bool cardDecimalOption(const CardConfig& config, const char* key, int fallback, int& value, std::string& error);
std::string cardOption(const CardConfig& config, const char* key, const char* fallback);
