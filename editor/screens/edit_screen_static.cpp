// The static picture of the Edit Tone screen: frames, logo, titles, wiring,
// symbols, button labels, captions, position labels, scales, brackets and ticks.
#include "editor/screens/channel_mismatch.h"
#include "editor/screens/edit_control_rects.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/tone/param_catalogue.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/video/graphics.h"

namespace {

struct Point {
  int16_t x, y;
};
struct Line {
  int16_t x1, y1, x2, y2;
};
// What x means depends on who draws the entry: drawTexts follows the justification in force, while
// drawScales ignores x and takes its group's.
struct PlacedText {
  const char* text;
  int16_t x, y;
};
// x and y are the picture's top left corner, since drawSymbol adds each cell's column and row to
// them.
struct PlacedSymbol {
  ParamSymbol symbol;
  int16_t x, y;
};

// Labels of the buttons and of the name column: the hot letter in yellow, the rest
// of the word in light green, both drawn at the same point so that they overlay.
struct ButtonLabel {
  // No control has the number -1, so drawButton never picks this entry; the caption is drawn by
  // drawEditScreen alone.
  int control;   // -1: the NAME caption
  int16_t y;
  // Padded with blanks to the length of restText: "C    " and " LEAR" both have five characters.
  // Both are centred on the same x, so a change to one word means changing both strings together.
  const char* hotText;
  const char* restText;   // nullptr: the first text alone, in colour 11
};
const ButtonLabel buttonLabels[] = {
    {-1, 0, "N   ", " AME"},
    {controlClear, 335, "C    ", " LEAR"},
    {controlRandom, 300, "R     ", " ANDOM"},
    {controlHelp, 370, "H   ", " ELP"},
    {controlPatch, 405, "P    ", " ATCH"},
    {controlOk, 440, "OK", nullptr},
};

// Each group is a trunk with branches. In the first, the trunk drops from 262 to 280 at x 80, a
// branch at 274 goes left to x 40 and down, and one at 268 crosses to x 180 and up.
const Line wiringLines[] = {
    {80, 262, 80, 280},   {80, 274, 40, 274},   {40, 274, 40, 280},   {80, 268, 180, 268},
    {180, 262, 180, 268}, {320, 262, 320, 280}, {320, 274, 280, 274}, {280, 274, 280, 280},
    {420, 262, 420, 280}, {420, 274, 380, 274}, {380, 274, 380, 280},
};

// Neighbouring positions of a switch are 10 pixels apart, the distance drawToneControl moves a
// switch knob per position. A picture is 5 rows high, so 5 rows stay free between two of them.
const PlacedSymbol panelSymbols[] = {
    // DCO-1 and DCO-2 wave form
    {symTriangle, 58, 38}, {symPulse, 58, 48}, {symSquare, 58, 58}, {symNoise, 58, 68},
    {symTriangle, 158, 38}, {symPulse, 158, 48}, {symSquare, 158, 58}, {symNoise, 158, 68},
    // LFO wave form
    {symSine, 18, 408}, {symSquare, 18, 418}, {symNoise, 18, 428},
    // VCA mode
    {symGate, 525, 178}, {symEnvelope, 525, 168},
    // the three envelope MODE switches
    {symEnvelope, 95, 298}, {symEnvelopeInverted, 95, 308}, {symEnvelope, 95, 318}, {symEnvelopeInverted, 95, 328},
    {symEnvelope, 335, 298}, {symEnvelopeInverted, 335, 308}, {symEnvelope, 335, 318}, {symEnvelopeInverted, 335, 328},
    {symEnvelope, 435, 298}, {symEnvelopeInverted, 435, 308}, {symEnvelope, 435, 318}, {symEnvelopeInverted, 435, 328},
};

const PlacedText sectionTitles[] = {
    {"DCO-1", 60, 0},      {"DCO-2", 187, 0},      {"MIXER", 307, 0},      {"VCF", 420, 0},    {"VCA", 516, 0},
    {"LFO", 80, 355},      {"ENVELOPE-1", 230, 355}, {"ENVELOPE-2", 410, 355}, {"CHORUS", 530, 355},
};

// Captions above the controls, in the 5x5 lettering, colour 15.
const PlacedText captions[] = {
    {"RANGE", 30, 23},     {"WAVE", 72, 17},      {"FORM", 71, 23},      {"RANGE", 130, 23},
    {"WAVE", 172, 17},     {"FORM", 171, 23},     {"CROSS", 200, 17},    {"MOD", 204, 23},
    {"RES", 454, 23},      {"LEVEL", 501, 23},    {"DCO", 270, 23},      {"DCO", 310, 23},
    {"HPF", 375, 23},      {"CUTOFF", 408, 17},   {"FREQ", 412, 23},     {"SUSTAIN", 217, 372},
    {"ATTACK", 339, 372},  {"SUSTAIN", 397, 372}, {"TUNE", 53, 93},      {"TUNE", 143, 93},
    {"FINE", 194, 93},     {"TUNE", 211, 93},     {"LFO", 35, 153},      {"ENV", 74, 153},
    {"ENV", 315, 153},     {"LFO", 374, 153},     {"LFO", 135, 153},     {"ENV", 174, 153},
    {"ENV", 414, 153},     {"KEY", 454, 147},     {"FOLLOW", 447, 153},  {"MODE", 501, 153},
    {"KEY", 294, 397},     {"FOLLOW", 287, 403},  {"KEY", 474, 397},     {"FOLLOW", 467, 403},
    {"DYNAMICS", 24, 283}, {"MODE", 71, 283},     {"DYNAMICS", 264, 283}, {"MODE", 311, 283},
    {"DYNAMICS", 364, 283}, {"MODE", 411, 283},   {"DYNAMICS", 494, 283}, {"WAVE", 32, 387},
    {"FORM", 31, 393},     {"DELAY", 60, 372},    {"TIME", 84, 372},     {"RATE", 113, 372},
    {"MODE", 521, 403},    {"ATTACK", 159, 372},  {"DELAY", 190, 372},   {"RELEASE", 247, 372},
    {"DELAY", 370, 372},   {"RELEASE", 427, 372},
};

// Labels beside switch positions, in the 5x5 lettering, colour 11.
const PlacedText positionLabels[] = {
    {"2", 536, 168},
    {"1", 61, 303},     {"2", 60, 323},     {"1", 301, 303},    {"2", 300, 323},
    {"1", 401, 303},    {"2", 400, 323},
    {"OFF", 225, 68},   {"SYNC-1", 225, 58}, {"SYNC-2", 225, 48}, {"XMOD", 225, 38},
    {"OFF", 493, 448},  {"1", 493, 438},    {"2", 493, 428},    {"3", 493, 418},
    {"OFF", 313, 448},  {"1", 313, 438},    {"2", 313, 428},    {"3", 313, 418},
    {"OFF", 543, 448},  {"1", 543, 438},    {"2", 543, 428},
    {"OFF", 16, 328},   {"1", 25, 318},     {"2", 24, 308},     {"3", 25, 298},
    {"OFF", 256, 328},  {"1", 265, 318},    {"2", 264, 308},    {"3", 265, 298},
    {"OFF", 356, 328},  {"1", 365, 318},    {"2", 364, 308},    {"3", 365, 298},
    {"OFF", 486, 328},  {"1", 495, 318},    {"2", 494, 308},    {"3", 495, 298},
};

// One group of scale texts: the same texts at one x, with their tops.
struct ScaleGroup {
  int justify;
  // The left edge, right edge or centre of the texts, depending on justify.
  int16_t x;
  const PlacedText* marks;   // x of each mark unused; y is the text's top
  int markCount;
};

// The marks are percentages of the knob's travel, not slot values. A slider at 127 stands 127 * 63
// / 100 = 80 pixels above its rest, which is the distance from 116 up to 36; at 32 it stands 20
// pixels up, level with the 25 mark. Changing the knob formula means changing these tops.
const PlacedText levelScale[] = {{"-0", 0, 116}, {"-25", 0, 96}, {"-50", 0, 76}, {"-75", 0, 56}, {"-100", 0, 36}};
const PlacedText mixerEnvScale[] = {{"-0", 0, 246}, {"-25", 0, 226}, {"-50", 0, 206}, {"-75", 0, 186}, {"-100", 0, 166}};
const PlacedText releaseScale[] = {{"-0", 0, 465}, {"-25", 0, 445}, {"-50", 0, 425}, {"-75", 0, 405}, {"-100", 0, 385}};
// One mark per switch position, 10 pixels apart like the knob's steps, with the lowest position at
// the bottom.
const PlacedText hpfScale[] = {{"0", 0, 66}, {"1", 0, 56}, {"2", 0, 46}, {"3", 0, 36}};
const PlacedText rangeScale[] = {{"16", 0, 66}, {"8", 0, 56}, {"4", 0, 46}, {"2", 0, 36}};
// The first two marks share a top and overlay to read "0-": the blank in "0 " leaves room for the
// dash. The order of the marks does not matter, as each has its own top.
const PlacedText attackScale[] = {{"-", 0, 465}, {"0 ", 0, 465}, {"100-", 0, 385},
                                  {"50-", 0, 425}, {"25-", 0, 445}, {"75-", 0, 405}};
// Dashes on both sides, for a column centred between what lies to its left and right.
const PlacedText upperMiddleScale[] = {{"- 0 -", 0, 116}, {"-100-", 0, 36}, {"-50-", 0, 76},
                                       {"-75-", 0, 56}, {"-25-", 0, 96}};
const PlacedText lowerMiddleScale[] = {{"- 0 -", 0, 246}, {"-100-", 0, 166}, {"-50-", 0, 206},
                                       {"-25-", 0, 226}, {"-75-", 0, 186}};
// The zero mark is again two overlaid texts, both five characters long so that they centre alike.
const PlacedText lfoMiddleScale[] = {{"-   -", 0, 465}, {"  0  ", 0, 465}, {"-100-", 0, 385},
                                     {"-50-", 0, 425}, {"-25-", 0, 445}, {"-75-", 0, 405}};

// The count comes from sizeof, so marks must be the array itself; a pointer would compile and give
// a wrong count.
#define SCALE(j, x, marks) {j, x, marks, int(sizeof marks / sizeof marks[0])}
// Several groups share one mark table, so moving a mark moves it in every group that uses it. x
// 440 appears twice without a clash: its upper marks have tops 36 to 116, its lower ones 166 to
// 246.
const ScaleGroup scaleGroups[] = {
    SCALE(justifyLeft, 521, levelScale),        SCALE(justifyLeft, 331, mixerEnvScale),
    SCALE(justifyLeft, 271, releaseScale),      SCALE(justifyLeft, 451, releaseScale),
    SCALE(justifyRight, 368, hpfScale),         SCALE(justifyRight, 28, rangeScale),
    SCALE(justifyRight, 128, rangeScale),       SCALE(justifyRight, 161, attackScale),
    SCALE(justifyRight, 341, attackScale),      SCALE(justifyCentreH, 300, upperMiddleScale),
    SCALE(justifyCentreH, 440, upperMiddleScale), SCALE(justifyCentreH, 60, lowerMiddleScale),
    SCALE(justifyCentreH, 160, lowerMiddleScale), SCALE(justifyCentreH, 400, lowerMiddleScale),
    SCALE(justifyCentreH, 440, lowerMiddleScale), SCALE(justifyCentreH, 100, lfoMiddleScale),
};
#undef SCALE

const int16_t pairBracketXs[] = {66, 306, 406};
const int16_t tickXs[] = {184, 214, 244, 364, 394, 424};
// The same 20 pixel spacing as the lower scales, each tick one pixel above the top of the scale
// text at its height (384 beside 385).
const int16_t tickYs[] = {384, 404, 424, 444, 464};
// The casts are needed: where char is signed, 196 does not fit and a braced initialiser would
// reject it.
const char tickText[] = {char(196), char(196), 0};

void drawRaisedFrame(int control) {
  drawControlFrame(screenEditTone, control, panelRaised, panelGrey, panelPlain);
}

// Must run before the background fill, which the light grey outlines hold back. Slots without a
// control may be passed, because drawControlFrame draws nothing for frameNone.
void drawFrames(int mode) {
  if (mode == editScreenWhole) {
    for (int c = 0; c <= controlHelp; c++) drawRaisedFrame(c);
    drawRaisedFrame(controlRandom);
    drawRaisedFrame(controlClear);
  } else {
    for (int i = 0; i < redrawUnderDialogCount; i++) drawRaisedFrame(redrawUnderDialog[i]);
    // Scale texts and button labels are drawn over the borders of the frames beside
    // them; the gaps they leave would let the background fill of step 3 run inside.
    // Closing every frame's outer rectangle again changes no pixel that steps 4 to
    // 13 do not draw once more.
    setColour(colourLightGrey);
    for (int c = 0; c <= controlClear; c++) {
      // Slots 10, 23, 24, 25 and 57 have no rectangle to read. The title passes this test but is
      // frameNone, so neither branch below draws it.
      if (!editControlHasRect(c)) continue;
      const Box& r = editControlRects[c];
      FrameClass frame = frameClassOf(1, c);
      // Outlines only: drawing the panels too would wipe the contents of controls the dialog never
      // covered. These rectangles must stay the same as those in drawControlFrame.
      if (frame == framePanel || frame == frameTrack) drawRectangle(r.left, r.top, r.right, r.bottom);
      if (frame == frameBox) drawRectangle(r.left - 7, r.top - 7, r.left + 27, r.top + 27);
    }
  }
}

// The fill starts in the background beside the logo's panel and spreads to the frames, so any gap
// in an outline lets it in. Drawing the logo again afterwards leaves it on top whatever the fill
// touched.
void drawLogoAndBackground() {
  drawLogo(209, 193, logoAtRest);
  setFillColour(colourDarkGrey);
  floodFill(195, 195, 7);
  drawLogo(209, 193, logoAtRest);
}

void drawButtonLabel(const ButtonLabel& label) {
  // OK has no hot letter: Enter leads to it, while the O key goes to the chorus switch.
  if (!label.restText) {
    drawShadowText(609, label.y, label.hotText, colourLightCyan, colourDarkGrey, 2, 4, justifyCentreH, justifyTop);
    return;
  }
  drawShadowText(609, label.y, label.hotText, colourYellow, colourDarkGrey, 2, 4, justifyCentreH, justifyTop);
  drawShadowText(609, label.y, label.restText, colourLightGreen, colourDarkGrey, 2, 4, justifyCentreH, justifyTop);
}

// Sets no colour, font or justification; the caller must have done so.
void drawTexts(const PlacedText* texts, int count) {
  for (int i = 0; i < count; i++) drawText(texts[i].x, texts[i].y, texts[i].text);
}

void drawScales() {
  setTextStyle(fontSmall, 2);
  setColour(colourLightCyan);
  for (const ScaleGroup& group : scaleGroups) {
    // The justification changes from group to group and the last one stays in force, so whatever
    // draws text next must set its own.
    setTextJustify(group.justify, justifyTop);
    for (int i = 0; i < group.markCount; i++) drawText(group.x, group.marks[i].y, group.marks[i].text);
  }
}

// Each bracket joins the middle rows of two neighbouring envelope symbols: tops 298 and 308 plus 2
// give 300 and 310. The single pixels at x + 1 are the hooks, so the brackets open to the right.
void drawPairBrackets() {
  setColour(colourLightCyan);
  for (int16_t x : pairBracketXs) {
    drawLine(x, 300, x, 310);
    drawLine(x, 320, x, 330);
    putPixel(x + 1, 300, colourLightCyan);
    putPixel(x + 1, 310, colourLightCyan);
    putPixel(x + 1, 320, colourLightCyan);
    putPixel(x + 1, 330, colourLightCyan);
  }
}

void drawTicks() {
  setColour(colourLightCyan);
  setTextStyle(fontSmall, 2);
  setTextJustify(justifyCentreH, justifyTop);
  for (int16_t x : tickXs)
    for (int16_t y : tickYs) drawText(x, y, tickText);
}

}  // namespace

