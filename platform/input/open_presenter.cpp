/*
 * Forwards presenter calls through one shared pointer to a registered function table, testing it
 * for null each time.
 */
#include "platform/input/open_presenter.h"

namespace {

// Holds the caller's pointer, not a copy, so the table must outlive its registration.
const OpenPresenter* openOne = nullptr;

}  // namespace

void openPresenterSet(const OpenPresenter* presenter) { openOne = presenter; }

bool openPresenterPumpEvents() { return openOne && openOne->pumpEvents(); }

void openPresenterRefresh() {
  if (openOne) openOne->refresh();
}

uint64_t openPresenterNextDueAt() { return openOne ? openOne->nextDueAt() : UINT64_MAX; }

bool openPresenterHasWindow() { return openOne && openOne->hasWindow(); }

bool openPresenterSnapshot(const char* path) { return openOne && openOne->writeSnapshot(path); }
