// The Edit Tone screen's interaction: one current control that blinks, moved by
// keys and the mouse and changed by keys, clicks, holds and drags. Every change goes
// into the tone record at once and out to the synthesizer.
#include "editor/screens/edit_tone.h"
#include "editor/ui/action_trace.h"
#include "editor/screens/audition_notes.h"
#include "editor/screens/channel_mismatch.h"
#include "editor/tone/editor_settings.h"
#include "editor/screens/synth_follower.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_control_rects.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/help_pages.h"
#include "editor/screens/knob_moves.h"
#include "editor/screens/patch_setup_dialog.h"
#include "editor/screens/random_clear_tone.h"
#include "editor/screens/tone_name_editor.h"
#include "editor/screens/tone_undo.h"
#include "editor/screens/value_readout.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/knob_targets.h"
#include "editor/tone/param_catalogue.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"

const int8_t editFocusCycle[editFocusCycleLength] = {
    0,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
    36, 37, 38, 39, 40, 41, 58, 42, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 43,
};

namespace {

constexpr int blinkStepMillis = 125;
constexpr int fineRepeatMillis = 50;
// What Space comes back as from the screen's wait: it holds the audition note.
constexpr int keyAuditionNote = 0x100 + ' ';
// The first control of each group, where its shortcut key leads.
constexpr int dco1Range = 11;   // also where the screen starts and Esc leads
constexpr int dco2Range = 16;
constexpr int mixerDco1 = 28;
constexpr int vcfHpf = 33;
constexpr int vcaLevel = 41;
constexpr int chorusMode = 43;
constexpr int lfoWaveform = 44;
constexpr int env1Attack = 47;
constexpr int env2Attack = 52;
constexpr int firstControl = dco1Range;
constexpr int firstNameCell = 0;   // where the Tone name editor leaves the screen

bool isKnobKey(int key) { return key == 'K' || key == 'k'; }
int knobSlotOf(int control) { return isKnobTarget(control) ? control : -1; }

void sendCurrent(int control) {
  if (!mpu.noMidi) sendToneParameter(uint16_t(control));
}

int16_t& slotOf(int control) { return tone.slots[control]; }

void step(int control, ParamStep s) {
  slotOf(control) = int16_t(applyStep(toneParamCatalogue[control].kind, s, slotOf(control)));
}

void redrawWholeScreen();
void drawKnobAt(int control);

// Tone parameters the synthesizer sent move their controls; only the last value of
// each needs drawing.
void drawMoved(const bool moved[lastToneParameterSlot + 1]) {
  for (int p = 0; p <= lastToneParameterSlot; p++) {
    if (!moved[p]) continue;
    if (toneParamCatalogue[p].kind == slider) drawKnobAt(p);
    drawControl(controlNormalLook, screenEditTone, p);
  }
  refreshEditValue();
}

// Everything the synthesizer sent while the screen waited: a whole tone replaces the
// tone on screen (after the warning when it is unsaved), parameters move their
// controls, in the order they came; so do the knobs.
void followSynth() {
  IncomingMessage m;
  ControllerMove knob;
  bool moved[lastToneParameterSlot + 1] = {};
  bool anyMoved = false;
  while (followerNext(m, &knob)) {
    if (m.kind == incomingToneParameters) {
      if (onEditorChannel(m) && takeArrivedParameters(m, moved)) anyMoved = true;
      continue;
    }
    if (m.kind == incomingControlChange) {
      int slot = takeKnobMove(knobsOnEditTone, knob);
      if (slot >= 0 && slot <= lastToneParameterSlot) moved[slot] = anyMoved = true;
      continue;
    }
    mouseHide();
    bool warned = false;
    if (takeArrivedTone(m, warned) || warned) {
      redrawWholeScreen();
      for (bool& b : moved) b = false;
      anyMoved = false;
    }
    mouseShow();
  }
  if (!anyMoved) return;
  mouseHide();
  drawMoved(moved);
  mouseShow();
}

void drawLogoLook(bool held) {
  mouseHide();
  drawPanel(202, 182, 299, 228, held ? panelPressed : panelRaised, panelGrey, panelPlain);
  drawLogo(209, 193, held ? logoHeld : logoAtRest);
  mouseShow();
}

// The sound check's steps whose moment has come; the logo goes back at its end.
void stepSoundCheckNow() {
  if (!soundCheckRunning()) return;
  stepSoundCheck(monotonicMillis());
  if (soundCheckRunning()) return;
  drawLogoLook(false);
  traceAction("sound check end");
}

void followWhileWaiting() {
  stepSoundCheckNow();
  followSynth();
  knobsWaitTurn();
  watchMismatchLine(mismatchOnEditTone);
}

// The sound check's next step or the knobs' next message, whichever comes first.
uint64_t nextMomentOfOwn() {
  uint64_t check = soundCheckNextMoment(), knobs = knobsNextMoment();
  return check < knobs ? check : knobs;
}

// Before a dialog or another screen takes over the wait: the check cannot be
// stepped there, so it ends now.
void stopSoundCheckNow() {
  if (!soundCheckRunning()) return;
  stopSoundCheck();
  drawLogoLook(false);
  traceAction("sound check end");
}

// Space: the audition note on, or off again.
void toggleAuditionNow() {
  stopSoundCheckNow();
  toggleAuditionNote();
  traceAction(auditionNoteHeld() ? "audition note on" : "audition note off");
}

// Every note the screen started ends: before a channel change and on leaving.
void releaseNotesNow() {
  const bool held = auditionNoteHeld();
  stopSoundCheckNow();
  releaseEditToneNotes();
  if (held) traceAction("audition note off");
}

void drawBlinkStep(int control, int colour) { drawControl(colour, screenEditTone, control); }

// Blinks the current control (OK does not blink) until a key or a button arrives,
// following the synthesizer as its messages arrive.
InputEvent waitForEvent(int current, BlinkState& blink) {
  const BlinkLoop loop = {blinkStepMillis,        current != controlOk ? drawBlinkStep : nullptr,
                          current,                stepEndsOnKeyOrButton,
                          followerInputWaiting,   followWhileWaiting,
                          false,                  nextMomentOfOwn,
                          keyAuditionNote};
  return blinkUntilEvent(loop, blink);
}

bool isUp(int k) { return k == keyCodeUp; }
bool isDown(int k) { return k == keyCodeDown; }

void actOnSwitch4(int control, int key, int buttons) {
  if (key == keyCodeUp || key == keyCodePageUp || key == keyCodeHome || key == '+' || buttons == 1) {
    step(control, key == keyCodeHome ? toMax : stepUp);
    toneEdited();
  } else if (key == keyCodeDown || key == keyCodePageDown || key == keyCodeEnd || key == '-' || buttons == 2) {
    step(control, key == keyCodeEnd ? toMin : stepDown);
    toneEdited();
  }
}

void actOnSwitch3(int control, int key, int buttons) {
  if (isUp(key) || key == '+' || buttons == 1)
    step(control, stepUp);
  else if (isDown(key) || key == '-' || buttons == 2)
    step(control, stepDown);
  toneEdited();
}

void actOnSwitch2(int control, const InputEvent& e, int key) {
  const Box& r = editControlRects[control];
  bool clickInside = (e.buttons == 1 || e.buttons == 2) && e.y > r.top && e.y < r.bottom;
  if (isUp(key) || isDown(key) || key == '+' || key == '-' || clickInside) step(control, stepUp);
  toneEdited();
}

void actOnSemitoneBox(int control, int key, int buttons) {
  if (key == keyCodePageUp || key == '+' || key == keyCodeUp || buttons == 1 || key == keyCodeHome) {
    step(control, key == keyCodeHome ? toMax : key == keyCodePageUp ? pageUp : stepUp);
    toneEdited();
  } else if (key == keyCodePageDown || key == '-' || key == keyCodeDown || buttons == 2 || key == keyCodeEnd) {
    step(control, key == keyCodeEnd ? toMin : key == keyCodePageDown ? pageDown : stepDown);
    toneEdited();
  }
}

void stepDrawSend(int control, ParamStep s) {
  step(control, s);
  drawControl(controlNormalLook, screenEditTone, control);
  showEditValue(control);
  sendCurrent(control);
}

void stepDrawSendAmount(int control, int s) { stepDrawSend(control, ParamStep(s)); }

// A held button on FINE TUNE steps at once and then again every 50 ms while it is held.
void actOnFineBox(int control, int key, int buttons) {
  if (buttons == 1) repeatWhileHeld(1, fineRepeatMillis, stepDrawSendAmount, control, stepUp);
  if (key == keyCodeUp || key == '+') stepDrawSend(control, stepUp);
  if (key == keyCodePageUp) stepDrawSend(control, pageUp);
  if (buttons == 2) repeatWhileHeld(2, fineRepeatMillis, stepDrawSendAmount, control, stepDown);
  if (key == keyCodeDown || key == '-') stepDrawSend(control, stepDown);
  if (key == keyCodePageDown) stepDrawSend(control, pageDown);
  if (key == keyCodeHome) step(control, toMax);
  if (key == keyCodeEnd) step(control, toMin);
  toneEdited();
  mouseShow();
}

int knobTopOf(int control) {
  int v = slotOf(control);
  if (v < 0) v = 0;
  if (v > 127) v = 127;   // a foreign value is shown at the top
  return editControlRects[control].bottom - 20 - v * 63 / 100;
}

void drawKnobAt(int control) {
  drawSliderKnob(knobFull, &editControlRects[control], editControlRects[control].left, knobTopOf(control),
                 colourLightBlue);
}

// Two motion units upward raise the value by one; the pointer rides on the knob's middle.
void moveKnob(int control, int dy, int pointerX) {
  int v = slotOf(control) - dy / 2;
  if (dy < 0 && v >= 127) v = 127;
  if (dy > 0 && v <= 0) v = 0;
  slotOf(control) = int16_t(v);
  int knobTop = knobTopOf(control);
  drawSliderKnob(knobFull, &editControlRects[control], editControlRects[control].left, knobTop, colourLightBlue);
  mouseSetPos(pointerX, knobTop + 10);
  sendCurrent(control);
  drawControl(controlNormalLook, screenEditTone, control);
  showEditValue(control);
}

void actOnSlider(int control, const InputEvent& e, int key) {
  if (key == keyCodeUp || key == '+') stepDrawSend(control, stepUp);
  if (key == keyCodeDown || key == '-') stepDrawSend(control, stepDown);
  if (key == keyCodePageUp) stepDrawSend(control, pageUp);
  if (key == keyCodePageDown) stepDrawSend(control, pageDown);
  if (key == keyCodeHome) step(control, toMax);
  if (key == keyCodeEnd) step(control, toMin);
  int knobTop = knobTopOf(control);
  drawSliderKnob(knobFull, &editControlRects[control], editControlRects[control].left, knobTop, colourLightBlue);
  if (e.buttons != 0 && e.y > knobTop && e.y < knobTop + 20) dragKnob(e.buttons, moveKnob, control, e.x);
  toneEdited();
}

void redrawWholeScreen() {
  clearScreen();
  drawEditScreen(editScreenWhole);
  drawControl(controlNormalLook, screenEditTone, controlAll);
  refreshEditValue();
  redrawKnobLine(knobsOnEditTone);
}

// The key as read, or the mouse, chooses the current control.
int chooseByKeyOrMouse(InputEvent& e, int current) {
  switch (e.key) {
    case 'd': return dco1Range;
    case 'D': return dco2Range;
    case 'C': case 'c': return controlClear;
    case 'R': case 'r': return controlRandom;
    case 'H': case 'h': return controlHelp;
    case 'M': case 'm': return mixerDco1;
    case 'F': case 'f': return vcfHpf;
    case 'A': case 'a': return vcaLevel;
    case 'L': case 'l': return lfoWaveform;
    case 'O': case 'o': return chorusMode;
    case 'e': return env1Attack;
    case 'E': return env2Attack;
    case 'P': case 'p': return controlPatch;
    case 'N': case 'n':
      stopSoundCheckNow();
      toneNameEditor();
      return firstNameCell;
    case keyEsc: return firstControl;
    case keyEnter: return controlOk;
    case keyTab: return nextInFocusCycle(current);
    default: break;
  }
  if (e.buttons == 0) return current;
  mouseRead(e.x, e.y, e.buttons);
  mouseHide();
  return hitTest(screenEditTone, e.x, e.y);
}

// What the event does to the current control. Returns the new current control.
int actOnControl(int current, int previous, const InputEvent& e, int key) {
  if (current <= lastToneParameterSlot) {
    switch (toneParamCatalogue[current].kind) {
      case switch4: actOnSwitch4(current, key, e.buttons); break;
      case switch3: actOnSwitch3(current, key, e.buttons); break;
      case switch2: actOnSwitch2(current, e, key); break;
      case semitoneBox: actOnSemitoneBox(current, key, e.buttons); break;
      case fineBox: actOnFineBox(current, key, e.buttons); break;
      case slider: actOnSlider(current, e, key); break;
      case nameCell:
        if (e.buttons != 0) {
          stopSoundCheckNow();
          toneNameEditor();
          return firstNameCell;
        }
        break;
      default: break;
    }
    return current;
  }
  // A button's dialog takes the wait.
  if (current == controlPatch || current == controlHelp || current == controlRandom || current == controlClear)
    stopSoundCheckNow();
  switch (current) {
    case controlPatch:
      clickButton(drawButton, controlPatch);
      patchSetupDialog();
      return previous;
    case controlHelp:
      clickButton(drawButton, controlHelp);
      showShortcutCard();
      redrawWholeScreen();
      return firstControl;
    case controlRandom:
      randomToneAction();
      return firstControl;
    case controlClear:
      clearToneAction();
      return firstControl;
    case controlLogo:
      if (!mpu.noMidi && e.buttons != 0) {
        releaseNotesNow();   // a second click starts the check again
        startSoundCheck(e.buttons, monotonicMillis());
        drawLogoLook(true);
        traceAction("sound check start");
      }
      return current;
    default:
      return current;
  }
}

bool sendsAtEndOfEvent(int control) {
  return control >= 0 && control <= lastToneParameterSlot && toneParamCatalogue[control].kind != noControl;
}

// Undo, redo and compare are events of their own: they send what they changed and
// nothing else, and they are no edit.
bool isHistoryKey(int key) { return isUndoKey(key) || isRedoKey(key) || isCompareKey(key); }

int actOnHistoryKey(int key, int current) {
  if (isCompareKey(key)) {
    toggleCompare();
    return current;
  }
  return undoOnEditScreen(isRedoKey(key), current);
}

// The ordinary event: a key or the mouse chooses the current control and acts on it.
int actOnEvent(InputEvent& e, int current) {
  int previous = current;
  current = chooseByKeyOrMouse(e, current);
  int key = translateKey(e.key);
  if (key == keyCodeF1) current = controlHelp;
  if (key == keyCodeRight) current = nextInFocusCycle(current);
  if (key == keyCodeLeft) current = previousInFocusCycle(current);
  if (current != previous) drawControl(controlNormalLook, screenEditTone, previous);
  int acting = current;
  current = actOnControl(current, previous, e, key);
  if (sendsAtEndOfEvent(current)) sendCurrent(current);
  // One event is one step of the history: a whole drag or hold, one visit to a dialog.
  recordToneStep(acting == controlRandom || acting == controlClear ? stepWholeTone : stepValues);
  return current;
}

}  // namespace

