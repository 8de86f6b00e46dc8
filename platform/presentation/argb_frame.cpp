// The framebuffer as the window shows it: palette colours in ARGB8888, with the
// mouse pointer drawn on top (never into the framebuffer itself).
#include "platform/video/graphics.h"
#include "platform/presentation/private/presenter_backend.h"

namespace {

// The pointer: an arrow with its hot spot at the top-left cell.
// '#' black outline, 'o' white face, '.' transparent.
const char* const pointerArrow[] = {
  "#..........",
  "##.........",
  "#o#........",
  "#oo#.......",
  "#ooo#......",
  "#oooo#.....",
  "#ooooo#....",
  "#oooooo#...",
  "#ooooooo#..",
  "#oooooooo#.",
  "#ooooo#####",
  "#oo#oo#....",
  "#o#.#oo#...",
  "##..#oo#...",
  "#....#oo#..",
  ".....#oo#..",
  "......##...",
};
constexpr int arrowRows = sizeof pointerArrow / sizeof pointerArrow[0];

struct ArgbPalette {
  uint32_t colour[16];
  ArgbPalette() {
    for (int i = 0; i < 16; i++) colour[i] = 0xFF000000u | screenPalette[i];
  }
};

}  // namespace

void convertFrameToArgb(const uint8_t* indices, uint32_t* argb) {
  convertFrameRectToArgb(indices, argb, 0, 0, screenWidth, screenHeight);
}

void convertFrameRectToArgb(const uint8_t* indices, uint32_t* argb, int x, int y, int w, int h) {
  static const ArgbPalette palette;
  for (int row = y; row < y + h; row++) {
    const uint8_t* from = indices + row * screenWidth + x;
    uint32_t* to = argb + row * screenWidth + x;
    for (int i = 0; i < w; i++) to[i] = palette.colour[from[i] & 15];
  }
}

void drawPointerOverlay(uint32_t* argb, int x, int y) {
  for (int row = 0; row < arrowRows; row++) {
    int py = y + row;
    if (py < 0 || py >= screenHeight) continue;
    for (int col = 0; pointerArrow[row][col]; col++) {
      int px = x + col;
      char cell = pointerArrow[row][col];
      if (px < 0 || px >= screenWidth || cell == '.') continue;
      argb[py * screenWidth + px] = cell == '#' ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
}
