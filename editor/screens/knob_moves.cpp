// Knobs moving the controls of the editing screens, learning, and the knobs' pace.
#include "editor/screens/knob_moves.h"

#include <cstdio>
#include <cstring>

#include "editor/midi/knob_pacing.h"
#include "editor/midi/mpu_port.h"
#include "editor/midi/synth_messages.h"
#include "editor/screens/tone_undo.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/knob_map.h"
#include "editor/tone/knob_targets.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/action_trace.h"
#include "platform/host/replacing_file.h"
#include "platform/runtime/service.h"

namespace {

// Twice a mapping's text leaves room for the words put around it, as in "Knob forgotten: ...".
// Longer text is cut by snprintf, not written past the end.
constexpr int lineLength = 2 * knobTextLength;

// What the line stands for: an answer to wait for, or a result that the next
// event takes away.
enum LineKind { lineNone, lineLearning, lineOffer, lineResult };

// One state serves both screens, so the functions that draw are told which screen is up. At most
// one of learnSlot and offerSlot is set at a time: knobKey withdraws an offer before it starts
// learning and makes none while learning.
struct KnobState {
  KnobPacer pacer;
  bool gestureOpen;
  // Means something only while gestureOpen is true.
  uint64_t lastMoveAt;
  int learnSlot;      // learning for this slot; -1 none
  int offerSlot;      // forgetting offered for this slot; -1 none
  LineKind line;
  int lineSlot;       // the slot a result names
  char text[lineLength];
  // The last text written to the action trace, kept apart from text so that showing the same line
  // again is not traced twice.
  char traced[lineLength];
};
// The values follow the order of the fields. The slots start at -1 because 0 would count as a real
// slot in the tests for >= 0.
KnobState knobs = {{}, false, 0, -1, -1, lineNone, -1, "", ""};

// An empty text makes the kind lineNone whatever the caller passed, so a line that shows nothing
// is never taken for one that waits.
void showLine(KnobScreen screen, LineKind kind, const char* text) {
  knobs.line = text[0] ? kind : lineNone;
  snprintf(knobs.text, sizeof knobs.text, "%s", text);
  drawKnobLineOn(screen, knobs.text);
  // Comes after the drawing on purpose: the strip is painted each time, but only a changed text
  // goes on to the trace.
  if (strcmp(knobs.traced, knobs.text) == 0) return;
  snprintf(knobs.traced, sizeof knobs.traced, "%s", knobs.text);
  char event[lineLength + 16];
  snprintf(event, sizeof event, "knob line %s", knobs.text[0] ? knobs.text : "gone");
  traceAction(event);
}

// Learning and the offer are dropped in any case, but the strip is repainted only if it shows
// something.
void clearLine(KnobScreen screen) {
  knobs.learnSlot = -1;
  knobs.offerSlot = -1;
  if (knobs.line != lineNone) showLine(screen, lineNone, "");
}

// The text, or the shorter one when the screen's strip is too narrow for it.
void showFitting(KnobScreen screen, LineKind kind, const char* text, const char* shorter) {
  showLine(screen, kind, knobLineFits(screen, text) ? text : shorter);
}

// The controller's text, and with the control it moves.
void knobTexts(int slot, char controller[knobControllerTextLength], char mapping[knobTextLength]) {
  knobControllerText(knobMap.bySlot[slot], controller);
  knobMappingText(knobMap, slot, mapping);
}

// The mapping's text, or why the file could not keep it.
void showSaved(KnobScreen screen, const char* text, const char* shorter, int slot) {
  char line[lineLength];
  // The file is written before anything is shown, since the outcome decides which line appears.
  if (writeKnobFile()) {
    showFitting(screen, lineResult, text, shorter);
  } else {
    snprintf(line, sizeof line, "%s not written: %s", knobFileName, lastFileError());
    char brief[lineLength];
    snprintf(brief, sizeof brief, "%s not written", knobFileName);
    showFitting(screen, lineResult, line, brief);
  }
  // Noted after success and failure alike, so that fineHeard can tell whether the line on screen
  // names its slot.
  knobs.lineSlot = slot;
}

// The move that teaches the mapping is used up by it: the control's value stays as it was until
// the next move.
void learn(KnobScreen screen, const ControllerMove& move) {
  int slot = knobs.learnSlot;
  // Learning ends with the first move heard; left set, it would make every later move teach the
  // same slot again.
  knobs.learnSlot = -1;
  knobLearn(knobMap, slot, move.channel, move.controller, move.fine);
  char controller[knobControllerTextLength], text[knobTextLength];
  knobTexts(slot, controller, text);
  char event[knobTextLength + 16];
  snprintf(event, sizeof event, "knob learnt %s", text);
  traceAction(event);
  showSaved(screen, text, controller, slot);
}

// A pair's fine part heard for the first time: the file and a line naming the
// knob say so.
void fineHeard(KnobScreen screen, int slot) {
  // Set before the texts are made, since knobTexts reads the map. It also keeps takeKnobMove from
  // coming here, and writing the file, on each further fine move.
  knobMap.bySlot[slot].fine = true;
  char controller[knobControllerTextLength], text[knobTextLength];
  knobTexts(slot, controller, text);
  // The line is renewed only if it is a result naming this slot; an offer or another knob's result
  // stays on screen.
  if (knobs.line == lineResult && knobs.lineSlot == slot)
    showSaved(screen, text, controller, slot);
  else
    writeKnobFile();
}

// Patch parameters are numbered from 0, so the slot firstPatchSlot goes out as patch parameter 0,
// while a tone slot is its own parameter number.
void sendSlot(int slot) {
  if (mpu.noMidi) return;
  if (isPatchTarget(slot))
    sendPatchParameter(uint16_t(slot - firstPatchSlot));
  else
    sendToneParameter(uint16_t(slot));
}

}  // namespace

