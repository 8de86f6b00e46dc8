// The Edit Tone screen's interaction: one current control that blinks, moved by
// keys and the mouse and changed by keys, clicks, holds and drags. Every change goes
// into the tone record at once and out to the synthesizer.
#include "editor/screens/edit_tone.h"
#include "editor/frame/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_control_rects.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/help_pages.h"
#include "editor/screens/patch_setup_dialog.h"
#include "editor/screens/random_clear_tone.h"
#include "editor/screens/tone_name_editor.h"
#include "editor/tone/param_catalogue.h"
#include "editor/tone/synth_messages.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/presentation/presenter.h"

const uint8_t blinkColours[blinkColourCount] = {0, 4, 12, 4, 0, 0};

const int8_t editFocusCycle[editFocusCycleLength] = {
    0,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
    36, 37, 38, 39, 40, 41, 58, 42, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 43,
};

namespace {

constexpr int blinkStepMillis = 125;
constexpr int buttonPressMillis = 250;
constexpr int fineRepeatMillis = 50;
constexpr int soundCheckNoteMillis = 700;

// One input event: the key as read, the pointer and the buttons.
struct EditEvent {
  int key;
  int x, y;
  int buttons;
};

void sendCurrent(int control) {
  if (!mpu.noMidi) sendToneParameter(uint16_t(control));
}

int16_t& slotOf(int control) { return tone.slots[control]; }

void step(int control, ParamStep s) {
  slotOf(control) = int16_t(applyStep(toneParamCatalogue[control].kind, s, slotOf(control)));
}

// Waits up to one blink step; ends early when a key or a mouse button arrives, so
// that an event is handled at once and held keys never pile up.
void blinkWait() {
  uint64_t end = monotonicMillis() + blinkStepMillis;
  while (monotonicMillis() < end) {
    if (keyWaiting()) return;   // lets the platform run for about a millisecond
    int x, y, buttons;
    mouseRead(x, y, buttons);
    if (buttons) return;
  }
}

// A mouse reading inside a loop that waits for the hand (a drag, a release): the
// platform brings the pointer and buttons up to date between readings.
void mouseReadWhileHeld(int& x, int& y, int& buttons) {
  dosReleaseTimeSlice();
  mouseRead(x, y, buttons);
}

// Step 2 of the loop: blink the current control until a key or a button arrives.
EditEvent waitForEvent(int current, int& phase) {
  EditEvent e{' ', 0, 0, 0};
  for (;;) {
    e.key = keyWaiting() ? readKey() : ' ';
    if (current != controlOk) {
      drawControl(blinkColours[phase], 1, current);
      if (e.key == ' ') blinkWait();
      phase = phase == blinkColourCount - 1 ? 0 : phase + 1;
    }
    mouseRead(e.x, e.y, e.buttons);
    if (e.key != ' ' || e.buttons != 0) return e;
  }
}

bool isUp(int k) { return k == keyCodeUp; }
bool isDown(int k) { return k == keyCodeDown; }

void actOnSwitch4(int control, int key, int buttons) {
  if (key == keyCodeUp || key == keyCodePageUp || key == keyCodeHome || key == '+' || buttons == 1) {
    step(control, key == keyCodeHome ? toMax : stepUp);
    markToneChanged();
  } else if (key == keyCodeDown || key == keyCodePageDown || key == keyCodeEnd || key == '-' || buttons == 2) {
    step(control, key == keyCodeEnd ? toMin : stepDown);
    markToneChanged();
  }
}

void actOnSwitch3(int control, int key, int buttons) {
  if (isUp(key) || key == '+' || buttons == 1)
    step(control, stepUp);
  else if (isDown(key) || key == '-' || buttons == 2)
    step(control, stepDown);
  markToneChanged();
}

void actOnSwitch2(int control, const EditEvent& e, int key) {
  const ControlRect& r = editControlRects[control];
  bool clickInside = (e.buttons == 1 || e.buttons == 2) && e.y > r.top && e.y < r.bottom;
  if (isUp(key) || isDown(key) || key == '+' || key == '-' || clickInside) step(control, stepUp);
  markToneChanged();
}

void actOnSemitoneBox(int control, int key, int buttons) {
  if (key == keyCodePageUp || key == '+' || key == keyCodeUp || buttons == 1 || key == keyCodeHome) {
    step(control, key == keyCodeHome ? toMax : key == keyCodePageUp ? pageUp : stepUp);
    markToneChanged();
  } else if (key == keyCodePageDown || key == '-' || key == keyCodeDown || buttons == 2 || key == keyCodeEnd) {
    step(control, key == keyCodeEnd ? toMin : key == keyCodePageDown ? pageDown : stepDown);
    markToneChanged();
  }
}

void stepDrawSend(int control, ParamStep s) {
  step(control, s);
  drawControl(16, 1, control);
  sendCurrent(control);
}

// A held button on FINE TUNE steps at once and then again after every 50 ms wait
// while it is still held, so a click shorter than the wait is exactly one step.
void repeatWhileHeld(int control, int button, ParamStep s) {
  int x, y, buttons = button;
  while (buttons == button) {
    stepDrawSend(control, s);
    waitMillis(fineRepeatMillis);
    mouseRead(x, y, buttons);
  }
}

void actOnFineBox(int control, int key, int buttons) {
  if (buttons == 1) repeatWhileHeld(control, 1, stepUp);
  if (key == keyCodeUp || key == '+') stepDrawSend(control, stepUp);
  if (key == keyCodePageUp) stepDrawSend(control, pageUp);
  if (buttons == 2) repeatWhileHeld(control, 2, stepDown);
  if (key == keyCodeDown || key == '-') stepDrawSend(control, stepDown);
  if (key == keyCodePageDown) stepDrawSend(control, pageDown);
  if (key == keyCodeHome) step(control, toMax);
  if (key == keyCodeEnd) step(control, toMin);
  markToneChanged();
  mouseShow();
}

int knobTopOf(int control) {
  int v = slotOf(control);
  if (v < 0) v = 0;
  if (v > 127) v = 127;   // a foreign value is shown at the top
  return editControlRects[control].bottom - 20 - v * 63 / 100;
}

// Drags the knob: two motion units upward raise the value by one, and the pointer
// is kept on the middle of the knob.
void dragSlider(int control, const EditEvent& e) {
  const ControlRect& r = editControlRects[control];
  int dx, dy, x, y;
  int buttons = e.buttons;
  mouseMotion(dx, dy);
  while (buttons != 0) {
    mouseReadWhileHeld(x, y, buttons);
    mouseMotion(dx, dy);
    if (dy == 0) continue;
    int v = slotOf(control);
    if (dy < 0) {
      v -= dy / 2;
      if (v >= 127) v = 127;
    } else {
      mouseRead(x, y, buttons);
      v -= dy / 2;
      if (v <= 0) v = 0;
    }
    slotOf(control) = int16_t(v);
    int knobTop = knobTopOf(control);
    drawSliderKnob(16, 1, r.left, knobTop, control, 9);
    mouseSetPos(e.x, knobTop + 10);
    sendCurrent(control);
    drawControl(16, 1, control);
  }
}

void actOnSlider(int control, const EditEvent& e, int key) {
  if (key == keyCodeUp || key == '+') stepDrawSend(control, stepUp);
  if (key == keyCodeDown || key == '-') stepDrawSend(control, stepDown);
  if (key == keyCodePageUp) stepDrawSend(control, pageUp);
  if (key == keyCodePageDown) stepDrawSend(control, pageDown);
  if (key == keyCodeHome) step(control, toMax);
  if (key == keyCodeEnd) step(control, toMin);
  int knobTop = knobTopOf(control);
  drawSliderKnob(16, 1, editControlRects[control].left, knobTop, control, 9);
  if (e.buttons != 0 && e.y > knobTop && e.y < knobTop + 20) dragSlider(control, e);
  markToneChanged();
}

void pressButton(int control) {
  mouseHide();
  drawButton(control, 1);
  waitMillis(buttonPressMillis);
  drawButton(control, 0);
}

void redrawWholeScreen() {
  clearScreen();
  drawEditScreen(1);
  drawControl(16, 1, controlAll);
}

// Step 3: the key as read, or the mouse, chooses the current control.
int chooseByKeyOrMouse(EditEvent& e, int current) {
  switch (e.key) {
    case 'd': return 11;
    case 'D': return 16;
    case 'C': case 'c': return controlClear;
    case 'R': case 'r': return controlRandom;
    case 'H': case 'h': return controlHelp;
    case 'M': case 'm': return 28;
    case 'F': case 'f': return 33;
    case 'A': case 'a': return 41;
    case 'L': case 'l': return 44;
    case 'O': case 'o': return 43;
    case 'e': return 47;
    case 'E': return 52;
    case 'P': case 'p': return controlPatch;
    case 'N': case 'n':
      toneNameEditor();
      return 0;
    case 27: return 11;
    case 13: return controlOk;
    case 9: return nextInFocusCycle(current);
    default: break;
  }
  if (e.buttons == 0) return current;
  mouseRead(e.x, e.y, e.buttons);
  mouseHide();
  return hitTest(1, e.x, e.y);
}

// Step 6: what the event does to the current control. Returns the new current control.
int actOnControl(int current, int previous, const EditEvent& e, int key) {
  if (current <= 58) {
    switch (toneParamCatalogue[current].kind) {
      case switch4: actOnSwitch4(current, key, e.buttons); break;
      case switch3: actOnSwitch3(current, key, e.buttons); break;
      case switch2: actOnSwitch2(current, e, key); break;
      case semitoneBox: actOnSemitoneBox(current, key, e.buttons); break;
      case fineBox: actOnFineBox(current, key, e.buttons); break;
      case slider: actOnSlider(current, e, key); break;
      case nameCell:
        if (e.buttons != 0) {
          toneNameEditor();
          return 0;
        }
        break;
      default: break;
    }
    return current;
  }
  switch (current) {
    case controlPatch:
      pressButton(controlPatch);
      patchSetupDialog();
      return previous;
    case controlHelp:
      pressButton(controlHelp);
      showShortcutCard();
      redrawWholeScreen();
      return 11;
    case controlRandom:
      randomToneAction();
      return 11;
    case controlClear:
      clearToneAction();
      return 11;
    case controlLogo:
      if (!mpu.noMidi && e.buttons != 0) soundCheck(e.buttons);
      return current;
    default:
      return current;
  }
}

bool sendsAtEndOfEvent(int control) {
  return control >= 0 && control <= 58 && toneParamCatalogue[control].kind != noControl;
}

}  // namespace

