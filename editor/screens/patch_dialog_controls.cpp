// Knobs and the value box of the Patch setup dialog, drawn from the patch settings
// (ToneRecord slots 65..71; control k shows slot 64 + k).
#include "editor/screens/patch_dialog_controls.h"
#include "editor/screens/patch_control_rects.h"
#include "editor/tone/param_catalogue.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/video/graphics.h"

namespace {

// A switch position: the stored value it stands for and its knob height above y2.
struct SwitchStop {
  int16_t value;
  int16_t raise;
};

// Returns the knob's raise above y2 and stores back the value of the stop found;
// a value outside every stop goes to the fallback stop.
int stopFor(int16_t& slot, const SwitchStop* stops, int count, int fallback) {
  for (int i = 0; i < count; i++)
    if (slot == stops[i].value) return stops[i].raise;
  slot = stops[fallback].value;
  return stops[fallback].raise;
}

int bendRangeRaise(int16_t& slot) {
  int v = slot;
  if (v < 0 || v > 127) {
    slot = 0;
    return 20;
  }
  int position = v / 32;
  slot = int16_t(position * 32);
  return 20 + 10 * position;
}

int portamentoRaise(int16_t& slot) {
  int v = slot;
  if (v >= 64 && v <= 127) {
    slot = 64;
    return 30;
  }
  slot = 0;
  return 20;
}

const SwitchStop keyModeStops[] = {{6, 20}, {5, 30}, {4, 40}, {2, 50}, {1, 60}, {0, 70}};
const SwitchStop afterTouchStops[] = {{4, 20}, {2, 30}, {1, 40}, {0, 50}};

}  // namespace

void drawPatchDialogControl(int colour, int control) {
  if (control < 1 || control > 7) return;
  const Box& r = patchControlRects[control];
  int16_t& slot = tone.slots[64 + control];
  int raise = 0;
  int lineColour = colourLightRed;
  switch (control) {
    case 1: raise = bendRangeRaise(slot); break;
    case 3: raise = portamentoRaise(slot); break;
    case 4: raise = stopFor(slot, keyModeStops, 6, 5); break;
    case 5: raise = stopFor(slot, afterTouchStops, 4, 3); break;
    case 2:
    case 6:
      if (slot < 0) slot = 0;
      if (slot > 127) slot = 127;
      raise = 20 + slot * 63 / 100;
      lineColour = colourLightBlue;
      break;
    case 7: {
      if (colour == 16) drawPanel(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, panelRaised, panelGrey, panelPlain);
      setTextStyle(fontSmall, 4);
      setTextJustify(justifyCentreH, justifyCentreV);
      setColour(colour);   // 16 draws black
      drawText(365, 324, fineScaleText(slot));
      return;
    }
  }
  drawSliderKnob(colour, &r, r.left, r.bottom - raise, lineColour);
}
