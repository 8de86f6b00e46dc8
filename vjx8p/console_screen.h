// The console screen: the current tone's number and name, the channel, the
// SYSTEM EXCLUSIVE switch, the last messages received and the counters.
#pragma once
#include <string>
#include "vjx8p/jx8p_state.h"

struct ScreenFacts {
  Jx8pState state;
  int activeVoices;
  bool jackRunning;
  std::string client;     // JACK client name
  std::string status;     // the last thing to tell the user
};

// The whole screen as text, lines ended by "\r\n".
std::string consoleScreenText(const ScreenFacts& facts);
