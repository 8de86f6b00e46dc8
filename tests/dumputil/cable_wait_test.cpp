// The utility's one line before a transfer: what the cable waits for, or nothing
// when it waits for nothing.
#include "dumputil/cable_wait.h"
#include <gtest/gtest.h>

namespace {

// Runs a table of cable states through cableWaitText and compares each whole line. The empty line
// stands for a connected cable, even though its system and port are filled in. The wording hangs
// on more than the state: midiCableNoServer reads differently for JACK and for ALSA, and in
// neither case shows the port.
TEST(CableWait, OneLineForEachStateThatWaits) {
  struct Case {
    MidiCableState state;
    const char* system;
    const char* port;
    const char* line;
  } cases[] = {
      {midiCableConnected, "JACK", "vjx8p:in", ""},
      {midiCableNone, "", "", ""},
      {midiCableVirtualUnconnected, "JACK", "SYXDUMP",
       "Waiting for a connection to SYXDUMP:in/out (JACK) - press any key to quit"},
      {midiCableWaitingForPort, "JACK", "vjx8p:in", "Waiting for MIDI port vjx8p:in (JACK) - press any key to quit"},
      {midiCableLost, "ALSA", "UM-ONE:UM-ONE MIDI 1 24:0",
       "Waiting for MIDI port UM-ONE:UM-ONE MIDI 1 24:0 (ALSA) to come back - press any key to quit"},
      {midiCableServerNotAnswering, "JACK", "",
       "Waiting for the JACK server, which does not answer - press any key to quit"},
      {midiCableNoServer, "JACK", "default", "Waiting for a JACK server to start - press any key to quit"},
      {midiCableNoServer, "ALSA", "ALSA sequencer", "Waiting for the ALSA sequencer - press any key to quit"},
  };
  for (const Case& c : cases) {
    MidiCableStatus status;
    status.state = c.state;
    status.system = c.system;
    status.port = c.port;
    // The state is printed on failure because the loop goes on after a mismatch, and
    // midiCableNoServer occurs twice.
    EXPECT_EQ(c.line, cableWaitText(status)) << c.state;
  }
}

}  // namespace
