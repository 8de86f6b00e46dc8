// Internal to the platform: what a card kind's builder gives the machine. Each kind
// of JXP_MACHINE has one builder, listed in machine.cpp's table.
#pragma once
#include "platform/machine/machine.h"
#include "platform/machine/midi_link.h"
#include "platform/machine/portbus.h"
#include <memory>
#include <string>
#include <vector>

// A card's ports as the program reaches them: the card answers once its cable's
// host port is known to be there (the first access waits for that, a bounded
// time); a card whose host port is not there is absent, as an unplugged card.
struct HostGate : PortDevice {
  HostGate(PortDevice* card, MidiLink* link) : card(card), link(link) {}
  uint8_t portRead(uint16_t port) override { return link->settle() ? card->portRead(port) : 0xFF; }
  void portWrite(uint16_t port, uint8_t value) override {
    if (link->settle()) card->portWrite(port, value);
  }
  PortDevice* card;
  MidiLink* link;
};

struct BuiltCard {
  std::unique_ptr<MidiLink> link;
  std::unique_ptr<PortDevice> device;   // uses link
  CardConfig resolved;                  // the options a child needs to reach the same ports
  std::vector<std::unique_ptr<HostGate>> gates;
  std::vector<std::unique_ptr<PortClaim>> claims;   // the device's ports, released before it goes
  void claim(uint16_t first, uint16_t last, PortDevice* on) {
    gates.emplace_back(new HostGate(on, link.get()));
    claims.emplace_back(new PortClaim(first, last, gates.back().get()));
  }
};

// Builder: false with an error for an unusable configuration; true with no device
// when the card is absent (its host port could not be opened).
using CardBuilder = bool (*)(const CardConfig& config, const std::string& programName, BuiltCard& card,
                             std::string& error);

// Shared option helpers: a hexadecimal or decimal number, or the fallback.
bool cardHexOption(const CardConfig& config, const char* key, int fallback, int& value, std::string& error);
bool cardDecimalOption(const CardConfig& config, const char* key, int fallback, int& value, std::string& error);
std::string cardOption(const CardConfig& config, const char* key, const char* fallback);