// The panel covers the old label, so the label is drawn again on top, at the same place whether
// raised or pressed. The inset of 2 leaves the outer frame untouched.
void drawButton(int control, int pressed) {
  const Box& r = editControlRects[control];
  drawPanel(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, pressed, panelGrey, panelPlain);
  for (const ButtonLabel& label : buttonLabels)
    if (label.control == control) drawButtonLabel(label);
}

// The steps overlap on screen, so their order matters: frames, then the fill they contain, then
// everything that lies on the background. The mode changes only steps 2 and 15. Knobs, box values
// and name characters are not drawn here; callers follow with drawControl for controlAll.
void drawEditScreen(int mode) {
  setBackgroundColour(colourBlack);                         // 1
  drawFrames(mode);                                         // 2
  drawLogoAndBackground();                                  // 3
  drawEmbossedText("E D I T", 183, 297, 2, 8, colourLightCyan, colourBlue, colourLightBlue, 1);  // 4
  drawEmbossedText("T O N E", 183, 325, 2, 8, colourLightCyan, colourBlue, colourLightBlue, 1);
  setColour(colourLightGrey);                               // 5
  // The wires have the same light grey as the frames, so drawn before step 3 they would hold back
  // the fill too.
  for (const Line& l : wiringLines) drawLine(l.x1, l.y1, l.x2, l.y2);
  for (const PlacedSymbol& s : panelSymbols) drawSymbol(s.symbol, s.x, s.y, colourLightCyan);  // 6
  for (const ButtonLabel& label : buttonLabels) drawButtonLabel(label);  // 7
  // A step put between 7 and 8 that changes the font or justification would change the section
  // titles as well.
  setColour(colourLightCyan);                               // 8, in the text state of 7
  drawTexts(sectionTitles, int(sizeof sectionTitles / sizeof sectionTitles[0]));
  setTextStyle(fontSmall, 2);                               // 9
  setTextJustify(justifyCentreH, justifyTop);
  setColour(colourWhite);
  for (const PlacedText& t : captions) {
    drawLettering(t.text, t.x, t.y, colourWhite);
    setColour(colourWhite);
    // Both captions read "DCO", so only their position tells them apart. Moving either one in the
    // table means changing the test here and its suffix, which sits 17 pixels right and 2 up.
    if (t.x == 270 && t.y == 23) drawText(287, 21, "-1");   // MIXER DCO-1
    if (t.x == 310 && t.y == 23) drawText(327, 21, "-2");   // MIXER DCO-2
  }
  for (const PlacedText& t : positionLabels) drawLettering(t.text, t.x, t.y, colourLightCyan);  // 10
  drawScales();                                             // 11
  drawPairBrackets();                                       // 12
  drawTicks();                                              // 13
  setColour(colourLightGrey);                               // 14
  if (mode == editScreenWhole) drawMismatchLine(mismatchOnEditTone);   // 15, when there is one
}
