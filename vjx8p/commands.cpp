// Panel commands.
#include "vjx8p/commands.h"
#include <cstdlib>
#include <sstream>

// Both help lines are plain text, separate from the key handling in commandForKey; a changed key
// has to be changed here too.
const char* const consoleKeyHelp =
    "1-8 tone of the bank  a b c d bank  <- -> step  x SYSTEM EXCLUSIVE  + - channel  w write bank file  q quit";
const char* const consoleNoteKeyHelp = "f g h j k l ; ' notes C..C  t y i o p sharps  [ ] octave  space hold";

// The piano octave on the keyboard: home row white keys, the row above the black ones.
static const char noteKeys[] = "ftgyhjikolp;'";

static const int tonesPerBank = 8;

static Command make(CommandKind kind, int number = 0, const std::string& text = "", int milliseconds = 0) {
  return {kind, number, text, milliseconds};
}

// Accepts a word only if all of it is a number within low..high; otherwise *value is untouched.
// "12x" fails because parsing stops at the x, and the empty word needs its own test because strtol
// gives 0 for it. A number too large for long is clamped by strtol and then fails the range test.
static bool wholeNumber(const std::string& word, int low, int high, int* value) {
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0' || v < low || v > high) return false;
  *value = static_cast<int>(v);
  return true;
}

// Splits at white space, so a file name with a space in it counts as too many words. A verb with a
// bad or out-of-range argument matches no line and falls through to the last return: "tone 33"
// ends as "not a command".
Command parseCommandLine(const std::string& line) {
  std::istringstream words(line);
  std::string verb, argument, rest;
  words >> verb >> argument >> rest;
  if (verb.empty() || verb[0] == '#') return make(commandNone);
  std::string more;
  words >> more;
  // Only note may have a third word, and nothing may have a fourth.
  if (!more.empty() || (!rest.empty() && verb != "note")) return make(commandBad, 0, "too many words: " + line);
  int n = 0;
  if (verb == "tone" && wholeNumber(argument, 1, 32, &n)) return make(commandTone, n);
  if (verb == "next" && argument.empty()) return make(commandToneStep, 1);
  if (verb == "previous" && argument.empty()) return make(commandToneStep, -1);
  if (verb == "sysex" && argument == "on") return make(commandSysex, 1);
  if (verb == "sysex" && argument == "off") return make(commandSysex, 0);
  // 2 means toggle, beside 1 for on and 0 for off; the x key sends the same number.
  if (verb == "sysex" && argument == "toggle") return make(commandSysex, 2);
  if (verb == "channel" && argument == "+") return make(commandChannelStep, 1);
  if (verb == "channel" && argument == "-") return make(commandChannelStep, -1);
  if (verb == "channel" && wholeNumber(argument, 1, 16, &n)) return make(commandChannel, n);
  if (verb == "save") return make(commandSave, 0, argument);
  if (verb == "dump") return make(commandDump, 0, argument);
  if (verb == "wait" && wholeNumber(argument, 0, 3600000, &n)) return make(commandWait, n);
  if (verb == "quit" && argument.empty()) return make(commandQuit);
  // -1 lies outside the note range 0..127, so it cannot be confused with a note to hold.
  if (verb == "hold" && argument == "off") return make(commandHold, -1);
  if (verb == "hold" && wholeNumber(argument, 0, 127, &n)) return make(commandHold, n);
  if (verb == "note" && wholeNumber(argument, 0, 127, &n)) {
    // Stands when no length is given, since wholeNumber is then not called.
    int ms = consoleNoteMs;
    if (!rest.empty() && !wholeNumber(rest, 1, 60000, &ms)) return make(commandBad, 0, "note N [MS]: MS is 1..60000: " + line);
    return make(commandNote, n, "", ms);
  }
  return make(commandBad, 0, "not a command: " + line);
}

// currentTone counts from 0, while the tone number in the command counts from 1, as in a typed
// "tone" line.
Command commandForKey(int key, int currentTone) {
  // Keeps the bank and changes the place in it: at currentTone 10, key 5 gives 10 / 8 * 8 + 5 =
  // 13.
  if (key >= '1' && key <= '8') return make(commandTone, currentTone / tonesPerBank * tonesPerBank + (key - '0'));
  // Keeps the place and changes the bank: at currentTone 10, key d gives 3 * 8 + 2 + 1 = 27.
  if (key >= 'a' && key <= 'd') return make(commandTone, (key - 'a') * tonesPerBank + currentTone % tonesPerBank + 1);
  // The index is the number of semitones above the C on the f key, so the order of noteKeys
  // matters: h, at index 4, is E.
  for (int i = 0; noteKeys[i]; i++)
    if (key == noteKeys[i]) return make(commandKeyNote, i);
  switch (key) {
    case '[': return make(commandOctave, -1);
    case ']': return make(commandOctave, 1);
    case ' ': return make(commandHoldToggle);
    case '>': return make(commandToneStep, 1);
    case '<': return make(commandToneStep, -1);
    case 'x': return make(commandSysex, 2);
    case '+': return make(commandChannelStep, 1);
    case '-': return make(commandChannelStep, -1);
    case 'w': return make(commandSave);
    case 'q': return make(commandQuit);
    // An unbound key does nothing, just like an empty line, and is not reported as a bad command.
    default: return make(commandNone);
  }
}
