// The Edit Tone screen made ready for a benchmark, headless on the real clock: the
// graphics and mouse started once, then for each run the benchmark's own MPU-401
// at 330h, channel 1, a cleared tone and the whole screen drawn.
#pragma once
#include <cstdlib>

#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/tone/editor_settings.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/input.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/machine/clock.h"
#include "platform/machine/cpu.h"
#include "platform/presentation/graphics_mode.h"
#include "platform/video/graphics.h"

// Before the screen is drawn, ready() sets what the benchmark needs of the tone.
template <typename Ready>
void prepareEditToneBench(PortDevice* interface, Ready ready) {
  static bool started = false;
  if (!started) {
    setenv("JXP_VIDEO", "headless", 1);
    useRealClock();
    registerDisplayDriver(driverEgaVga);
    for (int font = fontTriplex; font <= fontGothic; font++) registerStrokeFont(font);
    enterGraphics();
    mouseModelReset();
    mouseDetect();
    started = true;
  }
  portReleaseAll();
  portClaim(0x330, 0x331, interface);
  editorSettings.mpuBase = 0x330;
  editorSettings.midiChannel = 1;
  mpu = {0, 0, -1, 150, 0, 0, 0};
  keyboardClear();
  clearTone();
  ready();
  clearScreen();
  drawEditScreen(1);
  drawControl(16, 1, controlAll);
}
