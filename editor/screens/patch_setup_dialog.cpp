// The Patch setup dialog: a box over the Edit Tone screen with the seven patch
// settings. One selected control blinks; keys and the mouse move the selection
// and change the settings, and every event on a setting sends it at once. OK (a
// click, Enter, or Left from the background) closes the dialog; there is no cancel.
#include "editor/screens/patch_setup_dialog.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/knob_moves.h"
#include "editor/screens/patch_setup_parts.h"
#include "editor/screens/synth_follower.h"
#include "editor/screens/tone_undo.h"
#include "editor/screens/value_readout.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/knob_targets.h"
#include "editor/tone/tone_record.h"
#include "editor/tone/tone_history.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"

namespace {

constexpr int blinkStepMillis = 125;
constexpr int okPressMillis = 150;
constexpr int patchControlOffset = firstPatchSlot - 1;   // control k edits slot 64 + k

bool isKnobKey(int key) { return key == 'K' || key == 'k'; }
int knobSlotOf(int selection) { return isPatchSettingControl(selection) ? selection + patchControlOffset : -1; }

// The knobs move the settings while the dialog waits; what the synthesizer sends
// waits for the Edit Tone screen: the first such message stops the dialog's
// reading until it closes.
struct DialogKnobs {
  bool inputStopped;
  int selection;   // the selection as the wait began, whose value the readout shows
};
DialogKnobs dialogKnobs;

bool underDialog(int control) {
  for (int i = 0; i < redrawUnderDialogCount; i++)
    if (redrawUnderDialog[i] == control) return true;
  return false;
}

// A setting is drawn in the dialog; a tone parameter only where the box leaves its
// control in sight (the box draws the rest again when it closes).
void drawKnobMoved(int slot) {
  mouseHide();
  if (isPatchTarget(slot)) {
    int control = slot - patchControlOffset;
    drawControl(controlNormalLook, screenPatchSetup, control);
    if (control == dialogKnobs.selection) showPatchValue(control);
  } else if (!underDialog(slot)) {
    drawControl(controlNormalLook, screenEditTone, slot);
  }
  mouseShow();
}

void followKnobs() {
  knobsWaitTurn();
  if (dialogKnobs.inputStopped) return;
  IncomingMessage m;
  ControllerMove knob;
  while (followerNext(m, &knob)) {
    if (m.kind != incomingControlChange) {
      followerPutBack(m);
      dialogKnobs.inputStopped = true;
      return;
    }
    int slot = takeKnobMove(knobsOnPatchSetup, knob);
    if (slot >= 0) drawKnobMoved(slot);
  }
}

bool knobInputWaiting() { return !dialogKnobs.inputStopped && followerInputWaiting(); }

// Only the setting controls have anything to draw; a selection outside the table
// (or one that happens to equal the draw-everything number) draws nothing.
void drawSelection(int selection, int colour) {
  if (isPatchSettingControl(selection)) drawControl(colour, screenPatchSetup, selection);
}

// Blinks the selection (OK does not blink) until a key or a button arrives.
InputEvent waitForEvent(int selection, BlinkState& blink) {
  dialogKnobs.selection = selection;
  const BlinkLoop loop = {blinkStepMillis,  selection != patchOkButton ? drawSelection : nullptr,
                          selection,        stepEndsOnKeyOrButton,
                          knobInputWaiting, followKnobs,
                          true,             knobsNextMoment};
  InputEvent e = blinkUntilEvent(loop, blink);
  if (e.key != noKey) e.buttons = 0;   // an event from a key has no mouse button
  return e;
}

// Tab, Esc, Enter or the mouse choose the selection.
int chooseSelection(InputEvent& e, int selection) {
  switch (e.key) {
    case keyTab: return patchSelectionForward(selection);
    case keyEsc: return patchTimeSlider;
    case keyEnter: return patchOkButton;
    default: break;
  }
  if (e.buttons == 0) return selection;
  mouseRead(e.x, e.y, e.buttons);
  mouseHide();
  return hitTest(screenPatchSetup, e.x, e.y);
}

// Undo or redo: every setting is drawn again and the first one it changed is selected.
int handleHistoryKey(const InputEvent& e, int selection) {
  int changed = undoUnderDialog(isRedoKey(e.key));
  if (changed < 0) return selection;
  drawControl(controlNormalLook, screenPatchSetup, controlAll);
  int shown = changed > 0 ? changed : selection;
  showPatchValue(shown);
  return shown;
}

// One event, handled to its end; returns the selection it leaves.
int handleEvent(InputEvent& e, int selection) {
  knobGestureEnd();   // a knob's gesture is a step of its own
  if (isKnobKey(e.key)) {
    knobKey(knobsOnPatchSetup, knobSlotOf(selection));
    return selection;
  }
  if (isUndoKey(e.key) || isRedoKey(e.key)) {
    selection = handleHistoryKey(e, selection);
    knobEventDone(knobsOnPatchSetup, knobSlotOf(selection));
    return selection;
  }
  int previous = selection;
  selection = chooseSelection(e, selection);
  if (selection != previous) drawSelection(previous, 16);

  int key = translateKey(e.key);
  int moved = selection;
  if (key == keyCodeRight) moved = patchSelectionForward(selection);
  if (key == keyCodeLeft) moved = patchSelectionBackward(selection);
  if (moved != selection) {
    drawSelection(previous, 16);
    selection = moved;
  }

  actOnPatchControl(selection, key, e.x, e.y, e.buttons);
  if (isPatchSettingControl(selection)) {
    drawSelection(selection, 16);   // also brings a switch back to one of its positions
    patchEdited();
    sendPatchSetting(selection);
  }
  showPatchValue(selection);
  recordToneStep(stepValues);   // one event is one step
  knobEventDone(knobsOnPatchSetup, knobSlotOf(selection));
  waitButtonsUp();
  mouseShow();
  return selection;
}

void closeDialog() {
  mouseHide();
  drawControlFrame(screenPatchSetup, patchOkButton, panelPressed, panelGrey, panelPlain);
  drawPatchOkLabel();
  waitMillis(okPressMillis);
  restoreCentreArea();
  knobLineDropped();   // its strip went with the box
  for (int i = 0; i < redrawUnderDialogCount; i++) drawControl(controlNormalLook, screenEditTone, redrawUnderDialog[i]);
  mouseSetXRange(0, 639);
  mouseSetYRange(0, 479);
  mouseShow();
}

// Past the table the selection still counts as a signed byte, so that Tab keeps
// walking and comes round to the controls again.
int asSelection(int n) { return int(int8_t(uint8_t(n & 0xFF))); }

}  // namespace

int patchSelectionForward(int selection) {
  int n = asSelection(selection + 1);
  switch (n) {
    case 2: return 4;
    case 4: return 6;
    case 6: return 7;
    case 7: return 1;
    case 8: return 2;
    default: return n;
  }
}

int patchSelectionBackward(int selection) {
  int n = asSelection(selection - 1);
  switch (n) {
    case 0: return 6;
    case 1: return 7;
    case 3: return 1;
    case 5: return 3;
    case 6: return 5;
    default: return n;
  }
}

void patchSetupDialog() {
  knobLineEnd(knobsOnEditTone);   // the box covers the line's strip
  dialogKnobs.inputStopped = false;
  drawPatchSetupPicture();
  int selection = patchTimeSlider;
  BlinkState blink = {0, 0};
  showPatchValue(selection);
  while (selection != patchOkButton) {
    InputEvent e = waitForEvent(selection, blink);
    selection = handleEvent(e, selection);
  }
  closeDialog();
}
