// The knob line's strips and look.
#include "editor/screens/knob_line.h"

#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/video/graphics.h"

namespace {

// A strip the screen's picture leaves empty, cleared to its dark grey; the text is
// centred in it, at the size of the section titles, one size down when that is
// too wide for the strip.
struct KnobLinePlace {
  int left, top, right, bottom;
  int centreX, textTop;
};
// Edit Tone: below the middle row, between the title and CHORUS's frame.
const KnobLinePlace editTonePlace = {256, 342, 585, 354, 420, 344};
// PATCH: above UNISON DETUNE, right of the bend sliders.
const KnobLinePlace patchPlace = {293, 277, 486, 288, 390, 279};
constexpr int lineBackground = colourDarkGrey;
constexpr int lineColour = colourYellow, lineShadow = colourBlack;
constexpr int lineSize = 4, narrowLineSize = 3;

const KnobLinePlace& placeOf(KnobScreen screen) { return screen == knobsOnPatchSetup ? patchPlace : editTonePlace; }

bool fitsAt(const KnobLinePlace& p, const char* text, int size) {
  setTextStyle(fontSmall, size);
  return textWidth(text) <= p.right - p.left - 2;
}

}  // namespace

bool knobLineFits(KnobScreen screen, const char* text) {
  bool fits = fitsAt(placeOf(screen), text, narrowLineSize);
  setTextStyle(fontSmall, 2);
  return fits;
}

void drawKnobLineOn(KnobScreen screen, const char* text) {
  const KnobLinePlace& p = placeOf(screen);
  mouseHide();
  setFillColour(lineBackground);
  fillBar(p.left, p.top, p.right, p.bottom);
  if (text[0]) {
    int size = fitsAt(p, text, lineSize) ? lineSize : narrowLineSize;
    drawShadowText(p.centreX, p.textTop, text, lineColour, lineShadow, fontSmall, size, justifyCentreH, justifyTop);
  }
  // As the screens' own pictures leave the drawing state.
  setTextStyle(fontSmall, 2);
  setColour(colourLightGrey);
  mouseShow();
}
