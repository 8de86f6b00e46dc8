// The Patch setup dialog's picture: the box over the middle of the Edit Tone
// screen with its frames, captions, scales and brackets, then the controls.
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/patch_control_rects.h"
#include "editor/screens/patch_setup_parts.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/video/graphics.h"

namespace {

struct PlacedText {
  const char* text;
  int16_t x, y;
};

const PlacedText sectionCaptions[] = {
    {"PORTAMENTO", 195, 180}, {"PITCH BEND", 292, 180}, {"KEY MODE", 370, 180},
    {"AFTER TOUCH", 450, 180}, {"UNISON DETUNE", 360, 290},
};

const PlacedText whiteLettering[] = {
    {"TIME", 183, 198}, {"LFO", 273, 198}, {"RANGE", 300, 198}, {"SELECT", 349, 198}, {"SELECT", 419, 198},
};

const PlacedText positionLettering[] = {
    {"ON", 203, 318},   {"OFF", 203, 328},  {"POLY", 374, 213},    {"UNI", 374, 223},
    {"SOLO", 374, 233}, {"POLY", 374, 243}, {"UNI", 374, 253},     {"SOLO", 374, 263},
    {"OFF", 444, 213},  {"VIBRATO", 444, 223}, {"BRILLIANCE", 444, 233}, {"VOLUME", 444, 243},
};

// Left-aligned: the portamento time scale, the bend range positions and the two
// key-mode groups.
const PlacedText leftScale[] = {
    {"-0", 201, 291},  {"-100", 201, 211}, {"-50", 201, 252}, {"-75", 201, 232}, {"-25", 201, 272},
    {" 2", 321, 241},  {" 4", 321, 221},   {" 7", 321, 211},  {" 3", 321, 231},
    {" 1", 336, 221},  {" 2", 336, 251},
};

// Right-aligned: the bend LFO scale.
const PlacedText rightScale[] = {
    {"0-", 271, 291}, {"100-", 271, 211}, {"50-", 271, 252}, {"75-", 271, 232}, {"25-", 271, 272},
};

template <int N>
void drawTexts(const PlacedText (&texts)[N]) {
  for (const PlacedText& t : texts) drawText(t.x, t.y, t.text);
}

template <int N>
void drawLetterings(const PlacedText (&texts)[N], int colour) {
  for (const PlacedText& t : texts) drawLettering(t.text, t.x, t.y, colour);
}

void drawBox() {
  drawCentreBoxOutline();
  for (int k = 0; k < patchControlCount; k++) drawControlFrame(screenPatchSetup, k, panelRaised, panelGrey, panelPlain);
  // The background turns dark grey; the tracks, framed in colour 7, stay black.
  setFillColour(colourDarkGrey);
  floodFill(163, 152, 7);
  setColour(colourWhite);
  drawRectangle(165, 155, 485, 175);   // the title bar's frame
}

// The brackets that join the two key-mode groups to their numbers.
void drawKeyModeBrackets() {
  setColour(colourLightCyan);
  drawLine(346, 215, 346, 235);
  drawLine(346, 245, 346, 265);
  for (int y = 215; y <= 265; y += 10) putPixel(347, y, colourLightCyan);
}

}  // namespace

void drawPatchOkLabel() {
  drawShadowText(465, 320, "OK", colourLightCyan, colourDarkGrey, fontSmall, 4, justifyCentreH, justifyTop);
}

void drawPatchSetupPicture() {
  mouseHide();
  drawBox();
  mouseSetXRange(150, 490);
  mouseSetYRange(150, 350);
  mouseSetPos(320, 240);
  mouseShow();

  drawEmbossedText("P A T C H  S E T U P", 330, 164, fontSmall, 6, colourLightCyan, colourDarkGrey, colourCyan,
                   justifyCentreH);
  drawPatchOkLabel();

  setTextStyle(fontSmall, 4);
  setTextJustify(justifyCentreH, justifyTop);
  setColour(colourLightGreen);
  drawTexts(sectionCaptions);

  drawLetterings(whiteLettering, 15);
  drawLetterings(positionLettering, 11);

  setTextStyle(fontSmall, 2);
  setColour(colourLightCyan);
  setTextJustify(justifyLeft, justifyTop);
  drawTexts(leftScale);
  drawKeyModeBrackets();
  setTextJustify(justifyRight, justifyTop);
  drawTexts(rightScale);

  drawControl(controlNormalLook, screenPatchSetup, controlAll);
}
