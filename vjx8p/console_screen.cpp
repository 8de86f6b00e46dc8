// Console screen.
#include "vjx8p/console_screen.h"
#include <cstdarg>
#include <cstdio>
#include "jx8p/bank.h"
#include "vjx8p/commands.h"
#include "vjx8p/level_meter.h"

// Builds the whole console screen as one string from a ScreenFacts; nothing here writes to the
// terminal. The text starts by sending the cursor home, each row ends by erasing what is left of
// it, and the last sequence erases everything below. A new screen therefore overwrites the old one
// in place, without a full clear that would flicker.
static const char* const blankLine = "\x1b[K\r\n";

static std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 255 characters is cut, but the erase sequence and line end are appended afterwards,
// so even a cut row ends properly.
static std::string line(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return std::string(text) + "\x1b[K\r\n";
}

static std::string toneName(const ToneValues& tone) {
  std::string name;
  for (int i = 0; i < toneNameLength; i++) {
    uint8_t c = tone.values[i];
    // Name bytes can come from received messages; a control byte such as 0x1B would otherwise
    // reach the terminal and upset the screen.
    name += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  return name;
}

// "C4", "F#2": middle C is C4.
static std::string noteName(int note) {
  static const char* const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  if (note < 0) return "-";
  // Note 60 gives names[0] and 60 / 12 - 1 = 4, so C4; notes 0 to 11 fall in octave -1.
  return names[note % 12] + std::to_string(note / 12 - 1);
}

// "-12", "0"; "-inf" for silence.
static std::string levelText(float level) {
  int decibels = levelDecibels(level);
  return decibels == levelSilent ? "-inf" : std::to_string(decibels);
}

std::string consoleScreenText(const ScreenFacts& f) {
  const Jx8pState& s = f.state;
  std::string text = "\x1b[H";
  text += line("vjx8p - a JX-8P on JACK   client %s   %s", f.client.c_str(), f.jackRunning ? "running" : "NO JACK SERVER");
  text += blankLine;
  text += line("  TONE %s  (%2d)   \"%s\"", jx8p::slotName(s.currentTone).text, s.currentTone + 1,
               toneName(s.memory[s.currentTone]).c_str());
  text += line("  EDIT BUFFER       \"%s\"   LEVEL %4s dB", toneName(s.edit).c_str(), levelText(f.level).c_str());
  text += line("  MIDI CHANNEL %-2d   SYSTEM EXCLUSIVE %s   VOICES %d/6   KEYS FROM %-3s  HELD %s", s.channel,
               s.systemExclusive ? "ON " : "OFF", f.activeVoices, noteName(f.octaveBase).c_str(), noteName(f.heldNote).c_str());
  text += blankLine;
  const MessageCounters& c = s.counters;
  text += line("  received %u   whole tones %u   parameters %u   writes %u   notes %u", c.received, c.wholeTones,
               c.parameters, c.writes, c.notes);
  text += line("  ignored %u   malformed %u", c.ignored, c.malformed);
  text += blankLine;
  text += line("  last messages:");
  for (const RecentMessage& m : s.recent) {
    // An entry not yet filled still takes a row, so the rows below stay where they are.
    if (m.length == 0) {
      text += blankLine;
      continue;
    }
    std::string bytes;
    char hex[4];
    for (int i = 0; i < m.shown; i++) {
      std::snprintf(hex, sizeof hex, "%02X ", m.bytes[i]);
      bytes += hex;
    }
    // A 15-byte message with 12 bytes kept ends in "... (15 bytes)".
    if (m.length > m.shown) bytes += "... (" + std::to_string(m.length) + " bytes)";
    text += line("    %s", bytes.c_str());
  }
  text += blankLine;
  text += line("  %s", consoleKeyHelp);
  text += line("  %s", consoleNoteKeyHelp);
  text += line("  %s", f.status.c_str());
  text += "\x1b[J";
  return text;
}
