// The instrument on a JACK server: MIDI in and out, two audio outputs. The
// process thread works on the instrument under `lock`; everyone else takes the
// lock for each look or change.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include "vjx8p/instrument.h"

struct JackHost {
  Instrument* instrument;
  std::mutex* lock;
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
