// What one event does to the Patch setup dialog's selected control: the switches
// step through their positions, the sliders move by keys and by dragging their
// knob, and UNISON DETUNE counts while a button is held on it.
#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/patch_control_rects.h"
#include "editor/screens/patch_setup_parts.h"
#include "editor/tone/synth_messages.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/presentation/presenter.h"

namespace {

constexpr int detuneRepeatMillis = 50;

int16_t& settingOf(int control) { return tone.slots[64 + control]; }

int limited(int v) { return v < 0 ? 0 : v > 127 ? 127 : v; }

bool isUpward(int key, int buttons) {
  return key == keyCodeUp || key == keyCodePageUp || key == keyCodeHome || key == '+' || buttons == 1;
}
bool isDownward(int key, int buttons) {
  return key == keyCodeDown || key == keyCodePageDown || key == keyCodeEnd || key == '-' || buttons == 2;
}

// PITCH BEND RANGE: four positions 32 apart; drawing brings the value back to one.
void actOnBendRange(int key, int buttons) {
  int16_t& v = settingOf(1);
  if (isUpward(key, buttons))
    v = int16_t(key == keyCodeHome ? 127 : limited(v + 32));
  else if (isDownward(key, buttons))
    v = int16_t(key == keyCodeEnd ? 0 : limited(v - 32));
}

// PORTAMENTO ON/OFF: every navigation key toggles, a click only strictly inside the track.
void actOnPortamentoSwitch(int key, int y, int buttons) {
  const ControlRect& r = patchControlRects[3];
  bool anyKey = key == keyCodeUp || key == keyCodeDown || key == keyCodePageUp || key == keyCodePageDown ||
                key == keyCodeHome || key == keyCodeEnd || key == '+' || key == '-';
  bool clickInside = (buttons == 1 || buttons == 2) && y > r.top && y < r.bottom;
  if (anyKey || clickInside) {
    int16_t& v = settingOf(3);
    v = int16_t(v >= 64 ? 0 : 64);
  }
}

// KEY MODE and AFTER TOUCH: up the screen is towards 0, and 3 is no position.
void actOnModeSwitch(int control, int bottomEnd, int key, int buttons) {
  int16_t& v = settingOf(control);
  if (isUpward(key, buttons)) {
    int n = key == keyCodeHome ? 0 : v - 1;
    if (n == 3) n = 2;
    v = int16_t(n < 0 ? 0 : n);
  } else if (isDownward(key, buttons)) {
    int n = key == keyCodeEnd ? bottomEnd : v + 1;
    if (n == 3) n = 4;
    v = int16_t(n > bottomEnd ? bottomEnd : n);
  }
}

int knobRaise(int control) { return limited(settingOf(control)) * 63 / 100; }

void stepSlider(int control, int delta) {
  settingOf(control) = int16_t(limited(settingOf(control) + delta));
  sendPatchSetting(control);
  drawControl(16, 2, control);
}

// Two motion units move the value by one; the pointer rides on the knob's middle.
void dragSlider(int control, int eventX) {
  const ControlRect& r = patchControlRects[control];
  int dx, dy, x, y, buttons = 1;
  mouseMotion(dx, dy);   // only motion made while the button is held counts
  while (buttons != 0) {
    readPatchMouseWhileHeld(x, y, buttons);
    mouseMotion(dx, dy);
    if (dy == 0) continue;
    int v = settingOf(control) - dy / 2;
    settingOf(control) = int16_t(limited(v));
    drawSliderKnob(16, 2, r.left, r.bottom - 20 - knobRaise(control), int8_t(control), 9);
    mouseSetPos(eventX, r.bottom - 10 - knobRaise(control));
    sendPatchSetting(control);
    drawControl(16, 2, control);
  }
}

void actOnSlider(int control, int key, int x, int y, int buttons) {
  const ControlRect& r = patchControlRects[control];
  if (key == keyCodeUp || key == '+') stepSlider(control, 1);
  if (key == keyCodeDown || key == '-') stepSlider(control, -1);
  if (key == keyCodePageUp) stepSlider(control, 16);
  if (key == keyCodePageDown) stepSlider(control, -16);
  if (key == keyCodeHome) settingOf(control) = 127;
  if (key == keyCodeEnd) settingOf(control) = 0;
  int knobTop = r.bottom - 20 - knobRaise(control);
  drawSliderKnob(16, 2, r.left, knobTop, int8_t(control), 9);
  if (buttons != 0 && y > knobTop && y < knobTop + 20) dragSlider(control, x);
}

void stepDetune(int delta) {
  settingOf(patchDetuneBox) = int16_t(limited(settingOf(patchDetuneBox) + delta));
  drawControl(16, 2, patchDetuneBox);
  sendPatchSetting(patchDetuneBox);
}

// One step at once, then one more after every 50 ms wait while the button is held.
void repeatWhileHeld(int button, int delta) {
  int x, y, buttons = button;
  while (buttons == button) {
    stepDetune(delta);
    waitMillis(detuneRepeatMillis);
    mouseRead(x, y, buttons);
  }
}

void actOnDetune(int key, int buttons) {
  if (buttons == 1) repeatWhileHeld(1, 1);
  if (key == keyCodeUp || key == '+') stepDetune(1);
  if (key == keyCodePageUp) stepDetune(16);
  if (buttons == 2) repeatWhileHeld(2, -1);
  if (key == keyCodeDown || key == '-') stepDetune(-1);
  if (key == keyCodePageDown) stepDetune(-16);
  if (key == keyCodeHome) settingOf(patchDetuneBox) = 127;
  if (key == keyCodeEnd) settingOf(patchDetuneBox) = 0;
  mouseShow();
}

}  // namespace

bool isPatchSettingControl(int selection) { return selection >= 1 && selection <= 7; }

void sendPatchSetting(int control) {
  if (isPatchSettingControl(control) && !mpu.noMidi) sendPatchParameter(uint16_t(control - 1));
}

void readPatchMouseWhileHeld(int& x, int& y, int& buttons) {
  dosReleaseTimeSlice();
  mouseRead(x, y, buttons);
}

void waitForPatchButtonsUp() {
  int x, y, buttons;
  mouseRead(x, y, buttons);
  while (buttons != 0) readPatchMouseWhileHeld(x, y, buttons);
}

void actOnPatchControl(int selection, int key, int x, int y, int buttons) {
  switch (selection) {
    case 1: actOnBendRange(key, buttons); break;
    case 3: actOnPortamentoSwitch(key, y, buttons); break;
    case 4: actOnModeSwitch(4, 6, key, buttons); break;
    case 5: actOnModeSwitch(5, 4, key, buttons); break;
    case 2:
    case 6: actOnSlider(selection, key, x, y, buttons); break;
    case 7: actOnDetune(key, buttons); break;
    default: break;
  }
}
