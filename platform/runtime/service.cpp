#include "platform/runtime/service.h"
#include "platform/runtime/private/service_step.h"
#include "platform/input/open_presenter.h"
#include "platform/input/script_player.h"
#include "platform/input/terminal.h"
#include "platform/machine/cpu.h"
#include "platform/machine/idle_wait.h"
#include "platform/machine/machine.h"
#include "platform/video/graphics.h"

#include <time.h>
#include <unistd.h>

namespace {

// With nothing to do the idle step sleeps until something can happen: input (a
// key, a window event, a MIDI byte), the next script step or window refresh, a
// card's next change. A program that waits for a moment of its own clock sees it
// at most idleSliceMillis late; input is seen at once. A program that did not
// look at a clock since the last idle step cannot act on time: it sleeps until
// input, or for the longer quiet slice.
constexpr uint64_t idleSliceMillis = 10;
constexpr uint64_t quietSliceMillis = 250;
uint64_t nextMoment = 0;   // idleNextMomentAt's, 0: none said

// In text mode the terminal brings the keys: the idle wait watches it.
int keyInputFd() {
  return !graphicsActive() && terminalIsInteractive() ? STDIN_FILENO : -1;
}

// Sleeps until deadline (the program's clock) or until something can happen; on
// the virtual clock, advances it by a millisecond. watchFd: input that ends it.
void idleUntil(uint64_t deadline, int watchFd) {
  if (virtualClockActive()) {
    idleOneMilli();
    return;
  }
  // A step held back (a sync, a button change) is looked at again a millisecond on.
  uint64_t soonest = platformMillis() + 1;
  uint64_t at = deadline;
  uint64_t script = scriptNextStepAt();
  uint64_t window = openPresenterNextDueAt();
  if (script < at) at = script > soonest ? script : soonest;
  if (window < at) at = window > soonest ? window : soonest;
  idleWaitUntil(at, watchFd);
}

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

void serviceStep(bool idleWait, int watchFd) {
  bool happened = openPresenterPumpEvents();
  happened |= scriptServiceStep();
  openPresenterRefresh();
  if (happened || !idleWait) return;
  uint64_t now = platformMillis();
  uint64_t slice = programClockLooked() ? idleSliceMillis : quietSliceMillis;
  if (nextMoment != 0) {
    slice = nextMoment > now ? nextMoment - now : 1;
    if (slice > quietSliceMillis) slice = quietSliceMillis;
    nextMoment = 0;
  }
  idleUntil(now + slice, watchFd);
}

}  // namespace

void idleNextMomentAt(uint64_t programMs) { nextMoment = programMs; }

void platformService(bool idleWait) { serviceStep(idleWait, -1); }

void dosReleaseTimeSlice() { platformService(true); }

void waitMillis(int ms) {
  uint64_t deadline = platformMillis() + uint64_t(ms > 0 ? ms : 0);
  for (;;) {
    platformService(false);
    uint64_t now = platformMillis();
    if (now >= deadline) return;
    idleUntil(deadline, -1);
  }
}

void waitUntilMicros(uint64_t moment) {
  for (;;) {
    platformService(false);
    uint64_t now = platformMicros();
    if (now >= moment) return;
    // A millisecond wait ends up to a millisecond after its moment: it aims a
    // millisecond early, and a short sleep does the rest.
    if (virtualClockActive() || moment - now > 2000) {
      idleUntil(moment / 1000 - 1, -1);
      continue;
    }
    uint64_t rest = moment - now;
    timespec pause = {0, long(rest * 1000)};
    nanosleep(&pause, nullptr);
  }
}

MidiSendCounts waitMidiSendOutcome(int limitMillis) {
  constexpr int lookMillis = 2;
  uint64_t deadline = platformMillis() + uint64_t(limitMillis > 0 ? limitMillis : 0);
  for (;;) {
    MidiSendCounts counts = machineMidiSendCounts();
    if (counts.pending() == 0 || platformMillis() >= deadline) return counts;
    waitMillis(lookMillis);
  }
}

bool keyWaiting() {
  deliverPendingInterrupts();
  if (keysBuffered() == 0) {
    readTerminal();
    // The terminal was just read: what the wait sees on it is a new key.
    if (keysBuffered() == 0) serviceStep(true, keyInputFd());
  }
  if (keysBuffered() > 0) return true;
  scriptNoteKeyWait();
  return false;
}

int readKey() {
  while (!keyWaiting()) {
  }
  return keyboardTake();
}
