// The editor's drawing toolkit: bevelled panels, the etched groove, shadowed and
// embossed text, the 5x5 panel lettering, the slider knob and the logo. Each routine
// sets its pixels in a fixed order and leaves a fixed drawing state behind, which
// the screens rely on when they draw one routine over another.
#pragma once
#include <cstdint>

#include "editor/ui/box.h"
#include "editor/ui/colours.h"

// One glyph of the 5x5 lettering: rows top to bottom, '#' a pixel drawn, '.' left
// alone; advance is how far the pen moves right after the glyph.
struct LetteringGlyph {
  char rows[5][6];
  int8_t advance;
};
constexpr int letteringGlyphCount = 30;
// Glyph n (1..30) is letteringFont[n - 1]: 1..26 A..Z, 27..29 the digits 1..3, 30 "-".
extern const LetteringGlyph letteringFont[letteringGlyphCount];

// The slider knob, 17 x 17 cells: 'W' colour 15, 'F' colour 7, 'S' colour 8,
// 'L' the line colour, 'A' the arrow heads.
constexpr int knobSize = 17;
extern const char knobIcon[knobSize][knobSize + 1];

// "TIMBRIX", 84 x 13 pixels, kept as 26 rows of 42 cells: rows 0..12 the left half,
// 13..25 the right half. Each cell is the digit '0'..'3': 0 transparent, 1 letter
// face, 3 the edge along the top and left of a stroke, 2 along its bottom and right.
constexpr int logoHalfWidth = 42;
constexpr int logoHeight = 13;
extern const char logoBitmap[2 * logoHeight][logoHalfWidth + 1];

// Text with a one-pixel shadow up and to the left. Leaves the style and
// justification as set and the current colour at colour.
void drawShadowText(int x, int y, const char* text, int colour, int shadowColour, int font, int size, int hJust,
                    int vJust);
// Embossed text, centred vertically on y. Leaves the current colour at face.
void drawEmbossedText(const char* text, int x, int y, int font, int size, int highlight, int shadow, int face,
                      int hJust);
// How the grey screens emboss their texts: the size of the small stroked font and
// the three colours of drawEmbossedText.
struct EmbossStyle {
  int size, highlight, shadow, face;
};
// Embossed text in the small stroked font, centred on x and vertically on y.
void drawEmbossedCentred(const char* text, int x, int y, const EmbossStyle& style);
// A bevelled rectangle two pixels deep, raised (pressed 0) or sunken, filled inside;
// outlined 1 adds a dark grey outline one pixel outside. Leaves the fill solid in
// fill and the current colour as it was.
void drawPanel(int x1, int y1, int x2, int y2, int pressed, int fill, int outlined);
constexpr int panelRaised = 0;
constexpr int panelPressed = 1;
constexpr int panelGrey = colourLightGrey;  // the fill of every panel on the grey screens
// Texts that stand back on the grey screens (other programs' files, empty slots,
// tones without a name): dark grey, engraved in light grey.
constexpr int dimTextFace = colourDarkGrey;
constexpr int dimTextShadow = colourLightGrey;
constexpr int panelOutlined = 1;
constexpr int panelPlain = 0;      // no outline
// The panel of the grey screens' buttons and fields: grey, outlined.
void drawOutlinedPanel(int x1, int y1, int x2, int y2, int pressed);
void drawOutlinedPanel(const Box& b, int pressed);
// The grey full-screen page behind the menu and the full-screen dialogs: cleared
// to black, filled grey, framed in white inset pixels from the edge.
void drawGreyPage(int frameInset);
// An etched frame. Leaves the current colour at 7.
void drawGroove(int x1, int y1, int x2, int y2);

constexpr int knobFull = 16;
// Mode 16: the whole knob with its top left cell at (x + 2, y + 2), after clearing
// the inside of the knob's track (null: none); leaves the fill solid black. Any
// other mode: only the arrow cells, in colour mode.
void drawSliderKnob(int mode, const Box* track, int x, int y, int lineColour);

// 5x5 capitals (A..Z in either case, 1, 2, 3, "-") with (x, y) the top left of the
// first glyph.
void drawLettering(const char* text, int x, int y, int colour);
void drawGlyph(int32_t glyph, int x, int y, int colour);

// The logo and its version line. Variant 1 (normal) has dark top and left stroke
// edges and a white line on dark grey; variant 0 (the logo's button held down)
// swaps the two edge colours and draws the line dark on white. Leaves font 2 size 4, centre/top
// justification, colour 15 (variant 1) or 8 (variant 0).
constexpr int logoAtRest = 1;
constexpr int logoHeld = 0;
void drawLogo(int x, int y, int variant);

// Digits, A..Z, space, "@_!/\.,*+-" unchanged; a..z as A..Z; anything else a space.
char normaliseChar(char ch);
