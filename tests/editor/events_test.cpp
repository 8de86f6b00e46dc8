// The event layer on the virtual clock, fed by the platform's script player: when
// each wait ends, what reading a whole key takes, and how holds and drags follow
// the hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/input/mouse.h"
#include "platform/input/script_player.h"

namespace {

// Measures editor waits in virtual milliseconds and checks what they leave in the key buffer or
// report to callbacks. The fixture resets the process-wide mouse model, key buffer, clock and
// script player around each test. A test first feeds any button or motion that must predate the
// wait, then loads a script, notes the clock and makes the blocking call. Script steps fall due
// while that call runs, so loading must come before it.
class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    // An inherited value of "none" would make detection find no mouse, so this goes before the
    // reset and mouseDetect().
    unsetenv("JXP_MOUSE");
    mouseModelReset();
    keyboardClear();
    mouseDetect();
    useVirtualClock(12, 0, 0, 0);
    scriptStop();
  }
  void TearDown() override {
    scriptStop();
    mouseModelReset();
    keyboardClear();
    mousePresent = false;
  }
  static void script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(scriptLoadText(text.c_str(), error)) << error;
  }
  static uint64_t elapsedSince(uint64_t start) { return monotonicMillis() - start; }
};

// The blink loop of a screen: the moments its steps are drawn, what ends a step,
// and the event it hands back.
std::vector<uint64_t> stepTimes;
uint64_t loopStart = 0;
void recordBlinkStep(int target, int colour) {
  EXPECT_EQ(target, 5);
  EXPECT_EQ(colour, blinkColours[stepTimes.size() % blinkColourCount]);
  stepTimes.push_back(monotonicMillis() - loopStart);
}

// Input that arrives 50 ms into the loop and is taken by the loop's turn.
bool inputTaken = false;
bool inputWaiting() { return !inputTaken && monotonicMillis() - loopStart >= 50; }
void takeInput() {
  if (inputWaiting()) inputTaken = true;
}

TEST_F(Events, BlinkLoopDrawsItsStepsUntilAKeyOrAButton) {
  struct Case {
    const char* what;
    BlinkStepEnd ends;
    bool followsInput;
    bool held;   // a button held from before the loop
    const char* script;
    std::vector<uint64_t> steps;
    uint64_t returnsAt;
    int key, buttons;
  } cases[] = {
      {"a key takes a step at once", stepEndsOnKeyOrButton, false, false, "wait 300\nkey a\n", {0, 125, 250, 300}, 300,
       'a', 0},
      {"a button ends the step", stepEndsOnKeyOrButton, false, false, "wait 40\npress\n", {0}, 40, noKey, 1},
      {"input ends the wait, not the step", stepEndsOnKeyOrButton, true, false, "wait 300\nkey a\n",
       {0, 125, 250, 300}, 300, 'a', 0},
      // The key is read at the next step, which then runs its whole length.
      {"a key waits for the step's end", stepEndsOnNewPress, false, false, "wait 40\nkey a\n", {0, 150}, 300, 'a', 0},
      {"a new press ends the step", stepEndsOnNewPress, false, false, "wait 40\npress\n", {0}, 40, noKey, 1},
      {"a held button waits for the step's end", stepEndsOnNewPress, false, true, "", {0}, 150, noKey, 1},
      {"held, released, pressed again", stepEndsOnNewPress, false, true, "wait 30\nrelease\nwait 30\npress\n", {0},
       60, noKey, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.held) mouseFeedButtons(1);
    script(c.script);
    stepTimes.clear();
    inputTaken = false;
    const BlinkLoop loop = {c.ends == stepEndsOnNewPress ? 150 : 125, recordBlinkStep, 5, c.ends,
                            c.followsInput ? inputWaiting : nullptr, c.followsInput ? takeInput : nullptr, false};
    BlinkState state = {0, c.held ? 1 : 0};
    loopStart = monotonicMillis();
    InputEvent e = blinkUntilEvent(loop, state);
    // Each look at the keyboard while nothing happens moves the virtual clock a
    // millisecond on: steps come a few milliseconds after their moment.
    ASSERT_EQ(stepTimes.size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); i++) {
      EXPECT_GE(stepTimes[i], c.steps[i]) << "step " << i;
      EXPECT_LE(stepTimes[i], c.steps[i] + 3) << "step " << i;
    }
    EXPECT_GE(elapsedSince(loopStart), c.returnsAt);
    EXPECT_LE(elapsedSince(loopStart), c.returnsAt + 3);
    EXPECT_EQ(e.key, c.key);
    EXPECT_EQ(e.buttons, c.buttons);
    EXPECT_EQ(state.phase, int(c.steps.size()) % blinkColourCount);
    EXPECT_EQ(state.lastButtons, c.buttons);
    EXPECT_EQ(inputTaken, c.followsInput);
  }
}

