// The editor's one way of waiting for the user. Every screen polls through these:
// an event is the key read (or none) with the mouse as it was read after it; the
// waits hand the platform its idle steps, so no screen calls the platform for that.
//
// A new screen's loop: blinkUntilEvent() (or pollEvent() when nothing blinks), act
// on the event, then waitButtonsUp() when a click must not count twice.
#pragma once
#include <cstdint>

// The key of an event in which no key was pressed.
constexpr int noKey = ' ';

// One input event: the key as read (noKey when none was waiting; 0 for an
// extended key, whose scan code is still waiting for translateKey), the pointer
// and the buttons (1 left, 2 right, 3 both, 0 none).
struct InputEvent {
  int key;
  int x, y;
  int buttons;
};

// The colours a blinking control or cursor goes through, one per blink step.
constexpr int blinkColourCount = 6;
extern const uint8_t blinkColours[blinkColourCount];

// How long an on-screen button is shown pressed.
constexpr int buttonPressMillis = 250;

// Reads a key if one is waiting, then the mouse.
InputEvent pollEvent();
// The key part alone: the key read when one is waiting, else noKey.
int keyIfWaiting();

// A key read as a whole: an extended key comes back as 0 with its scan code read
// too, so that it never reaches a screen as a command of its own.
int readWholeKey();
// A whole key when one is waiting, else none.
int wholeKeyIfWaiting(int none);
// pollEvent for the screens that take no extended key: one comes back as noKey,
// its scan code read.
InputEvent pollEventWholeKey();
// Throws away the keys typed ahead, so that only a key typed from now on counts.
void discardWaitingKeys();

// Waits for a key (left waiting) or a mouse button, however long it takes.
void waitForKeyOrButton();

// What ends one blink step before its time. The key that ends a step is left
// waiting for the screen, and held keys never pile up.
enum BlinkStepEnd {
  stepEndsOnKeyOrButton,   // a key (whose event follows at once) or a mouse button
  // Only a button going down; a key waits for the step's end, and a button already
  // held when the step began does not end it until it has been seen up.
  stepEndsOnNewPress,
};

// How a screen blinks while it waits for an event. Every turn of the loop calls
// eachTurn, looks for a key, draws the next blink step when one is due and waits
// for the step to end; the loop returns once a key or a button was read.
struct BlinkLoop {
  int stepMillis;
  // Draws one step in colour (blinkColours, in turn) on target; null: nothing
  // blinks, and the loop only polls.
  void (*drawStep)(int target, int colour);
  int target;
  BlinkStepEnd stepEnds;
  // True while input the screen follows (MIDI) waits: it ends the wait, not the
  // step, so that the screen takes the input and the blink keeps its pace. Null:
  // none.
  bool (*inputWaiting)();
  void (*eachTurn)();   // null: nothing
  bool showPointer;     // the pointer is shown before every mouse reading
  // The moment (monotonicMillis) the screen has something of its own to do: a
  // wait ends then too, so that eachTurn runs on time, and the blink keeps its
  // pace. Null: none.
  uint64_t (*wakeAt)() = nullptr;
  // What a Space read comes back as: noKey (the default) throws it away, as it
  // cannot be told from no key.
  int spaceKey = noKey;
};

// The blink's phase and the buttons of the latest reading: kept by the screen
// from one event to the next.
struct BlinkState {
  int phase;
  int lastButtons;
};

// Blinks as loop says until a key or a mouse button arrives.
InputEvent blinkUntilEvent(const BlinkLoop& loop, BlinkState& state);

// One mouse reading in a loop that waits for the hand (a drag, a release): the
// platform brings the pointer and buttons up to date first.
void mouseReadWhileHeld(int& x, int& y, int& buttons);
// Returns once no mouse button is held.
void waitButtonsUp();

// Draws a screen's button: pressed 1 down, 0 raised.
using DrawButton = void (*)(int button, int pressed);
// Hides the pointer, draws the button pressed and holds it so for buttonPressMillis.
void pressButton(DrawButton draw, int button);
// pressButton, then the button raised again.
void clickButton(DrawButton draw, int button);

// While the button stays held: step(target, amount) at once and again after every
// wait of millis, so that a click shorter than the wait is exactly one step.
using RepeatStep = void (*)(int target, int amount);
void repeatWhileHeld(int button, int millis, RepeatStep step, int target, int amount);

// Drags a slider's knob while a button is held: only motion made from now on
// counts, and every reading with vertical motion calls moved(target, dy, pointerX)
// with dy in mickeys (positive is down); pointerX is the column the pointer is
// kept in.
using KnobMoved = void (*)(int target, int dy, int pointerX);
void dragKnob(int buttons, KnobMoved moved, int target, int pointerX);
