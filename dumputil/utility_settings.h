// The utility's settings: the ten values of its settings file, writing it with
// detected values on the first run and reading it with every check; settings a
// calling program hands over (settings_handover.h) count over the file's.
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

void clearUtilitySettings();
// The values of a first run: the detected interface's Interface, Port and Irq
// (every row's default when none is found), the other rows' defaults, and the
// handed-over settings on top. False when those have errors (each reported).
bool firstRunSettings();
// Writes the values as they are now into a whole new file (replacing_file.h);
// false, the file as it was, with the reason in lastFileError.
bool saveSettingsFile(const char* path);
// firstRunSettings and saveSettingsFile; false after printing
// "Error writing file PATH: REASON".
bool writeSettingsFile(const char* path);
// Reads the settings file (none when path is empty: the values stay as they are),
// then the handed-over settings, and selects the driver; false when either has
// errors (each one reported on standard error) or the file cannot be read.
bool readSettingsFile(const char* path);
