// TIMBRIX.INI and the command-line switches.
#include "editor/frame/settings.h"
#include "editor/tone/editor_settings.h"
#include "editor/frame/user_folders.h"
#include "editor/midi/mpu_port.h"
#include "editor/midi/bank_restore.h"
#include "platform/host/files.h"
#include "platform/runtime/textscreen.h"
#include "platform/host/replacing_file.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Builds the settings in layers, each overwriting the one before: built-in defaults, the settings
// file, then the command line. initSettings runs them in that order and looks for the MPU last,
// once its address and NO MIDI mode are settled. File and switches share the letters A, C, P and U
// and the same converters, and store straight into editorSettings. writeSettingsFile turns those
// fields back into lines the reader knows; NO MIDI mode is not saved.
int programArgCount = 0;
char** programArgs = nullptr;

static const char* const defaultSysexDir = "SYX\\";
static const char* const defaultUtilityPath = "SYXDUMP.EXE";

// printUsage stops at the closing nullptr, so new lines go in front of it.
const char* const usageLines[] = {
    "",
    "TIMBRIX Programmer for Roland JX-8P Synthesizer",
    "",
    "Usage: TIMBRIX [-Axxx] [-Cy] [-D] [-Ppath] [-Upath] [-?]",
    "                -Axxx  : MPU Port Address hxxx",
    "                -Cy    : MIDI Channel y (1-16)",
    "                -N     : NO MIDI - all MIDI functions disabled.",
    "                -Ppath : Path for JX-8P SysEx files.",
    "                -Upath : Path for SysEx Utility file.",
    "                (default settings: -A330 -C1 -PSYX\\ -USYXDUMP.EXE)",
    "",
    nullptr};

void printUsage() {
  for (int i = 0; usageLines[i]; i++) textWriteLine(usageLines[i]);
}

// Each digit shifts the value by 16 and adds its place in the digit string: "330" gives 3, 51,
// 816. The result is read as a signed 16-bit number, so "8000" and above come out negative, which
// both callers take as a refusal and keep the old address.
int16_t hexToNumber(const char* text) {
  static const char digits[] = "0123456789ABCDEF";
  uint16_t v = 0;
  for (const char* c = text; *c; c++) {
    char up = (*c >= 'a' && *c <= 'z') ? static_cast<char>(*c - 'a' + 'A') : *c;
    const char* at = up ? std::strchr(digits, up) : nullptr;
    int d = at ? static_cast<int>(at - digits) : -1;
    v = static_cast<uint16_t>(v * 16 + d);
  }
  return static_cast<int16_t>(v);
}

// The buffer needs five bytes at most: four digits, as in "7FFF", and the end.
void numberToHex(int16_t value, char* text) {
  if (value < 0)
    std::strcpy(text, "-1");
  else
    std::sprintf(text, "%X", static_cast<unsigned>(value));
}

// A decimal number as the settings read it: leading blanks skipped, 0 when the
// text does not start with a number.
static long decimalValue(const char* text) { return std::strtol(text, nullptr, 10); }

// The field must have at least 256 bytes. strncpy writes no end when the value fills its 255
// characters, hence the explicit last byte.
static void copyText(char* field, const std::string& value) {
  std::strncpy(field, value.c_str(), 255);
  field[255] = 0;
}

static void setSysexDir(std::string dir) {
  dir = dir.substr(0, dir.find('\0'));   // the directory is text: it ends at a NUL byte
  // Done after the cut at the NUL, or the backslash would land behind it and be lost. "SYX"
  // becomes "SYX\", and an empty directory a single backslash.
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  copyText(editorSettings.sysexDir, dir);
}

static void writeJoined(const char* label, const char* value) {
  std::string line = std::string(label) + value;
  textWriteLine(line.c_str());
}

// letter must be given as a capital; the line may have either case, so "c:5" matches 'C'.
static bool prefixIs(const std::string& line, char letter) {
  return line.size() >= 2 && line[1] == ':' && (line[0] == letter || line[0] == letter - 'A' + 'a');
}

// Splits the file's bytes into lines (CR LF or LF), each cut to 255 characters.
static std::vector<std::string> textLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  // True while characters follow the last line end, so a final line without one still counts,
  // while a file that ends in a line end gains no empty line.
  bool pending = false;
  for (uint8_t b : bytes) {
    if (b == '\n') {
      // The CR is removed before the cut to 255 characters, so it never counts towards them.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line.substr(0, 255));
      line.clear();
      pending = false;
    } else {
      line += static_cast<char>(b);
      pending = true;
    }
  }
  if (pending) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line.substr(0, 255));
  }
  return lines;
}