// Returns the slot whose value changed, or -1 when no value did: the move was used for learning,
// its controller moves nothing, or the value came out the same.
int takeKnobMove(KnobScreen screen, const ControllerMove& move) {
  if (knobs.learnSlot >= 0) {
    learn(screen, move);
    return -1;
  }
  int slot = knobTargetOf(knobMap, move.channel, move.controller);
  if (slot < 0) return -1;
  if (move.fine && !knobMap.bySlot[slot].fine) fineHeard(screen, slot);
  leaveCompare();   // a knob edits the tone, never the one compared
  // Done before the test for an unchanged value, so a knob still turning within one step keeps its
  // gesture open.
  knobs.gestureOpen = true;
  knobs.lastMoveAt = monotonicMillis();
  // The move is first turned into one of the target's steps, and that step into the value the slot
  // stores.
  int value = knobTargetValue(slot, controllerStep(move, knobTargetSteps(slot)));
  if (tone.slots[slot] == value) return -1;
  tone.slots[slot] = int16_t(value);
  if (isPatchTarget(slot))
    patchEdited();
  else
    toneEdited();
  // Nothing is sent here. The mark names only the slot, and knobsWaitTurn sends it when the pacer
  // lets it go.
  knobPacerMark(knobs.pacer, slot);
  return slot;
}

// Has to be called again and again while a screen waits; otherwise marked slots stay unsent and
// the gesture never closes by itself.
void knobsWaitTurn() {
  uint64_t now = monotonicMillis();
  int slot;
  while (knobPacerTake(knobs.pacer, now, slot)) sendSlot(slot);
  // Each move pushes this moment back. With the last move at 5000, the gesture ends at the first
  // call at 5000 + knobGestureRestMillis or later.
  if (knobs.gestureOpen && now >= knobs.lastMoveAt + knobGestureRestMillis) knobGestureEnd();
}

// The earlier of the pacer's next moment and the gesture's end: with 1200 from the pacer and a
// gesture due to end at 1150, it returns 1150.
uint64_t knobsNextMoment() {
  uint64_t next = knobPacerNextMoment(knobs.pacer);
  if (knobs.gestureOpen && knobs.lastMoveAt + knobGestureRestMillis < next)
    next = knobs.lastMoveAt + knobGestureRestMillis;
  return next;
}

