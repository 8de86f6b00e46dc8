// Undo, redo and compare of the tone on the editing screens, over the tone history.
#include "editor/screens/tone_undo.h"

#include "editor/screens/edit_control_rects.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/param_catalogue.h"
#include "editor/midi/revision_messages.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/video/graphics.h"

namespace {

// With the offset one below firstPatchSlot, the first patch slot becomes control 1, which leaves 0
// free to mean no control.
constexpr int patchControlOffset = firstPatchSlot - 1;   // Patch setup control k edits slot 64 + k

// The range test comes first, so editControlHasRect is asked only about slots up to
// lastToneParameterSlot.
bool hasEditControl(int slot) { return slot <= lastToneParameterSlot && editControlHasRect(slot); }
bool isPatchSlot(int slot) { return slot >= firstPatchSlot && slot < firstPatchSlot + patchValueCount; }

bool underDialog(int control) {
  for (int i = 0; i < redrawUnderDialogCount; i++)
    if (redrawUnderDialog[i] == control) return true;
  return false;
}

// The step both undo paths share. The history moves first and fills revision, which is then sent,
// and the flags are set last from where the history now stands. On false nothing was sent and no
// flag changed, so callers return without drawing.
bool revise(bool redo, ToneRevision& revision) {
  bool done = redo ? redoToneStep(revision) : undoToneStep(revision);
  if (!done) return false;
  sendToneRevision(revision);
  toneRevised(toneIsAtSavedPoint(), toneHistory.savedModified != 0);
  return true;
}

void redrawEditControl(int slot) {
  if (toneParamCatalogue[slot].kind == nameCell) clearNameCellRing(slot);
  drawControl(controlNormalLook, screenEditTone, slot);
}

// The title texts as the static picture has them, or in the compare colours.
constexpr int titleX = 183;
constexpr int editY = 297;
constexpr int toneY = 325;
constexpr int titleSize = 8;
constexpr int compareLabelY = 339;
constexpr int compareLabelSize = 4;
// The dark grey around the title and the label below it holds nothing else.
constexpr int markLeft = 110, markTop = 282, markRight = 250, markBottom = 352;

}  // namespace

bool isUndoKey(int key) { return key == keyCtrlZ || key == 'U' || key == 'u'; }
bool isRedoKey(int key) { return key == keyCtrlY || key == 'Y' || key == 'y'; }
bool isCompareKey(int key) { return key == 'X' || key == 'x'; }

// The first control is the first in the revision's order, not the lowest slot number: if slots 12
// and 5 both have controls and come in that order, 12 becomes current. A revision that touches
// only slots without a control still counts as done and is traced, with current kept.
int undoOnEditScreen(bool redo, int current) {
  ToneRevision revision;
  if (!revise(redo, revision)) return current;
  int first = -1;
  for (int i = 0; i < revision.count; i++) {
    int slot = revision.slots[i];
    if (!hasEditControl(slot)) continue;
    if (first < 0) first = slot;
    redrawEditControl(slot);
  }
  int next = first >= 0 ? first : current;
  traceActionNumber(redo ? "redo" : "undo", next);
  return next;
}

// Patch slots are not drawn here; the caller learns of them through the result. For slots 67 and
// 65 in that order it is 67 - 64 = 3.
int undoUnderDialog(bool redo) {
  ToneRevision revision;
  if (!revise(redo, revision)) return -1;
  int firstPatch = 0;
  for (int i = 0; i < revision.count; i++) {
    int slot = revision.slots[i];
    // A control the dialog covers is skipped, because drawing it now would paint over the box.
    if (hasEditControl(slot) && !underDialog(slot)) redrawEditControl(slot);
    if (isPatchSlot(slot) && firstPatch == 0) firstPatch = slot - patchControlOffset;
  }
  traceActionNumber(redo ? "redo" : "undo", firstPatch);
  return firstPatch;
}

// The comparing flag is read again after the switch, so the mark and the trace show the new state.
// The tone is sent and the controls drawn only once the switch is made, since both must reflect
// the tone now in force.
void toggleCompare() {
  if (toneHistory.comparing)
    endCompare();
  else
    beginCompare();
  sendCompleteTone();
  drawControl(controlNormalLook, screenEditTone, controlAll);
  drawCompareMark(toneHistory.comparing);
  traceAction(toneHistory.comparing ? "compare on" : "compare off");
}

// Does nothing outside a compare, so it can be called ahead of any event; without the test it
// would start one.
void leaveCompare() {
  if (toneHistory.comparing) toggleCompare();
}

void drawCompareMark(bool comparing) {
  setFillColour(colourDarkGrey);
  // The whole area is cleared in both cases, because the normal look draws nothing over the place
  // where COMPARE stood.
  fillBar(markLeft, markTop, markRight, markBottom);
  if (comparing) {
    drawEmbossedText("E D I T", titleX, editY, fontSmall, titleSize, colourYellow, colourRed, colourLightRed,
                     justifyCentreH);
    drawEmbossedText("T O N E", titleX, toneY, fontSmall, titleSize, colourYellow, colourRed, colourLightRed,
                     justifyCentreH);
    drawShadowText(titleX, compareLabelY, "COMPARE", colourYellow, colourBlack, fontSmall, compareLabelSize,
                   justifyCentreH, justifyTop);
  } else {
    drawEmbossedText("E D I T", titleX, editY, fontSmall, titleSize, colourLightCyan, colourBlue, colourLightBlue,
                     justifyCentreH);
    drawEmbossedText("T O N E", titleX, toneY, fontSmall, titleSize, colourLightCyan, colourBlue, colourLightBlue,
                     justifyCentreH);
  }
  setColour(colourLightGrey);
}
