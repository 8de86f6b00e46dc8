// The instrument on a JACK server: MIDI in and out, two audio outputs. While
// the client is active the process thread alone works on the instrument; it
// takes the console's actions and gives its view through `handover` (no lock).
#pragma once
#include <atomic>
#include <string>
#include "vjx8p/handover.h"
#include "vjx8p/instrument.h"

struct JackHost {
  Instrument* instrument;
  Handover* handover;
  std::atomic<float> pendingRate{0};   // a new sample rate, for the process thread to take
  void* client;                    // jack_client_t, null while there is none
  void* midiIn;
  void* midiOut;
  void* audio[2];
  std::atomic<bool> serverGone;    // set by JACK when the server shut us down
  std::string shutdownReason;
  bool noServer = false;           // the last open failed because no server answered
};

// Opens the client `name` (never starting a server) and its ports
// name:in, name:out, name:left and name:right, activates it and makes the
// connections asked for (an empty name: none). False with a message (and noServer
// set when no server answered).
bool openJackHost(JackHost& host, const std::string& name, const std::string& connectOut, const std::string& connectIn,
                  bool connectAudio, std::string* error);
// After the server went away, or at the end.
void closeJackHost(JackHost& host);
