/*
 * Splits a port text into one search key per direction, and picks ports from name lists by
 * substring or shared device prefix.
 */
#include "platform/host/private/port_choice.h"

PortWanted portWantedFrom(const std::string& text) {
  PortWanted wanted;
  if (text == "auto" || text == "virtual") {
    wanted.virtualPorts = true;
    wanted.autoHardware = text == "auto";
    return wanted;
  }
  size_t bar = text.find('|');
  wanted.outKey = bar == std::string::npos ? text : text.substr(0, bar);
  wanted.inKey = bar == std::string::npos ? text : text.substr(bar + 1);
  return wanted;
}

// An empty key matches the first port listed, as find returns 0 for it.
std::string firstPortMatching(const std::vector<std::string>& ports, const std::string& key) {
  for (const std::string& port : ports)
    if (port.find(key) != std::string::npos) return port;
  return std::string();
}

bool hardwarePairFrom(const std::vector<std::string>& toSynth, const std::vector<std::string>& fromSynth,
                      HardwarePair& pair) {
  if (toSynth.size() != 1) return false;
  pair = HardwarePair();
  pair.out = toSynth[0];
  // "UM-ONE:UM-ONE MIDI 1 24:0" gives "UM-ONE:"; without a colon, npos + 1 wraps to 0 and the
  // empty prefix fits every source.
  std::string device = toSynth[0].substr(0, toSynth[0].find(':') + 1);
  // A lone source is taken whatever its device; if none fits, the output alone still makes a pair.
  for (const std::string& source : fromSynth)
    if (fromSynth.size() == 1 || source.compare(0, device.size(), device) == 0) {
      pair.in = source;
      break;
    }
  return true;
}
