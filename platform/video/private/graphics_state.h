// Internal to the platform: the framebuffer and drawing state shared by the
// drawing, text and presenter modules.
#pragma once
#include <cstdint>
#include "platform/video/graphics.h"

struct GraphicsState {
  uint8_t pixels[screenWidth * screenHeight];
  int colour = 15;
  int fillColour = 15;
  int backgroundColour = 0;
  int font = 0;
  int fontSize = 1;
  int justifyH = justifyLeft;
  int justifyV = justifyTop;
  bool active = false;
  bool shown = false;   // a presenter shows the framebuffer
};

extern GraphicsState graphics;

void resetDrawingState();
inline void plot(int x, int y, int colour) {
  if (x >= 0 && x < screenWidth && y >= 0 && y < screenHeight)
    graphics.pixels[y * screenWidth + x] = static_cast<uint8_t>(colour & 15);
}
