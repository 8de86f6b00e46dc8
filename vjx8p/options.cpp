// Command line.
#include "vjx8p/options.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

// Reads the command line from left to right into Options, stopping at the first mistake with a
// message for the user. Numeric options are looked up in a table that holds both their limits and
// the wording of those limits, while text options are matched by name. When an option is repeated,
// the last value stands.
const char* const usageText =
    "Usage: vjx8p [--bank FILE] [--channel N] [--sysex on|off] [--tone N] [--name CLIENT]\n"
    "             [--connect-out PORT] [--connect-in PORT] [--no-audio-connect] [--script FILE]\n"
    "             [--hold NOTE]\n"
    "       vjx8p --render OUT.wav --events FILE [--seconds S] [--rate HZ] [--bank FILE] [--tone N]\n"
    "             [--hold NOTE]\n"
    "       vjx8p --help\n";

// Numbers an option takes: its range as the user is told it.
struct NumberOption {
  const char* name;
  double low, high;
  bool whole;
  const char* range;
};

// The range text is what the user sees in an error, so it must be changed together with low and
// high.
static const NumberOption numberOptions[] = {
    {"--channel", 1, 16, true, "1..16"},
    {"--tone", 1, 32, true, "1..32"},
    {"--hold", 0, 127, true, "a MIDI note 0..127"},
    {"--seconds", 0.01, maxRenderSeconds, false, "0.01..600 seconds"},
    {"--rate", 8000, 192000, false, "8000..192000 Hz"},
};

// The whole text must be one number within the range: "5x" and an empty text are refused, while
// "1e1" passes as 10.
static bool number(const char* text, const NumberOption& o, double* value) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  // NaN fails both comparisons and so is refused with the rest.
  if (end == text || *end != '\0' || !(v >= o.low && v <= o.high)) return false;
  // For a whole option 2.5 differs from its floor, 2, and is refused instead of being cut to 2.
  if (o.whole && v != std::floor(v)) return false;
  *value = v;
  return true;
}

// Returns false so that a caller can report and leave in one statement.
static bool fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

bool parseOptions(int argc, char** argv, Options& o, std::string* error) {
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      // Later arguments are not looked at, but a mistake before --help is still reported.
      return true;
    }
    if (arg == "--no-audio-connect") {
      o.audioConnect = false;
      continue;
    }
    const NumberOption* numeric = nullptr;
    for (const NumberOption& n : numberOptions)
      if (arg == n.name) numeric = &n;
    static const char* const textOptions[] = {"--bank", "--sysex", "--name", "--connect-out", "--connect-in",
                                              "--script", "--render", "--events"};
    bool known = numeric != nullptr;
    for (const char* t : textOptions) known = known || arg == t;
    if (!known) return fail(error, "unknown option " + arg);
    if (i + 1 >= argc) return fail(error, "missing value after " + arg);
    // The next argument is taken as the value even if it begins with a dash, so "--bank --tone"
    // names a file.
    const char* value = argv[++i];
    if (numeric) {
      double v = 0;
      // For "--tone 33" the message reads "--tone takes 1..32, not 33".
      if (!number(value, *numeric, &v)) return fail(error, arg + " takes " + numeric->range + ", not " + value);
      if (arg == "--channel") o.channel = static_cast<int>(v);
      else if (arg == "--tone") o.tone = static_cast<int>(v);
      else if (arg == "--hold") o.hold = static_cast<int>(v);
      else if (arg == "--seconds") o.seconds = v;
      else o.rate = static_cast<float>(v);
      continue;
    }
    if (arg == "--sysex") {
      // strcmp gives 0 for equal texts, so this holds when the value is neither word.
      if (std::strcmp(value, "on") && std::strcmp(value, "off")) return fail(error, "--sysex takes on or off, not " + std::string(value));
      o.systemExclusive = !std::strcmp(value, "on");
    } else if (!*value) {
      return fail(error, arg + " takes a name, not an empty one");
    } else if (arg == "--bank") o.bank = value;
    else if (arg == "--name") o.name = value;
    else if (arg == "--connect-out") o.midiOut = value;
    else if (arg == "--connect-in") o.midiIn = value;
    else if (arg == "--script") o.script = value;
    else if (arg == "--render") o.render = value;
    else o.events = value;
  }
  // Tested after the loop because the two options may come in either order.
  if (!o.render.empty() && o.events.empty()) return fail(error, "--render needs --events");
  return true;
}
