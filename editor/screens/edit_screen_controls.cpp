// One control of the Edit Tone screen: its frame, its variable part or highlight,
// and the hit test that turns a pointer position into a control number.
#include "editor/screens/edit_control_rects.h"
#include "editor/screens/patch_control_rects.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/patch_dialog_controls.h"
#include "editor/tone/param_catalogue.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/video/graphics.h"

// Turns tone slot values into pictures and pointer positions into control numbers, with the
// rectangle tables as the shared geometry. A slot's catalogue kind decides both its frame and how
// drawControl shows its value. For screen 2, drawControl, drawControlFrame and hitTest branch off
// early to the Patch dialog's own controls. Frames and values are drawn separately, and a frame's
// panel would cover a value already there, so the frame has to come first.
const int8_t redrawUnderDialog[redrawUnderDialogCount] = {22, 30, 31, 32, 36, 37, 38, 39, 40, 42, 58, 61};

namespace {

constexpr int lastToneControl = 58;
constexpr int sliderLineColour = colourLightBlue;
constexpr int switchLineColour = colourLightRed;

// A slot value as a control shows it. Only a foreign tone file can bring 128..255;
// such a value is shown at the top of its control (the slot keeps it until edited).
int shownValue(int v) {
  if (v < 0) return 0;
  return v > 127 ? 127 : v;
}

// Numbers outside 0..58 give noControl before the catalogue is indexed, so callers may pass a
// button number or controlAll.
ParamKind kindOf(int control) {
  if (control < 0 || control > lastToneControl) return noControl;
  return toneParamCatalogue[control].kind;
}

void leaveTextState() {
  setTextStyle(fontSmall, 2);
  setTextJustify(justifyCentreH, justifyTop);
  setColour(colourLightGreen);
}

void drawValueBox(int colour, const Box& r, const char* text, int x, int y) {
  setTextJustify(justifyCentreH, justifyCentreV);
  setTextStyle(fontSmall, 4);
  setColour(colour);   // 16 draws black
  drawPanel(r.left - 5, r.top - 5, r.left + 25, r.top + 25, panelRaised, panelGrey, panelPlain);
  drawText(x, y, text);
}

void drawNameCell(int colour, const Box& r, int v) {
  if (colour != 16) {
    setColour(colour);
    drawRectangle(r.left + 4, r.top + 4, r.right - 4, r.bottom - 4);
    return;
  }
  drawPanel(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, panelRaised, panelGrey, panelPlain);
  char c = char(v & 0xFF);
  char text[2] = {c, 0};
  int x = 610;
  if (c == '-') {
    text[0] = '|';
  } else if (c == '_') {
    text[0] = '|';
    x = 605;
  }
  drawEmbossedText(text, x, r.bottom - 15, 2, 7, colourLightCyan, colourDarkGrey, colourCyan, 1);
}

void drawToneControl(int colour, int control) {
  ParamKind kind = kindOf(control);
  if (kind == noControl) return;
  const Box& r = editControlRects[control];
  int v = tone.slots[control];
  switch (kind) {
    case slider:
      drawSliderKnob(colour, &r, r.left, r.bottom - 20 - shownValue(v) * 63 / 100, sliderLineColour);
      break;
    case switch4:
    case switch3:
      drawSliderKnob(colour, &r, r.left, r.bottom - 20 - 10 * positionOf(kind, v), switchLineColour);
      break;
    case switch2:
      drawSliderKnob(colour, &r, 500, 170 - 10 * positionOf(kind, v), switchLineColour);
      break;
    case semitoneBox:
      drawValueBox(colour, r, semitoneText(shownValue(v)), r.left + 10, r.top + 10);
      break;
    case fineBox:
      drawValueBox(colour, r, fineScaleText(shownValue(v)), 210, 120);
      break;
    case nameCell:
      drawNameCell(colour, r, v);
      break;
    default:
      break;
  }
}

}  // namespace

bool editControlHasRect(int control) {
  if (control < 0 || control > controlNone) return false;
  if (control <= lastToneControl) return kindOf(control) != noControl;
  return true;
}

FrameClass frameClassOf(int screen, int control) {
  if (screen == 2) {
    if (control >= 1 && control <= 6) return frameTrack;
    if (control == 7 || control == 9) return framePanel;
    return frameNone;
  }
  switch (kindOf(control)) {
    case nameCell: return framePanel;
    case slider:
    case switch4:
    case switch3:
    case switch2: return frameTrack;
    case semitoneBox:
    case fineBox: return frameBox;
    default: break;
  }
  switch (control) {
    case controlOk:
    case controlPatch:
    case controlLogo:
    case controlHelp:
    case controlRandom:
    case controlClear: return framePanel;
    default: return frameNone;
  }
}

// A name character drawn at its size reaches one row above its cell's panel, into
// the black ring between the panel and the cell's frame, where drawing the next
// character does not erase it: clear the ring before the new name goes in.
void clearNameCellRing(int cell) {
  const Box& r = editControlRects[cell];
  int keep = getColour();
  setColour(colourBlack);
  drawRectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
  setColour(keep);
}

void drawControlFrame(int screen, int control, int pressed, int fill, int outlined) {
  FrameClass frame = frameClassOf(screen, control);
  if (frame == frameNone) return;
  const Box& r = screen == 2 ? patchControlRects[control] : editControlRects[control];
  int keep = getColour();
  setColour(colourLightGrey);
  switch (frame) {
    case framePanel:
      drawRectangle(r.left, r.top, r.right, r.bottom);
      drawPanel(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, pressed, fill, outlined);
      break;
    case frameTrack:
      drawRectangle(r.left, r.top, r.right, r.bottom);
      break;
    case frameBox:
      drawRectangle(r.left - 7, r.top - 7, r.left + 27, r.top + 27);
      drawPanel(r.left - 5, r.top - 5, r.left + 25, r.top + 25, pressed, fill, outlined);
      break;
    default:
      break;
  }
  setColour(keep);
}

void drawControl(int colour, int screen, int control) {
  if (screen == 2) {
    if (control == controlAll) {
      for (int c = 1; c <= 7; c++) drawPatchDialogControl(16, c);
    } else {
      drawPatchDialogControl(colour, control);
    }
  } else if (control == controlAll) {
    for (int c = 0; c <= lastToneControl; c++) drawToneControl(16, c);
  } else {
    drawToneControl(colour, control);
  }
  leaveTextState();
}

int hitTest(int screen, int x, int y) {
  if (screen == 2) {
    return hitTable(patchControlRects, patchControlCount, x, y, patchControlCount - 1);
  }
  for (int c = 0; c < controlNone; c++)
    if (editControlHasRect(c) && boxHolds(editControlRects[c], x, y)) return c;
  return controlNone;
}