int nextInFocusCycle(int control) {
  for (int i = 0; i < editFocusCycleLength; i++)
    if (editFocusCycle[i] == control) return editFocusCycle[(i + 1) % editFocusCycleLength];
  return firstControl;   // from outside the ring (logo, title, background): its start
}

int previousInFocusCycle(int control) {
  for (int i = 0; i < editFocusCycleLength; i++)
    if (editFocusCycle[i] == control)
      return editFocusCycle[(i + editFocusCycleLength - 1) % editFocusCycleLength];
  return firstNameCell;   // from outside the ring: the member just before its start
}

void editTone() {
  int current = firstControl;
  forgetSoundCheckChord();
  BlinkState blink = {0, 0};
  showEditValue(current);
  for (;;) {
    mouseShow();
    InputEvent e = waitForEvent(current, blink);
    // Any event but X first brings the edited tone back, so that no edit and no way
    // out of the screen ever starts from the compared tone.
    knobGestureEnd();   // a knob's gesture is a step of its own
    if (!isCompareKey(e.key)) leaveCompare();
    if (isKnobKey(e.key)) {
      knobKey(knobsOnEditTone, knobSlotOf(current));
      continue;
    }
    if (e.key == keyAuditionNote) {
      toggleAuditionNow();
      continue;
    }
    if (isTakeChannelKey(mismatchOnEditTone, e.key) && channelMismatchShown()) {
      releaseNotesNow();   // they end on the channel they started on
      takeSynthChannel();   // the line goes in the next wait
    } else if (isHistoryKey(e.key)) {
      int previous = current;
      current = actOnHistoryKey(e.key, current);
      if (current != previous) drawControl(controlNormalLook, screenEditTone, previous);
    } else {
      current = actOnEvent(e, current);
    }
    drawControl(controlNormalLook, screenEditTone, current);
    showEditValue(current);
    knobEventDone(knobsOnEditTone, knobSlotOf(current));
    waitButtonsUp();
    mouseShow();
    if (current == controlOk) {
      releaseNotesNow();   // no note outlives the screen
      followSynth();   // nothing that arrived is left behind
      knobsSendAll();
      knobGestureEnd();
      pressButton(drawButton, controlOk);
      return;
    }
  }
}

void editToneScreen() {
  mouseHide();
  clearScreen();
  drawEditScreen(editScreenWhole);
  drawControl(controlNormalLook, screenEditTone, controlAll);
  mouseShow();
  followerForget();
  editTone();
}
