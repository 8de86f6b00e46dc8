// Which host ports a port text asks for, in the names the host system lists (ALSA:
// as `aconnect -l`, "client:port c:p"; JACK: as `jack_lsp`).
#pragma once
#include <string>
#include <vector>

// What a port text (without its "alsa:" or "jack:") asks for.
struct PortWanted {
  bool virtualPorts = false;   // "virtual", or "auto" until a hardware port is there
  bool autoHardware = false;   // "auto": take the only hardware port when there is one
  std::string outKey, inKey;   // a part of the names of the ports to use; empty: direction unused
};

// "auto", "virtual", "NAME" (both directions), "OUT|IN" (either may be empty).
PortWanted portWantedFrom(const std::string& text);

// The first of ports whose name contains key (as it stands, case and all); "" when none does.
std::string firstPortMatching(const std::vector<std::string>& ports, const std::string& key);

// The hardware pair "auto" takes.
struct HardwarePair {
  std::string out, in;   // in: "" when the device has no port to receive from
};
// When there is exactly one hardware port to send to: it, with the port to receive
// from of the same device (client), or the only one there is. False otherwise.
bool hardwarePairFrom(const std::vector<std::string>& toSynth, const std::vector<std::string>& fromSynth,
                      HardwarePair& pair);
