// The empty box that prompts and the Patch setup dialog draw over the middle of the
// Edit Tone screen, and the repair of the middle once the box is gone.
#include "editor/screens/edit_screen_draw.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/video/graphics.h"

void drawCentreBoxOutline() {
  setFillColour(colourBlack);
  fillBar(175, 165, 505, 365);     // the shadow, 15 pixels right and below
  setColour(colourWhite);
  drawRectangle(160, 150, 490, 350);
  fillBar(161, 151, 489, 349);
  setColour(colourLightGrey);
  drawRectangle(161, 151, 489, 349);
  setFillColour(colourLightGrey);
  fillBar(165, 155, 485, 175);     // the title bar
}

void drawCentreDialogBox() {
  drawCentreBoxOutline();
  setFillColour(colourDarkGrey);
  floodFill(163, 152, 7);          // the body becomes dark grey around the title bar
  setColour(colourWhite);
  drawRectangle(165, 155, 485, 175);
}

void restoreCentreArea() {
  setFillColour(colourBlack);
  fillBar(160, 150, 490, 350);
  drawLogo(209, 193, logoAtRest);
  for (int i = 0; i < redrawUnderDialogCount; i++) drawControl(controlNormalLook, screenEditTone, redrawUnderDialog[i]);
  drawEditScreen(editScreenUnderDialog);
  // The static texts just drawn again also reach into the tracks beside them, where
  // the knobs drawn after the screen first opened had cleared them: draw every
  // control once more so that the screen is exactly as it was.
  drawControl(controlNormalLook, screenEditTone, controlAll);
}
