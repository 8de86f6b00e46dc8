// The mouse driver model. Keeps what the DOS driver keeps: the visibility counter,
// the pointer position inside its ranges, the buttons and the motion counters.
// The presenter (host pointer) and the script player feed it.
#include "platform/input/mouse.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

PointerWarp pointerWarp = nullptr;   // the presenter's, while one is open

struct MouseModel {
  bool environmentRead = false;
  bool installed = true;
  int visibility = -1;
  int x = 320, y = 240;
  int xMin = 0, xMax = 639, yMin = 0, yMax = 479;
  int buttons = 0;
  uint32_t motionX = 0, motionY = 0;  // mickeys since the last mouseDriverMotion, modulo 2^32
  int hostX = 320, hostY = 240;       // last absolute host position, before clamping
  int verticalRest = 0;               // mickeys not yet worth a pixel (2 per pixel)
  unsigned reads = 0;
};

MouseModel mouse;

bool installed() {
  if (!mouse.environmentRead) {
    mouse.environmentRead = true;
    const char* setting = getenv("JXP_MOUSE");
    mouse.installed = !(setting && strcmp(setting, "none") == 0);
  }
  return mouse.installed;
}

int clampTo(int64_t v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : int(v)); }

void clampPosition() {
  mouse.x = clampTo(mouse.x, mouse.xMin, mouse.xMax);
  mouse.y = clampTo(mouse.y, mouse.yMin, mouse.yMax);
}

// The driver's counters are 16-bit registers: they wrap, they do not saturate.
int asSigned16(uint32_t v) { return int(int16_t(uint16_t(v & 0xFFFF))); }

// Adds to a counter modulo 2^32, which keeps its low 16 bits exact whatever the
// host feeds.
void addMickeys(uint32_t& counter, int64_t mickeys) { counter += uint32_t(uint64_t(mickeys)); }

void orderedRange(int& lo, int& hi, int a, int b) {
  lo = a < b ? a : b;
  hi = a < b ? b : a;
}

}  // namespace

void mouseUsePointerWarp(PointerWarp warp) { pointerWarp = warp; }

bool mouseDriverInstalled() { return installed(); }

int mouseDriverReset() {
  if (!installed()) return 0;
  mouse.visibility = -1;
  mouse.x = mouse.hostX = 320;
  mouse.y = mouse.hostY = 240;
  mouse.xMin = 0, mouse.xMax = 639, mouse.yMin = 0, mouse.yMax = 479;
  mouse.motionX = mouse.motionY = 0;
  mouse.verticalRest = 0;
  return 2;
}

void mouseDriverShow() {
  if (installed() && mouse.visibility < 0) mouse.visibility++;
}

void mouseDriverHide() {
  if (installed()) mouse.visibility--;
}

int mouseDriverVisibility() { return mouse.visibility; }

void mouseDriverRead(int& x, int& y, int& buttons) {
  if (!installed()) {
    x = y = buttons = 0;
    return;
  }
  mouse.reads++;
  x = mouse.x;
  y = mouse.y;
  buttons = mouse.buttons;
}

void mouseDriverSetPos(int x, int y) {
  if (!installed()) return;
  mouse.x = x;
  mouse.y = y;
  clampPosition();
  mouse.hostX = mouse.x;
  mouse.hostY = mouse.y;
  if (pointerWarp) pointerWarp(mouse.x, mouse.y);
}

void mouseDriverSetXRange(int min, int max) {
  if (!installed()) return;
  orderedRange(mouse.xMin, mouse.xMax, min, max);
  clampPosition();
}

void mouseDriverSetYRange(int min, int max) {
  if (!installed()) return;
  orderedRange(mouse.yMin, mouse.yMax, min, max);
  clampPosition();
}

void mouseDriverMotion(int& dx, int& dy) {
  if (!installed()) {
    dx = dy = 0;
    return;
  }
  dx = asSigned16(mouse.motionX);
  dy = asSigned16(mouse.motionY);
  mouse.motionX = mouse.motionY = 0;
}

// An absolute host position: the pointer goes there (inside the ranges) and the
// distance the host pointer travelled counts as mickeys, 1 per pixel across and
// 2 per pixel down, as the driver's default ratio gives.
void mouseFeedPosition(int x, int y) {
  if (!installed()) return;
  addMickeys(mouse.motionX, int64_t(x) - mouse.hostX);
  addMickeys(mouse.motionY, 2 * (int64_t(y) - mouse.hostY));
  mouse.hostX = x;
  mouse.hostY = y;
  mouse.x = x;
  mouse.y = y;
  clampPosition();
}

// Relative motion in mickeys: counted as they come, and the pointer moves by the
// pixels they are worth.
void mouseFeedMotion(int dx, int dy) {
  if (!installed()) return;
  addMickeys(mouse.motionX, dx);
  addMickeys(mouse.motionY, dy);
  int64_t vertical = int64_t(mouse.verticalRest) + dy;
  int64_t pixelsDown = vertical / 2;
  mouse.verticalRest = int(vertical - 2 * pixelsDown);
  mouse.x = clampTo(int64_t(mouse.x) + dx, mouse.xMin, mouse.xMax);
  mouse.y = clampTo(int64_t(mouse.y) + pixelsDown, mouse.yMin, mouse.yMax);
  mouse.hostX = mouse.x;
  mouse.hostY = mouse.y;
}

void mouseFeedButtons(int buttons) {
  if (installed()) mouse.buttons = buttons & 3;
}

bool mousePointerShown(int& x, int& y) {
  x = mouse.x;
  y = mouse.y;
  return installed() && mouse.visibility == 0;
}

unsigned mouseReadCount() { return mouse.reads; }

void mouseModelReset() {
  mouse = MouseModel();
}
