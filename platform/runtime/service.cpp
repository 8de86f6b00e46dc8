#include "platform/runtime/service.h"
#include "platform/runtime/private/service_step.h"
#include "platform/input/script_player.h"
#include "platform/input/terminal.h"
#include "platform/machine/cpu.h"
#include "platform/presentation/presenter.h"
#include "platform/video/graphics.h"

#include <ctime>

namespace {

// After about a quarter of a second without input the idle nap doubles: a
// program waiting for the user wakes half as often, and the first key after the
// pause is still seen within two milliseconds.
constexpr int longIdleSteps = 250;
int idleStreak = 0;   // service steps in a row that found nothing

// In text mode the terminal is the keyboard; in graphics the window is.
void readTerminal() {
  if (graphicsActive()) {
    terminalRawEnd();
    return;
  }
  if (!terminalIsInteractive()) return;
  terminalRawBegin();
  terminalReadKeys();
}

}  // namespace

void platformService(bool idleWait) {
  bool happened = presenterPumpEvents();
  happened |= scriptServiceStep();
  presenterRefresh();
  if (happened || !idleWait) {
    idleStreak = 0;
    return;
  }
  idleOneMilli();
  if (++idleStreak > longIdleSteps && !virtualClockActive()) idleOneMilli();
}

void dosReleaseTimeSlice() { platformService(true); }

void waitMillis(int ms) {
  uint64_t deadline = monotonicMillis() + uint64_t(ms > 0 ? ms : 0);
  for (;;) {
    platformService(false);
    uint64_t now = monotonicMillis();
    if (now >= deadline) return;
    if (virtualClockActive()) {
      advanceVirtualClock(1);
    } else {
      long left = long(deadline - now);
      timespec pause = {0, (left < 1 ? left : 1) * 1000000L};
      nanosleep(&pause, nullptr);
    }
  }
}

bool keyWaiting() {
  deliverPendingInterrupts();
  if (keysBuffered() == 0) {
    readTerminal();
    if (keysBuffered() == 0) platformService(true);
  }
  return keysBuffered() > 0;
}

int readKey() {
  while (!keyWaiting()) {
  }
  return keyboardTake();
}
