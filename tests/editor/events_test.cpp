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

TEST_F(Events, BlinkWaitEndsAtItsEndOrAtOnceOnAKeyOrAButton) {
  struct Case {
    const char* what;
    const char* script;
    uint64_t atLeast, atMost;
  } cases[] = {
      {"nothing happens", "", 125, 126},
      {"a key", "wait 40\nkey a\n", 40, 42},
      {"a button", "wait 40\npress\n", 40, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework runs SetUp() once per test, not per case. Without this call the 'a' left
    // unread by the second case would end the third wait at once.
    SetUp();
    script(c.script);
    uint64_t start = monotonicMillis();
    blinkWait(125);
    EXPECT_GE(elapsedSince(start), c.atLeast);
    EXPECT_LE(elapsedSince(start), c.atMost);
  }
  EXPECT_EQ(peekKey(), -1);
  keyboardPush('k');
  blinkWait(125);
  EXPECT_EQ(peekKey(), 'k') << "the key that ends the wait is left for the screen";
}

TEST_F(Events, BlinkWaitForNewPressIgnoresKeysAndAButtonHeldFromBefore) {
  struct Case {
    const char* what;
    const char* script;
    bool held;
    uint64_t atLeast, atMost;
  } cases[] = {
      {"a key does not end it", "wait 40\nkey a\n", false, 150, 151},
      {"a new press ends it", "wait 40\npress\n", false, 40, 42},
      {"a held button does not", "", true, 150, 151},
      {"held, released, pressed again", "wait 30\nrelease\nwait 30\npress\n", true, 60, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Pressed before the script loads, so the button is already down when the wait starts. In the
    // last case it is released at 30 ms and pressed again at 60, and only that press counts.
    if (c.held) mouseFeedButtons(1);
    script(c.script);
    uint64_t start = monotonicMillis();
    blinkWaitForNewPress(150, c.held);
    EXPECT_GE(elapsedSince(start), c.atLeast);
    EXPECT_LE(elapsedSince(start), c.atMost);
  }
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
