// The text of the main menu's MIDI line.
#include "editor/frame/link_state_text.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// "client:port 24:0" -> "port".
std::string alsaPortShown(std::string name) {
  // The last word is cut off only when it is digits, a colon and digits: "UM-ONE:UM-ONE MIDI 1
  // 24:0" first loses " 24:0", then the client up to the first colon, and gives "UM-ONE MIDI 1".
  size_t blank = name.rfind(' ');
  if (blank != std::string::npos && blank + 1 < name.size()) {
    std::string address = name.substr(blank + 1);
    size_t colon = address.find(':');
    bool numeric = colon != std::string::npos && colon > 0 && colon + 1 < address.size();
    for (size_t i = 0; numeric && i < address.size(); i++)
      if (i != colon && !isdigit(static_cast<unsigned char>(address[i]))) numeric = false;
    if (numeric) name.erase(blank);
  }
  // A name whose first colon is its last character stays whole, so that cutting does not leave it
  // empty.
  size_t colon = name.find(':');
  if (colon != std::string::npos && colon + 1 < name.size()) name.erase(0, colon + 1);
  return name;
}

// "a2j:UM-ONE [20] (playback): UM-ONE MIDI 1" -> "UM-ONE MIDI 1"; "system:midi_playback_1" stays.
std::string jackPortShown(std::string name) {
  size_t last = name.rfind(": ");
  if (last != std::string::npos && last + 2 < name.size()) name.erase(0, last + 2);
  return name;
}

std::string portShown(const std::string& system, const std::string& name) {
  // Any system text other than ALSA, an empty one included, is shortened the JACK way.
  return system == "ALSA" ? alsaPortShown(name) : jackPortShown(name);
}

// The value of the first "midi=" option, its quotes taken off.
std::string firstMidiValue(const std::string& description) {
  size_t at = description.find("midi=");
  if (at == std::string::npos) return std::string();
  size_t start = at + 5;
  // Quotes let the value hold blanks and semicolons; without a closing quote the rest of the
  // description is the value.
  if (start < description.size() && description[start] == '"') {
    size_t end = description.find('"', start + 1);
    return description.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  }
  size_t end = description.find_first_of(" ;", start);
  return description.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

void hostPortsText(const char* resolvedDescription, char text[linkStateTextLength]) {
  // Example: midi="alsa:Synth:Left 24:0|Keys:Right 28:0" gives "out Left, in Right (ALSA)".
  std::string value = firstMidiValue(resolvedDescription);
  std::string system;
  if (value.compare(0, 5, "jack:") == 0) system = "JACK";
  if (value.compare(0, 5, "alsa:") == 0) system = "ALSA";
  if (system.empty()) {
    // Without a jack: or alsa: prefix no system can be named. A description with no midi= option
    // gives an empty value and so ends as "none".
    bool isVirtual = value.find("virtual") != std::string::npos || value == "auto";
    snprintf(text, linkStateTextLength, "%s", isVirtual ? "virtual ports" : "none");
    return;
  }
  value.erase(0, 5);
  if (value == "virtual" || value == "auto") {   // our own ports (auto: while no server answers)
    snprintf(text, linkStateTextLength, "virtual ports (%s)", system.c_str());
    return;
  }
  // The output port stands before the bar, the input port after it. Without a bar the whole value
  // is the output, and the input shows as "-".
  size_t bar = value.find('|');
  std::string out = portShown(system, value.substr(0, bar));
  std::string in = bar == std::string::npos ? std::string() : portShown(system, value.substr(bar + 1));
  if (out.empty()) out = "-";
  if (in.empty()) in = "-";
  snprintf(text, linkStateTextLength, "out %s, in %s (%s)", out.c_str(), in.c_str(), system.c_str());
}

void linkStateText(const MidiCableStatus& status, bool noMidi, char text[linkStateTextLength]) {
  // noMidi is tested first, so it wins over whatever state the status holds.
  if (noMidi || status.state == midiCableNone) {
    snprintf(text, linkStateTextLength, "NO MIDI");
    return;
  }
  switch (status.state) {
    case midiCableVirtualUnconnected:
      snprintf(text, linkStateTextLength, "MIDI: virtual ports %s - not connected", status.port.c_str());
      break;
    case midiCableLost:
      snprintf(text, linkStateTextLength, "MIDI port lost - reconnecting");
      break;
    case midiCableWaitingForPort:
      snprintf(text, linkStateTextLength, "MIDI: waiting for port %s (%s)", status.port.c_str(), status.system.c_str());
      break;
    case midiCableServerNotAnswering:
      snprintf(text, linkStateTextLength, "MIDI: %s server not answering - retrying", status.system.c_str());
      break;
    case midiCableNoServer:
      snprintf(text, linkStateTextLength, "MIDI: no MIDI server - waiting");
      break;
    // States without a case of their own end here. The port is shortened by portShown, while the
    // waiting and the virtual cases print it as it comes.
    default: {
      std::string shown = portShown(status.system, status.port);
      snprintf(text, linkStateTextLength, "MIDI: %s (%s)", shown.c_str(), status.system.c_str());
      break;
    }
  }
}
