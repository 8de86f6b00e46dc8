// The editor's four settings (TIMBRIX.INI and the command line).
#pragma once
#include <cstdint>

struct EditorSettings {
  int16_t mpuBase;          // I/O base of the MPU-401, default 0x330
  uint8_t midiChannel;      // 1..16, default 1
  char sysexDir[256];       // directory prefix of tone files, default "SYX\"
  char utilityPath[256];    // program started by GET TONE, default "SYXDUMP.EXE"
};

extern EditorSettings editorSettings;
