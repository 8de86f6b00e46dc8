// Drawing toolkit routines. The order of the drawing calls inside each routine is
// part of its look: later calls overdraw earlier ones at the overlapping offsets.
#include "editor/ui/drawing_toolkit.h"

#include "platform/video/graphics.h"

// Draws the relief look of the editor's screens through one shared drawing state: current colour,
// fill, font and justification. Text gets its depth from copies of the same string a pixel apart,
// shadows first and the face last. The knob, the lettering and the logo are read cell by cell from
// character tables and set as single pixels. drawPanel and the full drawSliderKnob put the current
// colour back; the other routines that set a colour leave their last one, so set your own after
// calling them.
void drawShadowText(int x, int y, const char* text, int colour, int shadowColour, int font, int size, int hJust,
                    int vJust) {
  setTextStyle(font, size);
  setTextJustify(hJust, vJust);
  setColour(shadowColour);
  drawText(x - 1, y - 1, text);
  drawText(x - 1, y, text);
  drawText(x, y - 1, text);
  setColour(colour);
  drawText(x, y, text);
  // The triplex face is thin at its larger sizes: set it twice, a pixel apart.
  if (font == fontTriplex && size > 4) drawText(x + 1, y, text);
}

void drawEmbossedText(const char* text, int x, int y, int font, int size, int highlight, int shadow, int face,
                      int hJust) {
  setTextStyle(font, size);
  setTextJustify(hJust, justifyCentreV);
  setColour(shadow);
  drawText(x, y, text);
  drawText(x + 1, y, text);
  drawText(x + 2, y - 1, text);
  // With shadow passed as the text colour, the highlight lands at (x - 1, y - 2), (x - 1, y - 1)
  // and (x, y - 2). The copy at (x, y - 1) is only a base, which the face drawn last covers.
  drawShadowText(x, y - 1, text, shadow, highlight, font, size, hJust, justifyCentreV);
  setTextStyle(font, size);
  setTextJustify(hJust, justifyCentreV);
  setColour(face);
  drawText(x, y - 1, text);
}

