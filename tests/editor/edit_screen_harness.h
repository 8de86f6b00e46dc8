// Shared set-up for the tests that run the editor's screens for real: headless
// graphics on the virtual clock, an MPU-401 in UART mode that records its data
// port, tones to show, the Edit Tone screen drawn whole, and what the bytes sent
// and the files written hold.
#pragma once
#include "editor/tone/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/tone/tone_files.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/input.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/script_player.h"
#include "platform/machine/clock.h"
#include "platform/video/graphics.h"
#include "platform/machine/cpu.h"
#include "platform/presentation/graphics_mode.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace editharness {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint8_t>;
using Sent = std::vector<std::pair<int, int>>;   // parameter, value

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

inline Bytes fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// line, newline, n times over: a script that presses one key again and again.
inline std::string repeated(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += line + "\n";
  return s;
}

// Nothing unsaved: the tone may be replaced without asking.
inline void markToneUnmodified() {
  editorState.toneModified = 0;
  editorState.confirmLoad = 1;
  editorState.confirmNew = 1;
}

// The Edit Tone screen drawn afresh with every control.
inline void drawWholeEditScreen() {
  clearScreen();
  drawEditScreen(1);
  drawControl(16, 1, controlAll);
}

// One parameter message on channel 1: group 0x20 a tone parameter, 0x30 a patch setting.
inline Bytes parameterMessage(uint8_t group, int parameter, int value) {
  return {0xF0, 0x41, 0x36, 0x00, 0x21, group, 0x01, uint8_t(parameter), uint8_t(value), 0xF7};
}
inline Bytes toneParameterMessage(int parameter, int value) { return parameterMessage(0x20, parameter, value); }
inline Bytes patchParameterMessage(int parameter, int value) { return parameterMessage(0x30, parameter, value); }

// The (parameter, value) pairs of bytes that must be nothing but parameter
// messages of the group; anything else fails the test.
inline Sent parameterPairs(const Bytes& b, uint8_t group) {
  Sent sent;
  EXPECT_EQ(0u, b.size() % 10);
  for (size_t i = 0; i + 10 <= b.size(); i += 10) {
    EXPECT_EQ(parameterMessage(group, b[i + 7], b[i + 8]), Bytes(b.begin() + i, b.begin() + i + 10));
    sent.push_back({b[i + 7], b[i + 8]});
  }
  return sent;
}

inline std::vector<int> parametersOf(const Sent& sent) {
  std::vector<int> p;
  for (auto& s : sent) p.push_back(s.first);
  return p;
}

inline std::vector<int> valuesOf(const Sent& sent, int parameter) {
  std::vector<int> v;
  for (auto& s : sent)
    if (s.first == parameter) v.push_back(s.second);
  return v;
}

// A screen run for real, every MIDI byte it sends recorded: startRecording() in
// SetUp, play() for each script.
class RecordedScreenRun : public ::testing::Test {
 protected:
  void startRecording() {
    startHeadlessGraphics();
    resetScriptedInput();
    attachRecordingMpu(device);
  }
  void TearDown() override {
    scriptStop();
    portReleaseAll();
  }

  // Plays the script through screen(); returns the bytes sent. A script with
  // steps left over means the screen closed too early: closedEarly says so.
  Bytes play(const std::string& script, void (*screen)(), const char* closedEarly) {
    std::string error;
    EXPECT_TRUE(scriptLoadText(script.c_str(), error)) << error;
    device.data.clear();
    startMs = monotonicMillis();
    screen();
    EXPECT_FALSE(scriptRunning()) << closedEarly;
    return device.data;
  }

  RecordingMpu device;
  uint64_t startMs = 0;   // when the last play() began
};

}  // namespace editharness
