// Shared set-up for the Edit Tone screen's tests: headless graphics on the virtual
// clock, an MPU-401 in UART mode that records its data port, and tones to show.
#pragma once
#include "editor/frame/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "editor/tone/tone_files.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/input.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/script_player.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/portbus.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace editharness {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint8_t>;

// Always ready, never answers; keeps every byte written to the data port.
struct RecordingMpu : PortDevice {
  Bytes data;
  uint8_t portRead(uint16_t port) override { return port == 0x331 ? 0x80 : 0xFF; }
  void portWrite(uint16_t port, uint8_t value) override {
    if (port == 0x330) data.push_back(value);
  }
};

inline std::string fixturePath() {
  const char* env = getenv("TIMBRIX_FIXTURES");
  std::string dir = env && *env ? env : "tests/fixtures";
  return dir + "/jx8p-factory-bank-1-32.syx";
}

// The first factory tone (PIANO 1) in the slots.
inline bool loadFirstFactoryTone() {
  clearTone();
  if (!loadToneFile(fixturePath().c_str(), false)) return false;
  syncSlotsFromImage();
  return true;
}

inline void startHeadlessGraphics() {
  setenv("JXP_VIDEO", "headless", 1);
  useVirtualClock(12, 0, 0, 0);
  if (!graphicsActive()) {
    registerDisplayDriver(driverEgaVga);
    for (int font = fontTriplex; font <= fontGothic; font++) registerStrokeFont(font);
    ASSERT_TRUE(enterGraphics()) << graphicsErrorText();
  }
  setBackgroundColour(0);
  clearScreen();
}

inline void attachRecordingMpu(RecordingMpu& device) {
  portReleaseAll();
  portClaim(0x330, 0x331, &device);
  editorSettings.mpuBase = 0x330;
  editorSettings.midiChannel = 1;
  mpu = {0, 0, -1, 150, 0, 0, 0};
}

// Fresh input for a scripted run: empty keyboard, a mouse at rest, no script.
inline void resetScriptedInput() {
  keyboardClear();
  unsetenv("JXP_MOUSE");
  mouseModelReset();
  mouseDetect();
  scriptStop();
  scriptSetIdleExit(20000);
}

inline Pixels screenPixels() { return Pixels(frameBuffer(), frameBuffer() + screenWidth * screenHeight); }

// Pixels that differ between two pictures.
inline int differingPixels(const Pixels& a, const Pixels& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
  return n;
}

}  // namespace editharness