void drawPanel(int x1, int y1, int x2, int y2, int pressed, int fill, int outlined) {
  const int remembered = getColour();
  // Pressing only swaps the two edge colours, and any non-zero value counts as pressed.
  const int light = pressed == 0 ? colourWhite : colourDarkGrey;
  const int dark = pressed == 0 ? colourDarkGrey : colourWhite;
  setColour(light);
  // The light lines stop short of the dark ones, so two diagonal pixels at the top right, (x2, y1)
  // and (x2 - 1, y1 + 1), and two at the bottom left are not drawn and keep what was behind the
  // panel.
  drawLine(x1, y1, x2 - 1, y1);
  drawLine(x1, y1 + 1, x2 - 2, y1 + 1);
  drawLine(x1, y1, x1, y2 - 1);
  drawLine(x1 + 1, y1 + 1, x1 + 1, y2 - 2);
  setColour(dark);
  drawLine(x1 + 1, y2, x2, y2);
  drawLine(x1 + 2, y2 - 1, x2 - 1, y2 - 1);
  drawLine(x2, y1 + 1, x2, y2);
  drawLine(x2 - 1, y1 + 2, x2 - 1, y2 - 1);
  setFillColour(fill);
  setColour(fill);
  fillBar(x1 + 2, y1 + 2, x2 - 2, y2 - 2);
  if (outlined == 1) {
    // The outline makes the panel a pixel larger on each side: x from 10 to 20 paints 9 to 21.
    setColour(colourDarkGrey);
    drawRectangle(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
  }
  setColour(remembered);
}

void drawEmbossedCentred(const char* text, int x, int y, const EmbossStyle& style) {
  drawEmbossedText(text, x, y, fontSmall, style.size, style.highlight, style.shadow, style.face, justifyCentreH);
}

void drawOutlinedPanel(int x1, int y1, int x2, int y2, int pressed) {
  drawPanel(x1, y1, x2, y2, pressed, panelGrey, panelOutlined);
}

void drawOutlinedPanel(const Box& b, int pressed) { drawOutlinedPanel(b.left, b.top, b.right, b.bottom, pressed); }

void drawGreyPage(int frameInset) {
  setBackgroundColour(colourBlack);
  clearScreen();
  setFillColour(panelGrey);
  fillBar(0, 0, screenWidth - 1, screenHeight - 1);
  setColour(colourWhite);
  drawRectangle(frameInset, frameInset, screenWidth - 1 - frameInset, screenHeight - 1 - frameInset);
}

void drawGroove(int x1, int y1, int x2, int y2) {
  setColour(colourWhite);
  drawRectangle(x1 - 1, y1 - 1, x2 - 1, y2 - 1);
  setColour(colourDarkGrey);
  drawRectangle(x1 + 1, y1 + 1, x2 + 1, y2 + 1);
  setColour(colourLightGrey);
  drawRectangle(x1, y1, x2, y2);
  // At the bottom left and top right corners the three frames cross. These pixels lengthen the
  // white and dark strokes by one and turn the inner crossing, where dark had covered white, grey.
  putPixel(x1 - 1, y2, colourWhite);
  putPixel(x1, y2 + 1, colourDarkGrey);
  putPixel(x1 + 1, y2 - 1, colourLightGrey);
  putPixel(x2, y1 - 1, colourWhite);
  putPixel(x2 + 1, y1, colourDarkGrey);
  putPixel(x2 - 1, y1 + 1, colourLightGrey);
}

namespace {

int knobCellColour(char code, int lineColour) {
  switch (code) {
    case 'W': return colourWhite;
    case 'F': return colourLightGrey;
    case 'S': return colourDarkGrey;
    case 'L': return lineColour;
    default: return colourBlack;  // 'A': the arrows start black
  }
}

}  // namespace

void drawSliderKnob(int mode, const Box* track, int x, int y, int lineColour) {
  const int left = x + 2, top = y + 2;
  // mode doubles as a colour here. The palette ends at 15, so no colour can be mistaken for
  // knobFull, 16.
  if (mode != knobFull) {
    for (int r = 0; r < knobSize; ++r)
      for (int c = 0; c < knobSize; ++c)
        if (knobIcon[r][c] == 'A') putPixel(left + c, top + r, mode);
    return;
  }
  const int remembered = getColour();
  setColour(colourBlack);
  setFillColour(colourBlack);
  // Clearing comes before the knob is set, so it wipes the knob's former place but not the new
  // one. The track's own one-pixel border stays.
  if (track) fillBar(track->left + 1, track->top + 1, track->right - 1, track->bottom - 1);
  for (int r = 0; r < knobSize; ++r)
    for (int c = 0; c < knobSize; ++c) putPixel(left + c, top + r, knobCellColour(knobIcon[r][c], lineColour));
  setColour(remembered);
}

void drawGlyph(int32_t glyph, int x, int y, int colour) {
  // Glyph 0 means no glyph, and the table is indexed from glyph - 1, so numbers outside 1..30 must
  // stop here.
  if (glyph < 1 || glyph > letteringGlyphCount) return;
  const LetteringGlyph& g = letteringFont[glyph - 1];
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      if (g.rows[r][c] == '#') putPixel(x + c, y + r, colour);
}

namespace {

// Glyph number of a normalised character; 0 when the lettering has none.
int32_t letteringGlyphOf(char ch) {
  // 'A' is 65, so it becomes 1 and 'Z' becomes 26. Lower case would fall through to 0, which is
  // why the text is normalised first.
  if (ch >= 'A' && ch <= 'Z') return ch - 64;
  if (ch >= '1' && ch <= '3') return 27 + (ch - '1');
  if (ch == '-') return 30;
  return 0;
}

// Characters without a glyph leave a gap as wide as most letters.
constexpr int blankAdvance = 4;

}  // namespace

void drawLettering(const char* text, int x, int y, int colour) {
  if (!text) return;
  // A string longer than 255 characters is cut there.
  for (int i = 0; i < 255 && text[i] != '\0'; ++i) {
    const int32_t glyph = letteringGlyphOf(normaliseChar(text[i]));
    if (glyph == 0) {
      // Digits such as '7' pass normaliseChar but have no glyph, so they leave a gap just as a
      // space does.
      x += blankAdvance;
      continue;
    }
    drawGlyph(glyph, x, y, colour);
    x += letteringFont[glyph - 1].advance;
  }
}

void drawLogo(int x, int y, int variant) {
  const int lowerEdge = variant == 0 ? colourDarkGrey : colourWhite;  // cell code 2
  const int upperEdge = variant == 0 ? colourWhite : colourDarkGrey;  // cell code 3
  for (int half = 0; half < 2; ++half)
    for (int r = 0; r < logoHeight; ++r)
      for (int c = 0; c < logoHalfWidth; ++c) {
        // The right half follows the left in the table: half 1, r 3 reads row 16 and is drawn 42
        // pixels further right.
        const char cell = logoBitmap[half * logoHeight + r][c];
        if (cell == '0') continue;
        const int colour = cell == '1' ? colourLightGrey : (cell == '2' ? lowerEdge : upperEdge);
        putPixel(x + half * logoHalfWidth + c, y + r, colour);
      }
  // x + 42 is the middle of the 84-pixel logo, and y + 16 lies below its last row, y + 12.
  if (variant == 1)
    drawShadowText(x + 42, y + 16, "Version 2.3", colourWhite, colourDarkGrey, fontSmall, 4, justifyCentreH,
                   justifyTop);
  else
    drawShadowText(x + 42, y + 16, "Version 2.3", colourDarkGrey, colourWhite, fontSmall, 4, justifyCentreH,
                   justifyTop);
}

// A '\0' also comes back as a space, so test for the end of a string before normalising, as
// drawLettering does.
char normaliseChar(char ch) {
  if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')) return ch;
  if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
  switch (ch) {
    case ' ': case '@': case '_': case '!': case '/': case '\\':
    case '.': case ',': case '*': case '+': case '-':
      return ch;
    default:
      return ' ';
  }
}
