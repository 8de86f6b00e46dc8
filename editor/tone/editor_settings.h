// The editor's settings (TIMBRIX.INI and the command line).
#pragma once
#include <cstdint>

struct EditorSettings {
  int16_t mpuBase;          // I/O base of the MPU-401, default 0x330
  uint8_t midiChannel;      // 1..16, default 1
  char sysexDir[256];       // directory prefix of tone files, default "SYX\"
  char utilityPath[256];    // program started by GET TONE, default "SYXDUMP.EXE"
  int16_t bankPaceMillis;   // pause after every message of a bank restore, at least 50
};

extern EditorSettings editorSettings;