TEST_F(Events, BlinkLoopWithNothingToBlinkOnlyPolls) {
  script("wait 70\nkey a\n");
  stepTimes.clear();
  const BlinkLoop loop = {125, nullptr, 5, stepEndsOnKeyOrButton, nullptr, nullptr, true};
  BlinkState state = {3, 0};
  loopStart = monotonicMillis();
  InputEvent e = blinkUntilEvent(loop, state);
  EXPECT_EQ(e.key, 'a');
  EXPECT_TRUE(stepTimes.empty());
  EXPECT_EQ(state.phase, 3);
}

TEST_F(Events, WaitButtonsUpReturnsOnTheRelease) {
  mouseFeedButtons(1);
  script("wait 80\nrelease\n");
  uint64_t start = monotonicMillis();
  waitButtonsUp();
  EXPECT_GE(elapsedSince(start), 80u);
  EXPECT_LE(elapsedSince(start), 82u);
  start = monotonicMillis();
  waitButtonsUp();
  EXPECT_EQ(elapsedSince(start), 0u) << "no button held: no wait";
}

TEST_F(Events, AWholeKeyTakesAnExtendedKeysScanCode) {
  // An extended key fills two buffer places, a 0 and then its scan code. Were the scan code left
  // behind, the next read would return it instead of 'x'.
  keyboardPushExtended(scanDown);
  keyboardPush('x');
  EXPECT_EQ(readWholeKey(), 0);
  EXPECT_EQ(peekKey(), 'x');
  EXPECT_EQ(readWholeKey(), 'x');

  keyboardPushExtended(scanUp);
  InputEvent e = pollEventWholeKey();
  EXPECT_EQ(e.key, noKey);
  EXPECT_EQ(keysBuffered(), 0);
}

std::vector<int> steps;
// Packs both arguments into one number: target 7 with amount -1 gives 699.
void recordStep(int target, int amount) { steps.push_back(target * 100 + amount); }

TEST_F(Events, HoldToRepeatStepsAtOnceThenOncePerWaitWhileHeld) {
  struct Case {
    const char* what;
    int heldMillis;
    size_t stepsTaken;
  } cases[] = {
      {"a click shorter than one wait", 20, 1},
      {"held through two waits", 120, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    steps.clear();
    mouseFeedButtons(2);
    script("wait " + std::to_string(c.heldMillis) + "\nrelease\n");
    repeatWhileHeld(2, 50, recordStep, 7, -1);
    // With a 50 ms wait, a 120 ms hold steps at 0, 50 and 100, hence three; a 20 ms hold gets only
    // the first.
    EXPECT_EQ(steps, std::vector<int>(c.stepsTaken, 7 * 100 - 1));
  }
}

std::vector<int> drags;
void recordDrag(int target, int dy, int pointerX) { drags.push_back(target * 10000 + pointerX * 10 + dy); }

TEST_F(Events, AKnobDragCountsOnlyMotionMadeWhileHeld) {
  // If this motion were kept, the first recorded dy would be 9 - 4 = 5 instead of -4.
  mouseFeedMotion(0, 9);   // before the drag: not counted
  mouseFeedButtons(1);
  script("wait 10\nmotion 0 -4\nwait 10\nmotion 0 6\nwait 10\nrelease\nwait 10\nmotion 0 3\n");
  dragKnob(1, recordDrag, 2, 300);
  // Expected values are 22996 and 23006; the motion of 3 comes after the release and adds no
  // entry.
  EXPECT_EQ(drags, (std::vector<int>{2 * 10000 + 3000 - 4, 2 * 10000 + 3000 + 6}));
}

}  // namespace
