// The mouse driver model, the keyboard buffer and the terminal as a key source.
#include <gtest/gtest.h>
#include <climits>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/runtime/service.h"
#include "platform/runtime/private/service_step.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/presentation/presenter.h"
#include "platform/input/terminal.h"

namespace {

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable must be cleared before mouseModelReset, which is where a change of it takes
    // effect; with "none" left in it the driver reset would return 0.
    unsetenv("JXP_MOUSE");
    mouseModelReset();
    ASSERT_EQ(mouseDriverReset(), 2);
  }
  static bool shown() {
    int x, y;
    return mousePointerShown(x, y);
  }
  // Reads through the driver as a program would, so each call also adds one to mouseReadCount.
  static void expectAt(int x, int y) {
    int px, py, b;
    mouseDriverRead(px, py, b);
    EXPECT_EQ(px, x);
    EXPECT_EQ(py, y);
  }
};

// The pointer shows only at 0. Followed through: one show gives 0, two hides -2, one show -1
// (still hidden), another 0, a hide -1, and of the next three shows the first gives 0 and the
// others leave it there.
TEST_F(Mouse, VisibilityCounterNeverRisesAboveZero) {
  EXPECT_FALSE(shown()) << "hidden after a reset";
  mouseDriverShow();
  EXPECT_TRUE(shown());
  mouseDriverHide();
  mouseDriverHide();
  mouseDriverShow();
  EXPECT_FALSE(shown()) << "two hides and one show stay hidden";
  mouseDriverShow();
  EXPECT_TRUE(shown());
  mouseDriverHide();
  mouseDriverShow();
  mouseDriverShow();
  mouseDriverShow();
  EXPECT_TRUE(shown()) << "three shows after one hide";
  EXPECT_EQ(mouseDriverVisibility(), 0);
  mouseDriverHide();
  EXPECT_FALSE(shown()) << "so a single hide hides again";
}

TEST_F(Mouse, PositionStaysInsideTheRanges) {
  expectAt(320, 240);
  mouseDriverSetXRange(400, 100);   // given the wrong way round
  mouseDriverSetYRange(10, 50);
  // New ranges take hold at once, without a move: y goes from 240 to 50, while x = 320 already
  // lies in 100..400.
  expectAt(320, 50);
  mouseDriverSetPos(-5, 1000);
  expectAt(100, 50);
  mouseFeedPosition(700, 20);
  expectAt(400, 20);
  mouseFeedMotion(-1000, -1000);
  expectAt(100, 10);
  // A driver reset also drops the ranges, so the corner 639, 479 can be reached again.
  mouseDriverReset();
  expectAt(320, 240);
  mouseFeedPosition(639, 479);
  expectAt(639, 479);
}

TEST_F(Mouse, MotionCountsMickeysAtTheDriverRatio) {
  int dx, dy;
  // Across, a pixel is one mickey; down, it is two. The net move of 5 right and 10 down therefore
  // reads as 5 and 20.
  mouseFeedPosition(330, 250);    // 10 pixels right, 10 down
  mouseFeedPosition(325, 250);
  mouseDriverMotion(dx, dy);
  EXPECT_EQ(dx, 5);
  EXPECT_EQ(dy, 20);
  mouseDriverMotion(dx, dy);
  EXPECT_EQ(dx, 0) << "counted since the last read";
  EXPECT_EQ(dy, 0);

  mouseFeedMotion(8, 16);          // 8 pixels each way
  expectAt(333, 258);
  // The half pixel left by the first call must be kept for the second. The counter takes in every
  // mickey: 16 + 1 + 1 = 18.
  mouseFeedMotion(0, 1);
  mouseFeedMotion(0, 1);           // two half pixels make one
  expectAt(333, 259);
  mouseDriverMotion(dx, dy);
  EXPECT_EQ(dx, 8);
  EXPECT_EQ(dy, 18);
}