// Records one undo step for the whole gesture, however many moves it had; without an open gesture
// it does nothing, so calling it twice adds no second step.
void knobGestureEnd() {
  if (!knobs.gestureOpen) return;
  knobs.gestureOpen = false;
  recordToneStep(stepValues);
  traceAction("knob gesture end");
}

// Empties the pacer in one go, but leaves an open gesture open.
void knobsSendAll() {
  int slot;
  while (knobPacerTakeAny(knobs.pacer, monotonicMillis(), slot)) sendSlot(slot);
}

// The order of the tests makes the key's cycle: cancel a running learning, carry out an offer to
// forget, then offer or start learning. A slot below 0 means that no control is chosen.
void knobKey(KnobScreen screen, int slot) {
  char text[lineLength], shorter[lineLength];
  char controller[knobControllerTextLength], mapping[knobTextLength];
  if (knobs.learnSlot >= 0) {   // K again: no knob this time
    traceAction("knob learn cancelled");
    clearLine(screen);
    return;
  }
  // The test for >= 0 matters: with no control chosen and no offer open both are -1, and equality
  // alone would lead to bySlot[-1]. K on a different control falls through and loses the offer.
  if (knobs.offerSlot >= 0 && knobs.offerSlot == slot) {
    // The texts must be made before knobForget, while the map still holds the mapping they name.
    knobTexts(slot, controller, mapping);
    knobForget(knobMap, slot);
    knobs.offerSlot = -1;
    snprintf(text, sizeof text, "Knob forgotten: %s", mapping);
    snprintf(shorter, sizeof shorter, "Knob forgotten: %s", controller);
    traceAction(text);
    showSaved(screen, text, shorter, slot);
    return;
  }
  knobs.offerSlot = -1;
  if (mpu.noMidi) {
    showLine(screen, lineResult, "NO MIDI: no knob is heard");
    return;
  }
  if (slot < 0 || !isKnobTarget(slot)) {
    showLine(screen, lineResult, "K: choose a control first");
    return;
  }
  // A mapped slot is never relearnt directly; it has to be forgotten first, which takes a second
  // K.
  if (knobMap.bySlot[slot].used) {
    knobTexts(slot, controller, mapping);
    snprintf(text, sizeof text, "%s: K forgets it", mapping);
    snprintf(shorter, sizeof shorter, "%s: K forgets it", controller);
    knobs.offerSlot = slot;
    showFitting(screen, lineOffer, text, shorter);
    return;
  }
  // From here the next controller move goes to learn() instead of moving a control.
  knobs.learnSlot = slot;
  snprintf(text, sizeof text, "Turn a knob for %s", knobTargetName(slot));
  showLine(screen, lineLearning, text);
}

// Learning survives an event only while its own control stays chosen. An offer does not survive at
// all, so this must not follow the K press that made it, or the second K would find nothing to
// confirm.
void knobEventDone(KnobScreen screen, int slot) {
  if (knobs.line == lineLearning && knobs.learnSlot == slot) return;
  if (knobs.line != lineNone || knobs.learnSlot >= 0 || knobs.offerSlot >= 0) knobLineEnd(screen);
}

void knobLineEnd(KnobScreen screen) {
  // Traced before clearLine, which resets learnSlot.
  if (knobs.learnSlot >= 0) traceAction("knob learn cancelled");
  clearLine(screen);
}

// Forgets the line without drawing, for a strip that is no longer on screen. Emptying traced lets
// the same text be traced anew later; the gesture and the marked slots are untouched.
void knobLineDropped() {
  knobs.learnSlot = -1;
  knobs.offerSlot = -1;
  knobs.line = lineNone;
  knobs.text[0] = 0;
  knobs.traced[0] = 0;
}

// Points into the live state, so the text changes with the next line shown; it is "" when there is
// none.
const char* knobLineText() { return knobs.text; }

// Paints the kept text again without touching the state or the trace; with no line it leaves the
// strip alone.
void redrawKnobLine(KnobScreen screen) {
  if (knobs.line != lineNone) drawKnobLineOn(screen, knobs.text);
}
