// The utility's settings: the ten values of its settings file, the file's name
// beside the program, writing it with detected values on the first run and reading
// it with every check.
#pragma once
#include <cstddef>
#include <cstdint>

struct UtilitySettings {
  char interfaceName[4];   // "MPU", "SB" or "GUS"
  int16_t port;            // I/O base address
  int16_t irq;             // interrupt line, -1 for polling
  int16_t delay1;          // per-byte pacing count when sending
  int16_t delay2;          // pause after each F7h when sending, milliseconds
  int16_t timeout;         // end of a dump after this many milliseconds without data
  char extension[4];       // added to names without one
  int16_t sysexOnly;       // keep only system-exclusive messages when receiving
  int16_t realtimeData;    // keep real-time bytes F8h-FFh when receiving
  int16_t echo;            // pass incoming data to the output while sending
};

extern UtilitySettings utilitySettings;

// The program's own path with the extension of its file name replaced by ".ini"
// (".ini" appended when it has none).
void settingsPath(char* path, size_t size);
void clearUtilitySettings();
// Detects an interface and writes the settings file; false after printing
// "Error writing file ...".
bool writeSettingsFile(const char* path);
// Reads the settings file and selects the driver; false when it has errors (each
// one reported on standard error).
bool readSettingsFile(const char* path);
