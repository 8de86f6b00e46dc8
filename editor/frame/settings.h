// The editor's settings: built-in defaults, then TIMBRIX.INI in the current
// directory (or the user's configuration folder, user_folders.h), then the command-line switches; each value read is echoed on the text
// screen. Written back to TIMBRIX.INI when the user quits.
#pragma once
#include <cstdint>

// The program's arguments, set by main before initSettings runs.
extern int programArgCount;
extern char** programArgs;

void initSettings();          // defaults, file, switches, then detectMpu
void parseCommandLine();      // may end the program with the usage text (exit 0)
void readSettingsFile();
bool writeSettingsFile();     // false (reported on the text screen) when it failed

int16_t hexToNumber(const char* text);
void numberToHex(int16_t value, char* text);   // text holds at least 6 characters

// The usage text, line by line; null-terminated list.
extern const char* const usageLines[];
void printUsage();
