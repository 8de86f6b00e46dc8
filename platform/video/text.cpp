// Text output in font 0 (8x8 bitmap cells scaled by the size) and in the stroked
// fonts (Hershey outlines, size 4 the design size). Width and height queries use
// exactly the metrics the drawing uses, so justified texts land where measured.
#include "platform/video/private/bitmap_font.h"
#include "platform/video/graphics.h"
#include "platform/video/private/graphics_state.h"
#include "platform/video/private/stroke_font.h"
#include <cmath>
#include <cstring>

namespace {

constexpr size_t maxTextLength = 255;
constexpr int maxTextSize = 64;
constexpr unsigned char boxLineCode = 196;

// Pixels per Hershey unit. Sizes scale the design size 4 by fixed ratios, as the
// screens' layouts expect: 1/3, 2/3, 3/4, 1, 4/3, 5/3, 2, 5/2, 3 and 10/3 for the
// sizes 1 to 10, and 10/3 above. A capital (21 units) is 7 pixels high at the
// design size, 5 at size 2, 14 at size 7 and 21 at size 9.
double sizeFactor(int size) {
  static const double factors[] = {1.0 / 3, 1.0 / 3, 2.0 / 3, 0.75, 1, 4.0 / 3, 5.0 / 3, 2, 2.5, 3, 10.0 / 3};
  return factors[size < 0 ? 0 : size > 10 ? 10 : size];
}
double unitScale(int size) { return sizeFactor(size) / 3; }   // horizontal
double unitScaleY(int size) { return sizeFactor(size) / 3; }
int scaled(double units, double scale) { return static_cast<int>(std::lround(units * scale)); }

size_t textLength(const char* text) { return text ? strnlen(text, maxTextLength) : 0; }

// A stroked font's outlines, or nullptr when the style draws in the bitmap font.
// A stroked font whose file is missing falls back to the bitmap font.
const StrokeFont* styleStrokeFont() { return graphics.font == fontBitmap8x8 ? nullptr : screenStrokeFont(graphics.font); }

int bitmapSize() {
  if (graphics.font == fontBitmap8x8) return graphics.fontSize;
  return graphics.fontSize / 4 > 1 ? graphics.fontSize / 4 : 1;
}

// The small font is set in fixed cells, six pixels wide at the design size, like
// the narrow small font the screens were laid out for: captions made of spaces
// and hot letters drawn over them line up character for character. Its outlines
// are narrowed to fit the cell.
constexpr double smallFontCell = 18;        // Hershey units: 6 pixels at size 4
constexpr double smallFontNarrowing = 0.75;

bool fixedCells() { return graphics.font == fontSmall; }

// Advance of one character in Hershey units. Codes without a glyph advance like
// a space; 196 (the box line) like a minus sign.
double strokeAdvance(const StrokeFont& font, unsigned char code) {
  if (fixedCells()) return smallFontCell;
  const StrokeGlyph* g = font.glyph(code == boxLineCode ? '-' : code);
  if (!g) g = font.glyph(' ');
  return g ? g->right - g->left : 0;
}

double strokeUnits(const StrokeFont& font, const char* text, size_t length) {
  double units = 0;
  for (size_t i = 0; i < length; ++i) units += strokeAdvance(font, static_cast<unsigned char>(text[i]));
  return units;
}

int widthOf(const char* text, size_t length) {
  if (const StrokeFont* font = styleStrokeFont()) return scaled(strokeUnits(*font, text, length), unitScale(graphics.fontSize));
  return static_cast<int>(length) * 8 * bitmapSize();
}

int heightOf() {
  if (styleStrokeFont()) return scaled(strokeCapitalHeight, unitScaleY(graphics.fontSize));
  return 8 * bitmapSize();
}

void drawBitmapText(int left, int top, const char* text, size_t length) {
  const BitmapFont& font = screenBitmapFont();
  const int size = bitmapSize();
  for (size_t i = 0; i < length; ++i) {
    const uint8_t* rows = font.glyph(static_cast<unsigned char>(text[i]));
    if (!rows) continue;
    const int cellLeft = left + static_cast<int>(i) * 8 * size;
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        if (!(rows[row] & (0x80 >> col))) continue;
        for (int dy = 0; dy < size; ++dy)
          for (int dx = 0; dx < size; ++dx) plot(cellLeft + col * size + dx, top + row * size + dy, graphics.colour);
      }
  }
}

void drawStrokeGlyph(const StrokeGlyph& g, int left, int top, double pen, double cellWidth, double scale, double scaleY) {
  int strokePoints = 0, lastX = 0, lastY = 0;
  for (size_t i = 0; i + 1 < g.points.size(); i += 2) {
    if (g.points[i] == StrokeGlyph::penUp) {
      if (strokePoints == 1) plot(lastX, lastY, graphics.colour);  // a lone dot
      strokePoints = 0;
      continue;
    }
    const double unitsX = fixedCells() ? pen + cellWidth / 2.0 + g.points[i] * smallFontNarrowing
                                       : pen + g.points[i] - g.left;
    const int x = left + scaled(unitsX, scale);
    const int y = top + scaled(g.points[i + 1] - strokeCapitalTop, scaleY);
    if (strokePoints > 0) drawLine(lastX, lastY, x, y);
    lastX = x;
    lastY = y;
    ++strokePoints;
  }
  if (strokePoints == 1) plot(lastX, lastY, graphics.colour);
}

void drawStrokeText(const StrokeFont& font, int left, int top, const char* text, size_t length) {
  const double scale = unitScale(graphics.fontSize), scaleY = unitScaleY(graphics.fontSize);
  double pen = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char code = static_cast<unsigned char>(text[i]);
    const double advance = strokeAdvance(font, code);
    if (code == boxLineCode) {
      const int y = top + scaled(-strokeCapitalTop, scaleY);
      const int x1 = left + scaled(pen, scale), x2 = left + scaled(pen + advance, scale) - 1;
      if (x2 >= x1) drawLine(x1, y, x2, y);
    } else if (const StrokeGlyph* g = font.glyph(code)) {
      drawStrokeGlyph(*g, left, top, pen, advance, scale, scaleY);
    }
    pen += advance;
  }
}

}  // namespace

void setTextStyle(int font, int size) {
  graphics.font = font >= fontBitmap8x8 && font <= fontGothic ? font : fontBitmap8x8;
  graphics.fontSize = size < 1 ? 1 : size > maxTextSize ? maxTextSize : size;
}

void setTextJustify(int horizontal, int vertical) {
  if (horizontal >= justifyLeft && horizontal <= justifyRight) graphics.justifyH = horizontal;
  if (vertical >= justifyBottom && vertical <= justifyTop) graphics.justifyV = vertical;
}

int textWidth(const char* text) { return widthOf(text, textLength(text)); }

int textHeight(const char* text) { return heightOf(); }

void drawText(int x, int y, const char* text) {
  const size_t length = textLength(text);
  if (length == 0) return;
  const int width = widthOf(text, length), height = heightOf();
  const int left = graphics.justifyH == justifyCentreH ? x - width / 2 : graphics.justifyH == justifyRight ? x - width : x;
  const int top = graphics.justifyV == justifyCentreV ? y - height / 2 : graphics.justifyV == justifyBottom ? y - height : y;
  if (const StrokeFont* font = styleStrokeFont())
    drawStrokeText(*font, left, top, text, length);
  else
    drawBitmapText(left, top, text, length);
}
