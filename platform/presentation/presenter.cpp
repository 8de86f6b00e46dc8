// Chooses the presenter (JXP_VIDEO=headless, otherwise the SDL window) and runs
// the service step that every poll and wait of the platform goes through.
#include "platform/presenter.h"
#include "platform/clock.h"
#include "platform/clock_internal.h"
#include "platform/presenter_backend.h"
#include "platform/script_player.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint64_t frameIntervalMs = 16;   // about 60 refreshes a second at most
// Pumping the host's events costs tens of microseconds under X11: a few
// milliseconds between pumps keep input prompt and an idle program cheap.
constexpr uint64_t pumpIntervalMs = 8;

struct PresenterSlot {
  Presenter* current = nullptr;
  std::string errorText;
  bool closeRequested = false;
  uint64_t lastRefreshMs = 0;
  uint64_t lastPumpMs = 0;
  int displayKnown = -1;   // -1 not probed yet, else 0 or 1
  int idleStreak = 0;      // service steps in a row that found nothing
};

// After about a quarter of a second without input the idle nap doubles: a
// program waiting for the user wakes half as often, and the first key after the
// pause is still seen within two milliseconds.
constexpr int longIdleSteps = 250;

PresenterSlot slot;

bool headlessChosen() {
  const char* setting = getenv("JXP_VIDEO");
  return setting && strcmp(setting, "headless") == 0;
}

}  // namespace

bool displayAvailable() {
  if (headlessChosen() || slot.current) return true;
  if (slot.displayKnown < 0) slot.displayKnown = windowDisplayAvailable() ? 1 : 0;
  return slot.displayKnown == 1;
}

bool presenterOpen() {
  if (slot.current) return true;
  Presenter* presenter = headlessChosen() ? makeHeadlessPresenter() : makeWindowPresenter();
  std::string error;
  if (!presenter->open(error)) {
    delete presenter;
    slot.errorText = error;
    return false;
  }
  slot.current = presenter;
  slot.errorText.clear();
  slot.lastRefreshMs = 0;
  return true;
}

const char* presenterErrorText() { return slot.errorText.c_str(); }

void presenterClose() {
  delete slot.current;
  slot.current = nullptr;
}

bool presenterIsHeadless() { return slot.current ? !slot.current->hasWindow() : headlessChosen(); }

bool presenterWindowOpen() { return slot.current && slot.current->hasWindow(); }

// The text console (text_console.cpp) draws into the framebuffer only while one is open.
bool presenterActive() { return slot.current != nullptr; }

void platformService(bool idleWait) {
  bool happened = false;
  uint64_t now = slot.current ? hostMonotonicMillis() : 0;
  if (slot.current && now - slot.lastPumpMs >= pumpIntervalMs) {
    happened |= slot.current->pumpEvents();
    slot.lastPumpMs = now;
  }
  happened |= scriptServiceStep();
  if (slot.current) {
    if (now - slot.lastRefreshMs >= frameIntervalMs) {
      slot.current->refresh(false);
      slot.lastRefreshMs = now;
    }
  }
  if (happened || !idleWait) {
    slot.idleStreak = 0;
    return;
  }
  idleOneMilli();
  if (++slot.idleStreak > longIdleSteps && !virtualClockActive()) idleOneMilli();
}

void presenterRefreshNow() {
  if (!slot.current) return;
  slot.current->refresh(true);
  slot.lastRefreshMs = hostMonotonicMillis();
}

void presenterWarpPointer(int x, int y) {
  if (slot.current) slot.current->warpPointer(x, y);
}

void presenterRequestClose() { slot.closeRequested = true; }

bool takeCloseRequest() {
  bool requested = slot.closeRequested;
  slot.closeRequested = false;
  return requested;
}
