// Internal to the platform: the framebuffer and drawing state shared by the
// drawing, text and presenter modules.
#pragma once
#include <cstdint>
#include "platform/graphics.h"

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
  bool everEntered = false;
};

extern GraphicsState graphics;

void resetDrawingState();
// Sets the text graphicsErrorText() reports, for failures found outside graphics.cpp.
void setGraphicsError(const char* text);
inline void plot(int x, int y, int colour) {
  if (x >= 0 && x < screenWidth && y >= 0 && y < screenHeight)
    graphics.pixels[y * screenWidth + x] = static_cast<uint8_t>(colour & 15);
}