TEST_F(Mouse, MickeysCountEvenWhereThePointerIsHeldByItsRange) {
  mouseDriverSetYRange(0, 240);
  int dx, dy;
  // Moves are measured between host positions, not from the held pointer: 60 pixels down and 10
  // back are 120 - 20 = 100 mickeys. Measured from the held 240, the second feed would count down
  // again instead of up.
  mouseFeedPosition(320, 300);     // the host pointer goes on, the model stops at 240
  mouseFeedPosition(320, 290);
  mouseDriverMotion(dx, dy);
  EXPECT_EQ(dy, 100);
  expectAt(320, 240);
}

TEST_F(Mouse, MotionCountersWrapAsSixteenBitNumbers) {
  mouseFeedMotion(40000, -40000);
  int dx, dy;
  mouseDriverMotion(dx, dy);
  EXPECT_EQ(dx, 40000 - 65536);
  EXPECT_EQ(dy, 65536 - 40000);
}

TEST_F(Mouse, HugeHostMovesStayInsideTheRangesAndWrapTheCounters) {
  int dx, dy;
  // INT_MIN - 240 does not fit an int, so the difference needs wider arithmetic before it is cut
  // to 16 bits.
  mouseFeedPosition(INT_MAX, INT_MIN);
  expectAt(639, 0);
  mouseDriverMotion(dx, dy);
  EXPECT_EQ(dx, -321);   // INT_MAX - 320 in 16 bits
  EXPECT_EQ(dy, -480);   // 2 * (INT_MIN - 240) in 16 bits
  // Adding INT_MAX to x = 639 would overflow an int as well; the sum has to be held to the range
  // without wrapping to the other edge.
  mouseFeedMotion(INT_MAX, INT_MAX);
  expectAt(639, 479);
  mouseFeedMotion(INT_MIN, INT_MIN);
  expectAt(0, 0);
}

TEST_F(Mouse, ButtonsAndReads) {
  int x, y, b;
  unsigned reads = mouseReadCount();
  // Ends with 0 so that releasing the buttons is covered too. Only the four reads count, not the
  // feeds.
  for (int buttons : {1, 2, 3, 0}) {
    mouseFeedButtons(buttons);
    mouseDriverRead(x, y, b);
    EXPECT_EQ(b, buttons);
  }
  EXPECT_EQ(mouseReadCount(), reads + 4);
}

TEST(MouseWithoutDriver, EveryCallIsInert) {
  setenv("JXP_MOUSE", "none", 1);
  mouseModelReset();
  EXPECT_FALSE(mouseDriverInstalled());
  EXPECT_EQ(mouseDriverReset(), 0);
  mouseDriverShow();
  mouseDriverSetPos(100, 100);
  mouseDriverSetXRange(10, 20);
  mouseFeedPosition(200, 200);
  mouseFeedMotion(50, 50);
  mouseFeedButtons(3);
  // Starting at -1 shows that the calls write zeros to their outputs rather than leave them
  // untouched.
  int x = -1, y = -1, b = -1;
  mouseDriverRead(x, y, b);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(b, 0);
  mouseDriverMotion(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(mousePointerShown(x, y));
  // Puts the driver back for whatever test runs next in this process.
  unsetenv("JXP_MOUSE");
  mouseModelReset();
  EXPECT_TRUE(mouseDriverInstalled());
}

// On the virtual clock the idle time of an empty poll can be checked to the millisecond.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(12, 0, 0, 0);
    keyboardClear();
  }
};

TEST_F(Keyboard, KeysComeOutInTheOrderTheyWentIn) {
  keyboardPush('a');
  // An extended key takes two places, a 0 and then its scan code: scanUp is read as 0, 72.
  keyboardPushExtended(scanUp);
  keyboardPush('B');
  keyboardPushExtended(scanShiftTab);
  keyboardPush(13);
  EXPECT_EQ(peekKey(), 'a');
  std::vector<int> read;
  while (keyWaiting()) read.push_back(readKey());
  EXPECT_EQ(read, (std::vector<int>{'a', 0, 72, 'B', 0, 15, 13}));
  // An empty buffer peeks as -1, since 0 is the first half of an extended key.
  EXPECT_EQ(peekKey(), -1);
}

