// Chooses the presenter (JXP_VIDEO=headless, otherwise the SDL window) and runs
// its part of the service step: host events in, the framebuffer out.
#include "platform/presentation/presenter.h"
#include "platform/input/mouse.h"
#include "platform/input/open_presenter.h"
#include "platform/machine/clock.h"
#include "platform/presentation/private/presenter_backend.h"
#include "platform/snapshot/snapshot.h"
#include "platform/video/graphics.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint64_t frameIntervalMs = 16;   // about 60 refreshes a second at most
// Pumping the host's events costs tens of microseconds under X11. The idle wait
// watches the display, and the events it sees coming are taken at once; a program
// that does not idle pumps them every so often.
constexpr uint64_t pumpIntervalMs = 50;

struct PresenterSlot {
  Presenter* current = nullptr;
  std::string errorText;
  uint64_t lastRefreshMs = 0;
  uint64_t lastPumpMs = 0;
  bool refreshHeldBack = false;
  int displayKnown = -1;   // -1 not probed yet, else 0 or 1
};

PresenterSlot slot;

// What the service step and the script player reach while a presenter is open.
const OpenPresenter asOpened = {&presenterPumpEvents, &presenterRefresh, &presenterNextDueAt, &presenterWindowOpen,
                                &writeSnapshot};

bool headlessChosen() {
  const char* setting = getenv("JXP_VIDEO");
  return setting && strcmp(setting, "headless") == 0;
}

}  // namespace

bool displayAvailable() {
  if (headlessChosen() || slot.current) return true;
  if (slot.displayKnown < 0) slot.displayKnown = windowDisplayAvailable(slot.errorText) ? 1 : 0;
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
  setFrameShown(true);
  mouseUsePointerWarp(&presenterWarpPointer);
  openPresenterSet(&asOpened);
  return true;
}

const char* presenterErrorText() { return slot.errorText.c_str(); }

void presenterClose() {
  delete slot.current;
  slot.current = nullptr;
  setFrameShown(false);
  mouseUsePointerWarp(nullptr);
  openPresenterSet(nullptr);
}

bool presenterIsHeadless() { return slot.current ? !slot.current->hasWindow() : headlessChosen(); }

bool presenterWindowOpen() { return slot.current && slot.current->hasWindow(); }

bool presenterPumpEvents() {
  if (!slot.current) return false;
  uint64_t now = hostMonotonicMillis();
  if (now - slot.lastPumpMs < pumpIntervalMs && !slot.current->eventsArrived()) return false;
  slot.lastPumpMs = now;
  return slot.current->pumpEvents();
}

void presenterRefresh() {
  if (!slot.current) return;
  uint64_t now = hostMonotonicMillis();
  slot.refreshHeldBack = now - slot.lastRefreshMs < frameIntervalMs;
  if (slot.refreshHeldBack) return;
  slot.current->refresh(false);
  slot.lastRefreshMs = now;
}

uint64_t presenterNextDueAt() {
  if (!slot.current) return UINT64_MAX;
  if (slot.current->heldBack()) return hostMonotonicMillis() + 1;
  if (!slot.refreshHeldBack) return UINT64_MAX;
  return slot.lastRefreshMs + frameIntervalMs;
}

void presenterRefreshNow() {
  if (!slot.current) return;
  slot.current->refresh(true);
  slot.lastRefreshMs = hostMonotonicMillis();
}

void presenterRefreshChanged() {
  if (!slot.current) return;
  slot.current->refresh(false);
  slot.lastRefreshMs = hostMonotonicMillis();
}

bool presenterReadShown(std::vector<uint32_t>& rgb, int& width, int& height) {
  return slot.current && slot.current->readShown(rgb, width, height);
}

void presenterWarpPointer(int x, int y) {
  if (slot.current) slot.current->warpPointer(x, y);
}

