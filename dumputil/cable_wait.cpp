/*
 * Turns the MIDI cable's status into a line of text and polls until that text is empty, so the
 * wording doubles as the wait condition.
 */
#include "dumputil/cable_wait.h"
#include "platform/host/console.h"
#include "platform/machine/machine.h"
#include <cstdio>

namespace {

const char quitHint[] = " - press any key to quit";

}  // namespace

std::string cableWaitText(const MidiCableStatus& status) {
  const std::string system = " (" + status.system + ")";
  switch (status.state) {
    case midiCableVirtualUnconnected:
      return "Waiting for a connection to " + status.port + ":in/out" + system + quitHint;
    case midiCableWaitingForPort:
      return "Waiting for MIDI port " + status.port + system + quitHint;
    case midiCableLost:
      return "Waiting for MIDI port " + status.port + system + " to come back" + quitHint;
    case midiCableServerNotAnswering:
      return "Waiting for the " + status.system + " server, which does not answer" + quitHint;
    case midiCableNoServer:
      // The std::string makes the + join text; two bare literals would leave only pointers to add.
      return (status.system == "ALSA" ? std::string("Waiting for the ALSA sequencer") : "Waiting for a JACK server to start") +
             quitHint;
    // Any state without a case above ends the wait.
    default:
      return std::string();
  }
}

bool waitForCable() {
  std::string text = cableWaitText(machineMidiStatus());
  if (text.empty()) return true;
  printf("%s\n", text.c_str());
  // Without the flush, a piped stdout could hold the line back during the wait.
  fflush(stdout);
  // Status is read afresh each round, but a changed reason is not printed.
  while (!cableWaitText(machineMidiStatus()).empty()) {
    if (consoleKeyWaiting()) {
      consoleReadKey();
      printf("Nothing transferred: the MIDI cable was not there.\n");
      return false;
    }
    consoleIdle();
  }
  return true;
}
