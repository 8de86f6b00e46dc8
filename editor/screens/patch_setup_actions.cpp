// What one event does to the Patch setup dialog's selected control: the switches
// step through their positions, the sliders move by keys and by dragging their
// knob, and UNISON DETUNE counts while a button is held on it.
#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/patch_control_rects.h"
#include "editor/screens/patch_setup_parts.h"
#include "editor/screens/value_readout.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"

namespace {

constexpr int detuneRepeatMillis = 50;

// Controls 1..7 edit the patch settings in their order.
int16_t& settingOf(int control) { return tone.slots[firstPatchSlot - 1 + control]; }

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
  const Box& r = patchControlRects[3];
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
  drawControl(controlNormalLook, screenPatchSetup, control);
  showPatchValue(control);
}

// Two motion units move the value by one; the pointer rides on the knob's middle.
void moveKnob(int control, int dy, int pointerX) {
  const Box& r = patchControlRects[control];
  int v = settingOf(control) - dy / 2;
  settingOf(control) = int16_t(limited(v));
  drawSliderKnob(knobFull, &r, r.left, r.bottom - 20 - knobRaise(control), colourLightBlue);
  mouseSetPos(pointerX, r.bottom - 10 - knobRaise(control));
  sendPatchSetting(control);
  drawControl(controlNormalLook, screenPatchSetup, control);
  showPatchValue(control);
}

void actOnSlider(int control, int key, int x, int y, int buttons) {
  const Box& r = patchControlRects[control];
  if (key == keyCodeUp || key == '+') stepSlider(control, 1);
  if (key == keyCodeDown || key == '-') stepSlider(control, -1);
  if (key == keyCodePageUp) stepSlider(control, 16);
  if (key == keyCodePageDown) stepSlider(control, -16);
  if (key == keyCodeHome) settingOf(control) = 127;
  if (key == keyCodeEnd) settingOf(control) = 0;
  int knobTop = r.bottom - 20 - knobRaise(control);
  drawSliderKnob(knobFull, &r, r.left, knobTop, colourLightBlue);
  if (buttons != 0 && y > knobTop && y < knobTop + 20) dragKnob(buttons, moveKnob, control, x);
}

void stepDetune(int, int delta) {
  settingOf(patchDetuneBox) = int16_t(limited(settingOf(patchDetuneBox) + delta));
  drawControl(controlNormalLook, screenPatchSetup, patchDetuneBox);
  showPatchValue(patchDetuneBox);
  sendPatchSetting(patchDetuneBox);
}

// A held button steps at once, then again every 50 ms while it is held.
void actOnDetune(int key, int buttons) {
  if (buttons == 1) repeatWhileHeld(1, detuneRepeatMillis, stepDetune, patchDetuneBox, 1);
  if (key == keyCodeUp || key == '+') stepDetune(patchDetuneBox, 1);
  if (key == keyCodePageUp) stepDetune(patchDetuneBox, 16);
  if (buttons == 2) repeatWhileHeld(2, detuneRepeatMillis, stepDetune, patchDetuneBox, -1);
  if (key == keyCodeDown || key == '-') stepDetune(patchDetuneBox, -1);
  if (key == keyCodePageDown) stepDetune(patchDetuneBox, -16);
  if (key == keyCodeHome) settingOf(patchDetuneBox) = 127;
  if (key == keyCodeEnd) settingOf(patchDetuneBox) = 0;
  mouseShow();
}

}  // namespace

bool isPatchSettingControl(int selection) { return selection >= 1 && selection <= 7; }

void sendPatchSetting(int control) {
  if (isPatchSettingControl(control) && !mpu.noMidi) sendPatchParameter(uint16_t(control - 1));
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
