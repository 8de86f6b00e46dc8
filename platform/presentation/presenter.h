// Showing the framebuffer: an SDL2 window or nothing at all (headless). The
// presenter's part of the service step (platform/runtime/service.h) is to pump the
// host's events into the keyboard buffer and the mouse model and to refresh the
// window, throttled to the display rate.
#pragma once
#include <cstdint>

// True when a framebuffer can be shown: the headless presenter was chosen
// (JXP_VIDEO=headless) or an SDL window can be opened.
bool displayAvailable();
bool presenterOpen();    // false with a reason in presenterErrorText()
const char* presenterErrorText();
void presenterClose();
bool presenterIsHeadless();
bool presenterWindowOpen();

bool presenterPumpEvents();   // host input into the models, every few ms; true when any came
void presenterRefresh();      // the framebuffer to the window, at most at the display rate
// When a refresh held back by the display rate is due (host clock); UINT64_MAX when none is.
uint64_t presenterNextDueAt();