void readSettingsFile() {
  textWriteLine("TIMBRIX.INI found. Reading data...");
  textWriteLine("");
  std::vector<uint8_t> bytes;
  if (readWholeFile(editorPlaces.settingsFile.c_str(), bytes, 1 << 20)) {
    std::vector<std::string> lines = textLines(bytes);
    // Without exactly this first line nothing is taken from the file, and the settings stay as
    // they were.
    if (!lines.empty() && lines[0] == "[TIMBRIX]") {
      char hex[8];
      for (size_t i = 1; i < lines.size(); i++) {
        const std::string& line = lines[i];
        std::string rest = line.size() > 2 ? line.substr(2) : std::string();
        if (prefixIs(line, 'A')) {
          int16_t value = hexToNumber(rest.c_str());
          if (value >= 0) editorSettings.mpuBase = value;
          numberToHex(value, hex);
          writeJoined("MPU Base Adress     : ", hex);
        }
        if (prefixIs(line, 'C')) {
          long value = decimalValue(rest.c_str());
          // A channel outside 1..16, or text with no number, which reads as 0, falls back to 1.
          editorSettings.midiChannel = (value >= 1 && value <= 16) ? static_cast<uint8_t>(value) : 1;
          writeJoined("JX-8P MIDI Channel  : ", std::to_string(value).c_str());
        }
        if (prefixIs(line, 'P')) {
          setSysexDir(rest);
          writeJoined("JX-8P SysEx files in: ", editorSettings.sysexDir);
        }
        if (prefixIs(line, 'B')) {
          long value = decimalValue(rest.c_str());
          // A pause below the default or above the limit is replaced by the default, so the file
          // can only lengthen it.
          editorSettings.bankPaceMillis = static_cast<int16_t>(
              value >= defaultBankPaceMillis && value <= bankPaceLimit ? value : defaultBankPaceMillis);
          writeJoined("Bank restore pause  : ", std::to_string(editorSettings.bankPaceMillis).c_str());
        }
        if (prefixIs(line, 'U')) {
          copyText(editorSettings.utilityPath, rest);
          writeJoined("SysEx Utility file  : ", editorSettings.utilityPath);
        } else {
          copyText(editorSettings.utilityPath, defaultUtilityPath);
        }
      }
    }
  }
  textWriteLine("");
}

// The file is read first, so a switch wins over the same setting in it. Needs programArgs set.
void parseCommandLine() {
  if (fileExists(editorPlaces.settingsFile.c_str())) readSettingsFile();
  char hex[8];
  for (int i = 1; i < programArgCount; i++) {
    std::string arg = std::string(programArgs[i]).substr(0, 40);
    std::string value = arg.size() > 2 ? arg.substr(2) : std::string();
    // "-c5" gives letter C and value "5". An argument without the dash gets 0 and so ends in the
    // usage branch below.
    char letter = (arg.size() >= 2 && arg[0] == '-') ? arg[1] : 0;
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter == 'A') {
      int16_t number = hexToNumber(value.c_str());
      if (number >= 0) editorSettings.mpuBase = number;
      numberToHex(number, hex);
      writeJoined("New MPU Base Adress  : ", hex);
    } else if (letter == 'C') {
      if (value.empty()) {
        editorSettings.midiChannel = 1;
      } else {
        long number = decimalValue(value.c_str());
        editorSettings.midiChannel = (number >= 1 && number <= 16) ? static_cast<uint8_t>(number) : 1;
        writeJoined("New MIDI Channel   : ", std::to_string(number).c_str());
      }
    } else if (letter == 'P') {
      // A bare -P returns to the built-in directory even when the file named another; -C and -U do
      // likewise.
      setSysexDir(value.empty() ? std::string(defaultSysexDir) : value);
      writeJoined("New Path for SysEx files: ", editorSettings.sysexDir);
    } else if (letter == 'U') {
      copyText(editorSettings.utilityPath, value.empty() ? std::string(defaultUtilityPath) : value);
      writeJoined("New Path for SysEx Utility file: ", editorSettings.utilityPath);
    } else if (letter == 'N') {
      mpu.noMidi = 1;
    } else {
      printUsage();
      std::exit(0);
    }
  }
}

void initSettings() {
  textClear();
  if (editorPlaces.asked) enterUserFolders();
  // Cleared before the command line is parsed, because -N sets it there.
  mpu.noMidi = 0;
  editorSettings.mpuBase = 0x330;
  mpu.replyTimeout = 150;
  editorSettings.midiChannel = 1;
  copyText(editorSettings.sysexDir, defaultSysexDir);
  copyText(editorSettings.utilityPath, defaultUtilityPath);
  editorSettings.bankPaceMillis = defaultBankPaceMillis;
  parseCommandLine();
  detectMpu();
}

// Writes "A:330" and "C:1" style lines under the heading the reader insists on, and hands the
// whole text over in one call. An empty SysEx directory is left out, since reading "P:" back would
// turn it into a backslash. On failure the reason is shown and false returned; the settings in
// memory are untouched.
bool writeSettingsFile() {
  char hex[8];
  numberToHex(editorSettings.mpuBase, hex);
  std::string text = "[TIMBRIX]\r\n";
  text += std::string("A:") + hex + "\r\n";
  text += "C:" + std::to_string(editorSettings.midiChannel) + "\r\n";
  if (editorSettings.sysexDir[0]) text += std::string("P:") + editorSettings.sysexDir + "\r\n";
  // Only a pause the user chose is written, and before U: since every line after
  // U: puts the utility path back to its default when the file is read.
  if (editorSettings.bankPaceMillis != defaultBankPaceMillis)
    text += "B:" + std::to_string(editorSettings.bankPaceMillis) + "\r\n";
  text += std::string("U:") + (editorSettings.utilityPath[0] ? editorSettings.utilityPath : "syxdump.exe") + "\r\n";
  if (replaceFile(editorPlaces.settingsFile.c_str(), reinterpret_cast<const uint8_t*>(text.data()), text.size())) return true;
  textWriteLine("TIMBRIX.INI could not be written - settings not saved!");
  textWriteLine(lastFileError());
  return false;
}
