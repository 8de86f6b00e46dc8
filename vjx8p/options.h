// vjx8p's command line.
#pragma once
#include <string>

constexpr double maxRenderSeconds = 600;   // --seconds, and the latest event time

struct Options {
  std::string bank;           // --bank FILE: memory loaded at start, written by "save"
  int channel = 1;            // --channel 1..16
  bool systemExclusive = true;   // --sysex on|off
  int tone = 1;               // --tone 1..32: the tone in the edit buffer at start
  std::string name = "vjx8p"; // --name: the JACK client name
  std::string midiOut;        // --connect-out PORT: where our MIDI out goes
  std::string midiIn;         // --connect-in PORT: what feeds our MIDI in
  bool audioConnect = true;   // --no-audio-connect: leave the audio outputs alone
  std::string script;         // --script FILE: commands run at start
  std::string render;         // --render OUT.wav: no JACK, play --events offline
  std::string events;         // --events FILE
  double seconds = 2.0;       // --seconds: length of the rendering
  float rate = 48000.0f;      // --rate: sample rate of the rendering
  int hold = -1;              // --hold NOTE: a note held from the start (-1: none)
  bool help = false;          // --help: the usage, nothing else
};

// False with a message in *error for anything it does not understand, naming
// the option and what it takes.
bool parseOptions(int argc, char** argv, Options& options, std::string* error);
extern const char* const usageText;
