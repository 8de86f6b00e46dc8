/*
 * Builds port names from the sequencer's port list and finds ports again from such names.
 * alsaOfferedPorts filters the list and names what remains; alsaCurrentPort and alsaPortAt then
 * search names of that form. The address at a name's end is what alsaAddressOf parses, and what
 * alsaNameWithoutAddress strips for comparison. No state is kept between calls.
 */
#include "platform/host/private/alsa_ports.h"
#include <alsa/asoundlib.h>
#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned midiTypes = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_APPLICATION;
constexpr int systemClient = 0;   // the sequencer's timer and announcements

// The kernel's loopback client is a kernel client, but no hardware.
bool hardware(const AlsaPortInfo& port) {
  return port.kernelClient && port.clientName.find("Midi Through") == std::string::npos;
}

}  // namespace

std::string alsaPortName(const AlsaPortInfo& port) {
  return port.clientName + ":" + port.portName + " " + std::to_string(port.client) + ":" + std::to_string(port.port);
}

std::string alsaNameWithoutAddress(const std::string& name) {
  // Client and port names may contain spaces themselves, so the last one is taken.
  size_t space = name.rfind(' ');
  if (space == std::string::npos) return name;
  std::string tail = name.substr(space + 1);
  size_t colon = tail.find(':');
  // Digits are needed on both sides of the colon: "20:0" counts as an address, "20:" and ":0" do
  // not. A second colon fails the digit test below.
  bool digits = colon != std::string::npos && colon > 0 && colon + 1 < tail.size();
  for (size_t i = 0; digits && i < tail.size(); i++)
    digits = i == colon || std::isdigit(static_cast<unsigned char>(tail[i]));
  return digits ? name.substr(0, space) : name;
}

bool alsaAddressOf(const std::string& name, int& client, int& port) {
  // An unchanged name has no address to parse. Otherwise "Synth:Out 20:1" gives client 20 and port
  // 1.
  if (alsaNameWithoutAddress(name) == name) return false;
  return std::sscanf(name.c_str() + name.rfind(' ') + 1, "%d:%d", &client, &port) == 2;
}

std::vector<std::string> alsaOfferedPorts(const std::vector<AlsaPortInfo>& ports, bool destination,
                                          bool hardwareOnly, const std::vector<int>& own) {
  std::vector<std::string> names;
  unsigned need = destination ? writable : readable;
  for (const AlsaPortInfo& port : ports) {
    if (port.client == systemClient || std::find(own.begin(), own.end(), port.client) != own.end()) continue;
    if (hardwareOnly && !hardware(port)) continue;
    // Both bits of need must be set, since a port must permit the transfer and also subscription
    // to it.
    if ((port.capability & need) != need || (port.capability & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
    if (!(port.type & midiTypes)) continue;
    names.push_back(alsaPortName(port));
  }
  return names;
}

std::string alsaCurrentPort(const std::string& name, const std::vector<std::string>& names) {
  // The exact name goes first, because two ports can differ in address alone. Failing that,
  // "Synth:Out 20:0" finds "Synth:Out 24:0", as client numbers can change; the first such match
  // wins.
  for (const std::string& n : names)
    if (n == name) return n;
  std::string stable = alsaNameWithoutAddress(name);
  for (const std::string& n : names)
    if (alsaNameWithoutAddress(n) == stable) return n;
  return std::string();
}

std::string alsaPortAt(const std::vector<std::string>& names, int client, int port) {
  for (const std::string& n : names) {
    int c, p;
    // c and p are unset until alsaAddressOf succeeds, so it must stand first in the condition.
    if (alsaAddressOf(n, c, p) && c == client && p == port) return n;
  }
  return std::string();
}
