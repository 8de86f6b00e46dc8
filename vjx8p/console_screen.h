// The console screen: the current tone's number and name, the channel, the
// SYSTEM EXCLUSIVE switch, the level of what sounds, the last messages received
// and the counters, the console's octave and held note.
#pragma once
#include <string>
#include "vjx8p/jx8p_state.h"

struct ScreenFacts {
  Jx8pState state;
  int activeVoices;
  int heldNote;           // the note held from the console, -1 for none
  float level;           // the outputs' peak meter, 0..1
  int octaveBase;         // the note of the console's lowest note key
  bool jackRunning;
  std::string client;     // JACK client name
  std::string status;     // the last thing to tell the user
};

// The whole screen as text, lines ended by "\r\n".
std::string consoleScreenText(const ScreenFacts& facts);
