// The mouse driver model: the functions of the DOS mouse driver that programs use.
// Buttons: bit 0 left, bit 1 right. Motion in mickeys (8 per 8 pixels horizontally,
// 16 per 8 pixels vertically), counted since the last mouseDriverMotion.
#pragma once

bool mouseDriverInstalled();          // false when JXP_MOUSE=none
int mouseDriverReset();               // number of buttons (2), 0 without a driver
void mouseDriverShow();               // visibility counter +1, never above 0
void mouseDriverHide();               // visibility counter -1, no limit
int mouseDriverVisibility();          // the counter; pointer drawn when 0
void mouseDriverRead(int& x, int& y, int& buttons);
void mouseDriverSetPos(int x, int y); // also warps the host pointer in a window
void mouseDriverSetXRange(int min, int max);
void mouseDriverSetYRange(int min, int max);
void mouseDriverMotion(int& dx, int& dy);

// Fed by the presenter and the script player.
void mouseFeedPosition(int x, int y);   // absolute pixel position (clamped to the ranges)
void mouseFeedMotion(int dx, int dy);   // relative mickeys (moves the pointer too)
void mouseFeedButtons(int buttons);
using PointerWarp = void (*)(int x, int y);
void mouseUsePointerWarp(PointerWarp warp);   // how mouseDriverSetPos moves the host pointer
void mouseModelReset();                  // back to power-on state (tests); rereads JXP_MOUSE
// For the presenter: whether the pointer is drawn now (driver there, counter 0), and where.
// Not a driver read.
bool mousePointerShown(int& x, int& y);
unsigned mouseReadCount();               // mouseDriverRead calls so far (script pacing)
