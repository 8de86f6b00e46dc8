// Ports of the ALSA sequencer by the names users see: "client:port c:p", the form
// `aconnect -l` and other tools show (e.g. "UM-ONE:UM-ONE MIDI 1 24:0"). The
// numbers change when a device is plugged in again; a port is recognised by the
// name before them.
#pragma once
#include <string>
#include <vector>

// A port as the sequencer describes it.
struct AlsaPortInfo {
  int client = 0;
  std::string clientName;
  bool kernelClient = false;   // a driver's (hardware, or the kernel's Midi Through)
  int port = 0;
  std::string portName;
  unsigned capability = 0;     // SND_SEQ_PORT_CAP_*
  unsigned type = 0;           // SND_SEQ_PORT_TYPE_*
};

std::string alsaPortName(const AlsaPortInfo& port);
// The name without its " c:p"; a name that does not end in one as it is.
std::string alsaNameWithoutAddress(const std::string& name);
// The c:p a name ends in; false when it ends in none.
bool alsaAddressOf(const std::string& name, int& client, int& port);

// The names of the ports others offer, in the order given: those we can send to
// (destination) or receive from, hardware ports only when asked. Never the
// sequencer's own client 0 nor the clients in own.
std::vector<std::string> alsaOfferedPorts(const std::vector<AlsaPortInfo>& ports, bool destination,
                                          bool hardwareOnly, const std::vector<int>& own);
// The port among names now standing for a name found earlier: the same one, or one
// with the same name before its numbers; "" when it is gone.
std::string alsaCurrentPort(const std::string& name, const std::vector<std::string>& names);
// The one among names at client:port ("" when none is).
std::string alsaPortAt(const std::vector<std::string>& names, int client, int port);
