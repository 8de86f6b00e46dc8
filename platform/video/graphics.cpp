/*
 * Draws into one framebuffer of a byte per pixel, a colour index, kept in the shared graphics
 * state. Lines, bars and fills use the colours stored by earlier setter calls. Beginning or
 * reentering a session resets those settings and clears the picture, while suspending or ending
 * only drops the active flag and leaves the pixels.
 */
#include "platform/video/graphics.h"
#include "platform/video/private/graphics_state.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

const uint32_t screenPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

GraphicsState graphics;

static std::string lastError = "No error";

void setGraphicsError(const char* text) { lastError = text; }

void resetDrawingState() {
  graphics.colour = 15;
  graphics.fillColour = 15;
  graphics.backgroundColour = 0;
  graphics.font = 0;
  graphics.fontSize = 1;
  graphics.justifyH = justifyLeft;
  graphics.justifyV = justifyTop;
}

// The mask wraps out-of-range values into 0 to 15: 16 becomes 0, -1 becomes 15.
void setColour(int colour) { graphics.colour = colour & 15; }
int getColour() { return graphics.colour; }
void setFillColour(int colour) { graphics.fillColour = colour & 15; }
void setBackgroundColour(int colour) { graphics.backgroundColour = colour & 15; }

void clearScreen() {
  std::memset(graphics.pixels, graphics.backgroundColour, sizeof graphics.pixels);
}

static void order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

// Corners are inclusive and may come in either order. A bar wholly off the left edge, x -20 to -5,
// clips to x1 = 0, x2 = -5; the x1 <= x2 test then keeps a negative length from memset.
void fillBar(int x1, int y1, int x2, int y2) {
  order(x1, x2);
  order(y1, y2);
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= screenWidth) x2 = screenWidth - 1;
  if (y2 >= screenHeight) y2 = screenHeight - 1;
  for (int y = y1; y <= y2; ++y)
    if (x1 <= x2) std::memset(&graphics.pixels[y * screenWidth + x1], graphics.fillColour, x2 - x1 + 1);
}

// Bresenham's line with both ends plotted. From (0,0) to (3,1), err starts at 3 - 1 = 2 and the
// pixels are (0,0), (1,0), (2,1), (3,1).
void drawLine(int x1, int y1, int x2, int y2) {
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x1, y1, graphics.colour);
    if (x1 == x2 && y1 == y2) break;
    // Taken once, so that the x step's change to err does not sway the y test.
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
}

void drawRectangle(int x1, int y1, int x2, int y2) {
  drawLine(x1, y1, x2, y1);
  drawLine(x2, y1, x2, y2);
  drawLine(x2, y2, x1, y2);
  drawLine(x1, y2, x1, y1);
}

void putPixel(int x, int y, int colour) { plot(x, y, colour); }

int getPixel(int x, int y) {
  if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) return 0;
  return graphics.pixels[y * screenWidth + x];
}

void floodFill(int x, int y, int borderColour) {
  borderColour &= 15;
  const uint8_t fill = static_cast<uint8_t>(graphics.fillColour);
  if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) return;
  // Scanline fill over a visited map, so a fill colour equal to what is already
  // there still terminates.
  static std::vector<uint8_t> seen;
  // Static, so later fills reuse the allocation; every call must clear the old marks.
  seen.assign(screenWidth * screenHeight, 0);
  std::vector<int> stack;
  stack.push_back(y * screenWidth + x);
  while (!stack.empty()) {
    int p = stack.back();
    stack.pop_back();
    int py = p / screenWidth, px = p % screenWidth;
    // One pixel can be stacked several times before its run is filled, so it is tested again here.
    if (seen[p] || graphics.pixels[p] == borderColour) continue;
    int left = px, right = px;
    while (left > 0 && !seen[py * screenWidth + left - 1] && graphics.pixels[py * screenWidth + left - 1] != borderColour) --left;
    while (right < screenWidth - 1 && !seen[py * screenWidth + right + 1] && graphics.pixels[py * screenWidth + right + 1] != borderColour) ++right;
    for (int cx = left; cx <= right; ++cx) {
      int q = py * screenWidth + cx;
      seen[q] = 1;
      graphics.pixels[q] = fill;
      if (py > 0) {
        int u = q - screenWidth;
        if (!seen[u] && graphics.pixels[u] != borderColour) stack.push_back(u);
      }
      if (py < screenHeight - 1) {
        int d = q + screenWidth;
        if (!seen[d] && graphics.pixels[d] != borderColour) stack.push_back(d);
      }
    }
  }
}

const uint8_t* frameBuffer() { return graphics.pixels; }

// Success leaves the error text untouched, so an earlier failure's text remains.
bool registerDisplayDriver(int driver) {
  if (driver == driverCga || driver == driverEgaVga) return true;
  lastError = "Invalid device driver";
  return false;
}

const char* graphicsErrorText() { return lastError.c_str(); }
bool graphicsActive() { return graphics.active; }
int currentGraphicsMode() { return 2; }  // VGA 640x480 16 colours

void suspendGraphics() { graphics.active = false; }

void reenterGraphics(int) { graphicsSessionBegin(); }

void graphicsSessionBegin() {
  graphics.active = true;
  // Must precede the clear, which fills with the background colour reset here to 0.
  resetDrawingState();
  clearScreen();
}

void graphicsSessionEnd() { graphics.active = false; }

void setFrameShown(bool shown) { graphics.shown = shown; }