void markToneChanged() {
  toneModified = 1;
  confirmLoad = 0;
  confirmNew = 0;
}

int nextInFocusCycle(int control) {
  for (int i = 0; i < editFocusCycleLength; i++)
    if (editFocusCycle[i] == control) return editFocusCycle[(i + 1) % editFocusCycleLength];
  return 11;   // from outside the ring (logo, title, background): its start
}

int previousInFocusCycle(int control) {
  for (int i = 0; i < editFocusCycleLength; i++)
    if (editFocusCycle[i] == control)
      return editFocusCycle[(i + editFocusCycleLength - 1) % editFocusCycleLength];
  return 0;    // from outside the ring: the member just before its start
}

void soundCheck(int buttons) {
  uint16_t n = uint16_t(editorSettings.midiChannel - 1);
  uint16_t a = uint16_t(tone.slots[69] & 0xFF);
  bool left = buttons == 1;
  mouseHide();
  drawPanel(202, 182, 299, 228, 1, 7, 0);
  drawLogo(209, 193, 0);
  sendAfterTouchMode(1);
  sendNoteOn(n, 60, 127);
  waitMillis(soundCheckNoteMillis);
  sendNoteOn(n, left ? 64 : 63, 127);
  sendAfterTouchMode(2);
  waitMillis(soundCheckNoteMillis);
  sendAfterTouchMode(4);
  sendNoteOn(n, left ? 67 : 68, 127);
  waitMillis(soundCheckNoteMillis);
  sendAfterTouchMode(1);
  sendNoteOn(n, 72, 127);
  waitMillis(soundCheckNoteMillis);
  sendAfterTouchMode(2);
  waitMillis(soundCheckNoteMillis);
  sendAfterTouchMode(4);
  waitMillis(soundCheckNoteMillis);
  sendAfterTouchMode(a);
  allNotesOff(n);
  drawPanel(202, 182, 299, 228, 0, 7, 0);
  drawLogo(209, 193, 1);
}

void editTone() {
  int current = 11;
  int phase = 0;
  for (;;) {
    mouseShow();
    EditEvent e = waitForEvent(current, phase);
    int previous = current;
    current = chooseByKeyOrMouse(e, current);
    int key = translateKey(e.key);
    if (key == keyCodeF1) current = controlHelp;
    if (key == keyCodeRight) current = nextInFocusCycle(current);
    if (key == keyCodeLeft) current = previousInFocusCycle(current);
    if (current != previous) drawControl(16, 1, previous);
    current = actOnControl(current, previous, e, key);
    if (sendsAtEndOfEvent(current)) sendCurrent(current);
    drawControl(16, 1, current);
    int x, y, buttons;
    mouseRead(x, y, buttons);
    while (buttons != 0) mouseReadWhileHeld(x, y, buttons);
    mouseShow();
    if (current == controlOk) {
      mouseHide();
      drawButton(controlOk, 1);
      waitMillis(buttonPressMillis);
      return;
    }
  }
}

void editToneScreen() {
  mouseHide();
  clearScreen();
  drawEditScreen(1);
  drawControl(16, 1, controlAll);
  mouseShow();
  editTone();
}