TEST_F(Keyboard, EmptyPollIdlesOneMillisecond) {
  // Polling has to cost time: under the virtual clock, a loop waiting for a key or a deadline
  // would otherwise never get further.
  uint64_t before = monotonicMillis();
  for (int i = 0; i < 250; i++) EXPECT_FALSE(keyWaiting());
  EXPECT_EQ(monotonicMillis() - before, 250u);
  keyboardPush('x');
  before = monotonicMillis();
  EXPECT_TRUE(keyWaiting());
  EXPECT_EQ(monotonicMillis(), before) << "a waiting key costs no time";
}

TEST_F(Keyboard, FullBufferDropsKeysButNeverHalfAnExtendedKey) {
  // With 1023 of 1024 places taken, an extended key does not fit and is dropped whole. 'z' then
  // takes the last place and 'y' is dropped.
  for (int i = 0; i < 1023; i++) keyboardPush('k');
  keyboardPushExtended(scanF1);
  EXPECT_EQ(keysBuffered(), 1023);
  keyboardPush('z');
  keyboardPush('y');
  EXPECT_EQ(keysBuffered(), 1024);
  for (int i = 0; i < 1023; i++) readKey();
  // Reading 'z' here, not 0, proves that no half of the F1 key was stored.
  EXPECT_EQ(readKey(), 'z');
  keyboardClear();
  EXPECT_FALSE(keyWaiting());
}

// Standard input replaced by a pseudo-terminal for the length of one test.
class TerminalKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(12, 0, 0, 0);
    keyboardClear();
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // Keeps the real standard input, because dup2 closes what the descriptor held before.
    savedStdin = dup(STDIN_FILENO);
    dup2(slave, STDIN_FILENO);
  }
  void TearDown() override {
    // Must come first, while standard input is still the pseudo-terminal whose settings were
    // changed.
    terminalRawEnd();
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    close(slave);
    close(master);
  }
  void type(const char* bytes) { ASSERT_EQ(write(master, bytes, strlen(bytes)), ssize_t(strlen(bytes))); }
  int master = -1, slave = -1, savedStdin = -1;
};

TEST_F(TerminalKeys, RawModeTranslatesEscapeSequencesAndRestoresTheTerminal) {
  ASSERT_TRUE(terminalIsInteractive());
  EXPECT_FALSE(keyWaiting());   // enters raw mode
  termios raw;
  tcgetattr(STDIN_FILENO, &raw);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
  // In order: two plain keys, Up, F1, Page Down and Shift-Tab as pairs with 0, line feed as 13,
  // delete as 8. The last escape has nothing after it and so is the Esc key itself.
  type("aZ\033[A\033OP\033[6~\033[Z\n\177\033");
  // Waits in real time for the bytes to arrive: the loop below stops at the first empty poll, and
  // its idling moves only the virtual clock.
  pollfd ready = {STDIN_FILENO, POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 2000), 1);
  std::vector<int> read;
  while (keyWaiting()) read.push_back(readKey());
  EXPECT_EQ(read, (std::vector<int>{'a', 'Z', 0, 72, 0, 59, 0, 81, 0, 15, 13, 8, 27}));
  terminalRawEnd();
  termios restored;
  tcgetattr(STDIN_FILENO, &restored);
  EXPECT_NE(restored.c_lflag & ICANON, 0u);
  EXPECT_NE(restored.c_lflag & ECHO, 0u);
}

TEST(HeadlessPresenter, OpensWithoutADisplay) {
  setenv("JXP_VIDEO", "headless", 1);
  EXPECT_TRUE(displayAvailable());
  ASSERT_TRUE(presenterOpen());
  EXPECT_TRUE(presenterIsHeadless());
  // One service step with the presenter open must not bring up a close request by itself.
  platformService(false);
  EXPECT_FALSE(takeCloseRequest());
  presenterClose();
}

}  // namespace
