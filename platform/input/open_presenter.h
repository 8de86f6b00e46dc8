// The presenter while one is open, as the wings below it and the runtime beside it
// reach it: its part of the service step (host events in, the framebuffer out) and
// the script player's snapshots. The presenter (platform/presentation) registers
// itself as it opens and leaves as it closes; with none open every call does
// nothing, so a console program links no presenter at all.
#pragma once
#include <cstdint>

struct OpenPresenter {
  bool (*pumpEvents)();                      // host input into the models; true when any came
  void (*refresh)();                         // the framebuffer out, at most at the display rate
  uint64_t (*nextDueAt)();                   // a held-back refresh's moment (host clock); UINT64_MAX: none
  bool (*hasWindow)();                       // a window, which brings keys and clicks
  bool (*writeSnapshot)(const char* path);   // the framebuffer as a PNG; false on any failure
};

void openPresenterSet(const OpenPresenter* presenter);   // nullptr: none open

bool openPresenterPumpEvents();                 // false with none open
void openPresenterRefresh();
uint64_t openPresenterNextDueAt();              // UINT64_MAX with none open
bool openPresenterHasWindow();
bool openPresenterSnapshot(const char* path);   // false with none open
