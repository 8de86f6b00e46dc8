// The event layer over the keyboard, the mouse driver and the clock. The only
// place of the editor's screens that hands the platform an idle step.
#include "editor/ui/events.h"

#include <algorithm>

#include "editor/ui/colours.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"

const uint8_t blinkColours[blinkColourCount] = {colourBlack, colourRed,   colourLightRed,
                                                colourRed,   colourBlack, colourBlack};

namespace {

void idleStep() { dosReleaseTimeSlice(); }

}  // namespace

int keyIfWaiting() {
  return keyWaiting() ? readKey() : noKey;   // lets the platform run when no key waits
}

InputEvent pollEvent() {
  InputEvent e{keyIfWaiting(), 0, 0, 0};
  mouseRead(e.x, e.y, e.buttons);
  return e;
}

int readWholeKey() {
  int key = readKey();
  if (key == 0) readKey();
  return key;
}

int wholeKeyIfWaiting(int none) { return keyWaiting() ? readWholeKey() : none; }

InputEvent pollEventWholeKey() {
  InputEvent e{wholeKeyIfWaiting(noKey), 0, 0, 0};
  if (e.key == 0) e.key = noKey;
  mouseRead(e.x, e.y, e.buttons);
  return e;
}

void discardWaitingKeys() {
  while (keyWaiting()) readKey();
}

void waitForKeyOrButton() {
  for (;;) {
    if (keyWaiting()) return;   // lets the platform run while nothing happens
    int x, y, buttons;
    mouseRead(x, y, buttons);
    if (buttons != 0) return;
  }
}

namespace {

// Waits until the moment end (monotonicMillis); ends early on a key or a mouse
// button, and as soon as alsoEnds says so (looked at whenever the wait wakes, as
// it does when input arrives).
void blinkWaitUntil(uint64_t end, bool (*alsoEnds)()) {
  while (monotonicMillis() < end) {
    idleNextMomentAt(end);
    if (keyWaiting()) return;   // lets the platform sleep until the end or the next input
    int x, y, buttons;
    mouseRead(x, y, buttons);
    if (buttons) return;
    if (alsoEnds && alsoEnds()) return;
  }
}

// Waits until the moment end for a button to go down; held: one already held,
// which counts once it has been seen up.
void waitForNewPressUntil(uint64_t end, bool held) {
  for (;;) {
    int x, y, buttons;
    mouseRead(x, y, buttons);
    if (buttons == 0)
      held = false;
    else if (!held)
      return;
    if (monotonicMillis() >= end) return;
    idleNextMomentAt(end);
    idleStep();
  }
}

}  // namespace

InputEvent blinkUntilEvent(const BlinkLoop& loop, BlinkState& state) {
  InputEvent e{noKey, 0, 0, 0};
  const bool blinks = loop.drawStep != nullptr;
  // Input or the screen's own moment cuts a wait short without ending the step:
  // the step's end is kept.
  const bool keepsPace = loop.inputWaiting || loop.wakeAt;
  uint64_t stepEnd = keepsPace ? monotonicMillis() : 0;
  for (;;) {
    if (loop.eachTurn) loop.eachTurn();
    const bool keyRead = keyWaiting();
    e.key = keyRead ? readKey() : noKey;
    if (keyRead && e.key == ' ') e.key = loop.spaceKey;
    // A key that ends a step takes the next step at once.
    const bool keyEndsStep = loop.stepEnds == stepEndsOnKeyOrButton && e.key != noKey;
    if (blinks && (!keepsPace || keyEndsStep || monotonicMillis() >= stepEnd)) {
      loop.drawStep(loop.target, blinkColours[state.phase]);
      state.phase = (state.phase + 1) % blinkColourCount;
      if (keepsPace || !keyEndsStep) stepEnd = monotonicMillis() + uint64_t(loop.stepMillis);
    }
    if (blinks && !keyEndsStep && !(loop.inputWaiting && loop.inputWaiting())) {
      if (loop.stepEnds == stepEndsOnNewPress)
        waitForNewPressUntil(stepEnd, state.lastButtons != 0);
      else
        blinkWaitUntil(loop.wakeAt ? std::min(stepEnd, loop.wakeAt()) : stepEnd, loop.inputWaiting);
    }
    if (loop.showPointer) mouseShow();
    mouseRead(e.x, e.y, e.buttons);
    state.lastButtons = e.buttons;
    if (e.key != noKey || e.buttons != 0) return e;
  }
}

void mouseReadWhileHeld(int& x, int& y, int& buttons) {
  idleStep();
  mouseRead(x, y, buttons);
}

void waitButtonsUp() {
  int x, y, buttons;
  mouseRead(x, y, buttons);
  while (buttons != 0) mouseReadWhileHeld(x, y, buttons);
}

void pressButton(DrawButton draw, int button) {
  mouseHide();
  draw(button, 1);
  waitMillis(buttonPressMillis);
}

void clickButton(DrawButton draw, int button) {
  pressButton(draw, button);
  draw(button, 0);
}

void repeatWhileHeld(int button, int millis, RepeatStep step, int target, int amount) {
  int x, y, buttons = button;
  while (buttons == button) {
    step(target, amount);
    waitMillis(millis);
    mouseRead(x, y, buttons);
  }
}

void dragKnob(int buttons, KnobMoved moved, int target, int pointerX) {
  int dx, dy, x, y;
  mouseMotion(dx, dy);   // only motion made while the button is held counts
  while (buttons != 0) {
    mouseReadWhileHeld(x, y, buttons);
    mouseMotion(dx, dy);
    if (dy != 0) moved(target, dy, pointerX);
  }
}
