/*
 * Turns settings text into the fields of utilitySettings and back, driven by one table that gives
 * each setting its key, kind, default and field. Lines of the settings file, words of the
 * hand-over variable and the defaults all pass through readLine, so the same checks hold for each
 * source. Later text overwrites earlier text, which is why the handed-over words are read last.
 * The driver is selected and the irq checked only after both sources are in. A line in error is
 * reported and leaves its field alone, and reading goes on with the next one.
 */
#include "dumputil/utility_settings.h"
#include "dumputil/midi_drivers.h"
#include "dumputil/settings_handover.h"
#include "platform/host/files.h"
#include "platform/host/replacing_file.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

UtilitySettings utilitySettings;

namespace {

enum class SettingKind { number, address, flag, text };   // an address is a number written in hexadecimal

// The kind picks which of the two pointers is used; the other is null. For text rows the default's
// length is also the longest value readLine accepts, so it must fit the field with its terminating
// zero.
struct SettingRow {
  const char* key;
  SettingKind kind;
  const char* defaultText;
  // Must keep the whole written line within 79 characters: splitLines would hand the tail of a
  // longer one to readLine as a line of its own, without its semicolon.
  const char* comment;
  int16_t* number;   // number, address and flag rows
  char* text;        // text rows, room for the default's length
  long lowest = INT16_MIN;   // number rows: what the field takes
  long highest = INT16_MAX;
};

// A port above 7FFFh is stored as a negative number, 0x8330 as -31952; rowText goes through
// uint16_t to print it as 0x8330 again.
constexpr long highestPort = 0xFFFF;   // the I/O address space

// The order is that of the written file, and the first detectedRows rows must stay the detected
// ones, since firstRunSettings skips them by index.
const SettingRow settingRows[] = {
    {"Interface", SettingKind::text, "MPU", "Supported types are: MPU, SB or GUS", nullptr,
     utilitySettings.interfaceName},
    {"Port", SettingKind::address, "0x330", "Suggestions: MPU 0x330, SB 0x220, GUS 0x220", &utilitySettings.port,
     nullptr, 0, highestPort},
    {"Irq", SettingKind::number, "2", "Use -1 for polling. Suggestions: MPU 2, SB 7, GUS 15", &utilitySettings.irq,
     nullptr},
    {"Delay1", SettingKind::number, "10", "Increase this to get slower overall sending", &utilitySettings.delay1,
     nullptr},
    {"Delay2", SettingKind::number, "50", "Delay in milliseconds between sysex blocks", &utilitySettings.delay2,
     nullptr},
    {"Timeout", SettingKind::number, "1000", "Receive timeout in milliseconds", &utilitySettings.timeout, nullptr},
    {"Extension", SettingKind::text, "SYX", "Default extension for sysex files", nullptr, utilitySettings.extension},
    {"SysexOnly", SettingKind::flag, "True", "Set to False to receive other data than sysex",
     &utilitySettings.sysexOnly, nullptr},
    {"RealtimeData", SettingKind::flag, "False", "Set to True to receive Midi Realtime Data",
     &utilitySettings.realtimeData, nullptr},
    {"Echo", SettingKind::flag, "False", "Set to True to echo incoming data while sending", &utilitySettings.echo,
     nullptr},
};

constexpr size_t rowCount = sizeof settingRows / sizeof settingRows[0];
constexpr size_t detectedRows = 3;   // Interface, Port and Irq come from the detection

// "Key=value", padded with tabs to the comment column, then "; comment".
std::string rowText(const SettingRow& row) {
  char value[16];
  switch (row.kind) {
    case SettingKind::number:
      snprintf(value, sizeof value, "%d", int(*row.number));
      break;
    case SettingKind::address:
      snprintf(value, sizeof value, "0x%X", unsigned(uint16_t(*row.number)));
      break;
    case SettingKind::flag:
      snprintf(value, sizeof value, "%s", *row.number ? "True" : "False");
      break;
    case SettingKind::text:
      snprintf(value, sizeof value, "%s", row.text);
      break;
  }
  std::string text = std::string(row.key) + "=" + value;
  // Brings the comment to column 24 with tab stops 8 apart: "Irq=2" has 5 characters and gets 3
  // tabs, "RealtimeData=False" has 18 and gets 1. From 24 characters on there is no tab.
  int tabs = 3 - int(text.size()) / 8;
  for (int t = 0; t < tabs; t++) text += '\t';
  return text + "; " + row.comment + "\n";
}

// The lines as a C reader with an 80-character buffer sees them: at most 79
// characters each, a longer line coming as several.
std::vector<std::string> splitLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (uint8_t b : bytes) {
    line += char(b);
    // The newline counts among the 79. After exactly 79 other characters it comes as a line of its
    // own, which readLine takes as empty.
    if (b == '\n' || line.size() == 79) {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Leading digits in the base; false when there are none. Values beyond what a long
// long holds come back saturated, which no field's range takes.
bool leadingNumber(const char* text, int base, long long& number) {
  char* end;
  number = strtoll(text, &end, base);
  return end != text;
}

// Hexadecimal after "0X", else hexadecimal before a final "H", else signed decimal;
// -999 marks nothing read.
bool readNumber(const char* value, long long& number) {
  char upper[80];
  size_t length = strlen(value);
  if (length >= sizeof upper) length = sizeof upper - 1;
  for (size_t i = 0; i < length; i++) upper[i] = char(toupper(static_cast<unsigned char>(value[i])));
  upper[length] = 0;
  const long long nothing = -999;
  number = nothing;
  // 0x330 and 330h both give 816, while a plain 330 stays decimal 330, also for the port.
  bool got = upper[0] == '0' && upper[1] == 'X' && leadingNumber(upper + 2, 16, number);
  if (!got && length > 0 && upper[length - 1] == 'H') {
    upper[length - 1] = 0;
    got = leadingNumber(upper, 16, number);
    upper[length - 1] = 'H';
  }
  if (!got) got = leadingNumber(upper, 10, number);
  return got && number != nothing;
}

bool readFlag(const char* value, int16_t& field) {
  // strchr also finds the terminating zero, so an empty value would match here without the second
  // test; it counts as False below.
  if (strchr("1YyTt", value[0]) && value[0]) {
    field = 1;
    return true;
  }
  if (!value[0] || strchr("0NnFf", value[0])) {
    field = 0;
    return true;
  }
  return false;
}

// One line of the file; false when it is in error (reported).
bool readLine(const char* path, std::string line) {
  size_t semicolon = line.find(';');
  if (semicolon != std::string::npos) line.erase(semicolon);
  // Takes off the line end and the tabs before a comment, but not blanks (32): "Extension=SYX "
  // keeps its blank and is then too long for the field.
  while (!line.empty() && (static_cast<unsigned char>(line.back()) < 32 || static_cast<unsigned char>(line.back()) > 127))
    line.pop_back();
  if (line.empty()) return true;
  // Splits at the last equals sign, so a value cannot hold one: what stands before it would join
  // the key and match no row.
  size_t equals = line.rfind('=');
  if (equals == std::string::npos) {
    fprintf(stderr, "Error in %s, invalid line:\n%s\n\n", path, line.c_str());
    return false;
  }
  std::string key = line.substr(0, equals), value = line.substr(equals + 1);
  for (const SettingRow& row : settingRows) {
    if (strcasecmp(row.key, key.c_str()) != 0) continue;
    switch (row.kind) {
      case SettingKind::number:
      case SettingKind::address: {
        long long number;
        if (!readNumber(value.c_str(), number)) {
          fprintf(stderr, "Error in %s, invalid format:\n%s=%s\n\n", path, key.c_str(), value.c_str());
          return false;
        }
        if (number < row.lowest || number > row.highest) {
          fprintf(stderr, "Error in %s, value out of range:\n%s=%s\n\n", path, key.c_str(), value.c_str());
          return false;
        }
        *row.number = int16_t(number);   // a port above 7FFFh keeps its 16 bits
        return true;
      }
      case SettingKind::flag:
        if (readFlag(value.c_str(), *row.number)) return true;
        fprintf(stderr, "Error in %s, invalid boolean:\n%s=%s\n\n", path, key.c_str(), value.c_str());
        return false;
      case SettingKind::text:
        if (value.size() > strlen(row.defaultText)) {
          fprintf(stderr, "Error in %s, too long argument:\n%s=%s\n\n", path, key.c_str(), value.c_str());
          return false;
        }
        strcpy(row.text, value.c_str());
        return true;
    }
  }
  fprintf(stderr, "Error in %s, unknown line:\n%s=%s\n\n", path, key.c_str(), value.c_str());
  return false;
}

// The row's default, as the file would give it.
void takeDefault(const SettingRow& row) { readLine("", std::string(row.key) + "=" + row.defaultText); }

// The handed-over settings, each blank-separated word one line; false on errors.
bool takeHandedOver() {
  const char* handed = getenv(settingsHandOverVariable);
  if (!handed) return true;
  bool ok = true;
  std::string word;
  // The terminating zero ends the last word as a blank does, so that word is still read before the
  // loop stops. Several blanks in a row leave an empty word, which is skipped.
  for (const char* p = handed;; p++) {
    if (*p && *p != ' ' && *p != '\t') {
      word += *p;
      continue;
    }
    if (!word.empty()) ok &= readLine(settingsHandOverVariable, word);
    word.clear();
    if (!*p) break;
  }
  return ok;
}

}  // namespace

void clearUtilitySettings() { memset(&utilitySettings, 0, sizeof utilitySettings); }

bool firstRunSettings() {
  clearUtilitySettings();
  bool detected = false;
  for (const InterfaceRow* row = interfaceTable; row->name; row++)
    if (row->driver.detect()) {
      detected = true;
      break;
    }
  // After a detection the first three rows are left alone; otherwise the loop starts at 0 and
  // gives every row its default.
  for (size_t i = detected ? detectedRows : 0; i < rowCount; i++) takeDefault(settingRows[i]);
  return takeHandedOver();
}

bool saveSettingsFile(const char* path) {
  std::string text;
  for (const SettingRow& row : settingRows) text += rowText(row);
  ReplacingFile* f = replacingFileOpen(path);
  if (!f) return false;
  replacingFileWrite(f, text.data(), text.size());
  return replacingFileCommit(f);   // a failed write fails the whole replacement
}

bool writeSettingsFile(const char* path) {
  firstRunSettings();
  if (saveSettingsFile(path)) return true;
  fprintf(stderr, "Error writing file %s: %s\n", path, lastFileError());
  return false;
}

// Fields are not cleared first: a key the file lacks keeps its earlier value, and the last of
// several equal keys counts. An unreadable file ends the call at once, before the handed-over
// settings and the driver.
bool readSettingsFile(const char* path) {
  inputRingClear();
  bool ok = true;
  if (*path) {
    std::vector<uint8_t> bytes;
    if (!fileExists(path) || !readWholeFile(path, bytes, 1 << 20)) return false;
    for (const std::string& line : splitLines(bytes)) ok &= readLine(path, line);
  }
  ok &= takeHandedOver();
  if (!selectInterface(utilitySettings.interfaceName)) {
    fprintf(stderr, "Unknown interface '%s'\n", utilitySettings.interfaceName);
    ok = false;
  }
  // Checked on the final value, not line by line: an Irq=99 in the file passes when the hand-over
  // sets -1.
  if (utilitySettings.irq < -1 || utilitySettings.irq > 15) {
    fprintf(stderr, "Invalid irq in %s\n", *path ? path : settingsHandOverVariable);
    ok = false;
  }
  return ok;
}
