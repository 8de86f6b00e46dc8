// What the panel can be told: by a key on the console, a line of a script or a
// line on standard input.
#pragma once
#include <string>

enum CommandKind {
  commandNone,
  commandTone,        // number 1..32: press that tone button
  commandToneStep,    // number -1 or +1: the tone before or after the current one
  commandSysex,       // number 0 off, 1 on, 2 toggle
  commandChannel,     // number 1..16
  commandChannelStep, // number -1 or +1
  commandSave,        // text: the bank file (empty: the one given with --bank)
  commandDump,        // text: a file for the state as JSON (empty: standard output)
  commandWait,        // number: milliseconds
  commandNote,        // number: the note 0..127, sounding `milliseconds`
  commandHold,        // number: the note 0..127 to hold, -1 to release
  commandKeyNote,     // number: 0..12 semitones above the console's octave
  commandOctave,      // number -1 or +1: the console's octave
  commandHoldToggle,  // hold the note last played, or release the one held
  commandQuit,
  commandBad,         // text: what is wrong
};

struct Command {
  CommandKind kind;
  int number;
  std::string text;
  int milliseconds;   // commandNote: how long it sounds
};

constexpr int consoleNoteMs = 400;   // a key or "note N" without a time sounds this long

// "tone N", "next", "previous", "sysex on|off|toggle", "channel N", "channel +|-",
// "save [FILE]", "dump [FILE]", "wait MS", "note N [MS]", "hold N|off", "quit";
// blank lines and # comments give commandNone.
Command parseCommandLine(const std::string& line);

// Console keys: 1..8 the tone buttons of the current bank of eight, a b c d the
// banks, Left/Right (given as '<' '>') the tone before/after, x the switch,
// + - the channel, w write the bank file, q quit; f g h j k l ; ' the white keys
// C..C of an octave, t y i o p its sharps, [ ] the octave down and up, Space hold.
Command commandForKey(int key, int currentTone);

extern const char* const consoleKeyHelp;
extern const char* const consoleNoteKeyHelp;
