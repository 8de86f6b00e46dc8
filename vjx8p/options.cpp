// Command line.
#include "vjx8p/options.h"
#include <cstdlib>
#include <cstring>

// Reads the command line into Options, one option and its value at a time, and stops at the first
// error with a message. Options not given keep the values the caller passed in.
const char* const usageText =
    "Usage: vjx8p [--bank FILE] [--channel N] [--sysex on|off] [--tone N] [--name CLIENT]\n"
    "             [--connect-out PORT] [--connect-in PORT] [--no-audio-connect] [--script FILE]\n"
    "       vjx8p --render OUT.wav --events FILE [--seconds S] [--rate HZ] [--bank FILE] [--tone N]\n";

static bool number(const char* text, double low, double high, double* value) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  // The text must be a number to its very end, so "12x" and an empty value are refused.
  if (end == text || *end != '\0' || v < low || v > high) return false;
  *value = v;
  return true;
}

bool parseOptions(int argc, char** argv, Options& o, std::string* error) {
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    // The one option without a value, so it is handled before the next argument is taken.
    bool flag = arg == "--no-audio-connect";
    if (flag) {
      o.audioConnect = false;
      continue;
    }
    if (i + 1 >= argc) {
      *error = "missing value after " + arg;
      return false;
    }
    // Taken whatever it looks like: "--bank --tone" names a file called --tone.
    const char* value = argv[++i];
    double v = 0;
    // A value that fails its test falls through to the last branch, so --channel 2.5 or --tone 33
    // is reported as a bad option.
    if (arg == "--bank") o.bank = value;
    else if (arg == "--channel" && number(value, 1, 16, &v) && v == static_cast<int>(v)) o.channel = static_cast<int>(v);
    else if (arg == "--tone" && number(value, 1, 32, &v) && v == static_cast<int>(v)) o.tone = static_cast<int>(v);
    else if (arg == "--sysex" && (!std::strcmp(value, "on") || !std::strcmp(value, "off"))) o.systemExclusive = !std::strcmp(value, "on");
    else if (arg == "--name" && *value) o.name = value;
    else if (arg == "--connect-out") o.midiOut = value;
    else if (arg == "--connect-in") o.midiIn = value;
    else if (arg == "--script") o.script = value;
    else if (arg == "--render") o.render = value;
    else if (arg == "--events") o.events = value;
    else if (arg == "--seconds" && number(value, 0.01, 600, &v)) o.seconds = v;
    else if (arg == "--rate" && number(value, 8000, 192000, &v)) o.rate = static_cast<float>(v);
    else {
      *error = "bad option: " + arg + " " + value;
      return false;
    }
  }
  // Checked after the loop so that the two options may come in either order.
  if (!o.render.empty() && o.events.empty()) {
    *error = "--render needs --events";
    return false;
  }
  return true;
}
