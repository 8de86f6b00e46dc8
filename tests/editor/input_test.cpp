// The editor's input layer: the mouse guards, detection, key translation and the
// polling step, over the platform's mouse model and keyboard buffer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override { useMouse(true); }
  void TearDown() override {
    unsetenv("JXP_MOUSE");
    mouseModelReset();
    keyboardClear();
    mousePresent = false;
  }
  static void useMouse(bool present) {
    if (present) unsetenv("JXP_MOUSE");
    else setenv("JXP_MOUSE", "none", 1);
    mouseModelReset();
    keyboardClear();
    mouseDetect();
  }
};

// ---- detection and guards ----

TEST_F(Input, DetectFindsTheDriverAndItsButtons) {
  EXPECT_TRUE(mousePresent);
  useMouse(false);
  EXPECT_FALSE(mousePresent);
  EXPECT_FALSE(mouseDetect());
}

TEST_F(Input, VisibilityCounterNeverRisesAboveZero) {
  // After the reset the pointer is hidden (counter -1).
  EXPECT_EQ(mouseDriverVisibility(), -1);
  mouseShow();
  EXPECT_EQ(mouseDriverVisibility(), 0);
  mouseHide();
  mouseHide();
  mouseShow();
  EXPECT_LT(mouseDriverVisibility(), 0);  // two hides, one show: still hidden
  mouseShow();
  mouseHide();
  mouseShow();
  mouseShow();
  mouseShow();
  EXPECT_EQ(mouseDriverVisibility(), 0);  // one hide, three shows: visible
  mouseHide();
  EXPECT_EQ(mouseDriverVisibility(), -1);  // and a single hide hides it again
}

TEST_F(Input, PositionRangesAndMotion) {
  mouseSetXRange(150, 490);
  mouseSetYRange(150, 350);
  mouseSetPos(320, 240);
  int x, y, b;
  mouseRead(x, y, b);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  mouseFeedPosition(10, 470);
  mouseFeedButtons(3);
  mouseRead(x, y, b);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 350);
  EXPECT_EQ(b, 3);
  int dx, dy;
  mouseMotion(dx, dy);  // forget what the moves so far counted
  mouseFeedMotion(16, -24);
  mouseMotion(dx, dy);
  EXPECT_EQ(dx, 16);
  EXPECT_EQ(dy, -24);
  mouseMotion(dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST_F(Input, GuardedOperationsDoNothingWhileNoMouseWasDetected) {
  // A driver is there but detection did not find it: the guards alone must hold.
  mousePresent = false;
  int x, y, b;
  mouseSetXRange(100, 200);
  mouseSetYRange(100, 200);
  mouseSetPos(5, 7);
  mouseShow();
  EXPECT_EQ(mouseDriverVisibility(), -1);
  mouseDriverShow();
  mouseHide();
  EXPECT_EQ(mouseDriverVisibility(), 0);
  mouseFeedPosition(20, 30);
  mouseRead(x, y, b);  // reads are not guarded; no range was set
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
}

TEST_F(Input, WithoutADriverReadsReportNothing) {
  useMouse(false);
  mouseShow();
  mouseSetPos(100, 100);
  mouseSetXRange(0, 10);
  mouseFeedPosition(200, 300);
  mouseFeedButtons(1);
  mouseFeedMotion(40, 40);
  int x = -1, y = -1, b = -1, dx = -1, dy = -1;
  mouseRead(x, y, b);
  mouseMotion(dx, dy);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  // A wait loop still ends by key.
  keyboardPush(13);
  InputEvent e = pollEvent();
  EXPECT_EQ(e.key, 13);
  EXPECT_EQ(e.buttons, 0);
}

// ---- keys ----

TEST_F(Input, ExtendedKeysTranslateAndAreConsumed) {
  struct Case { int scan, code; } cases[] = {
      {scanF1, '1'},    {scanHome, 'h'}, {scanUp, 'U'},   {scanPgUp, 'u'},  {scanLeft, 'L'},
      {scanRight, 'R'}, {scanEnd, 'l'},  {scanDown, 'D'}, {scanPgDn, 'd'},  {scanF2, ' '},
      {scanIns, ' '},   {scanDel, ' '},  {scanShiftTab, ' '}, {65, ' '},   {0, ' '},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.scan);
    keyboardClear();
    keyboardPush(k.scan);
    keyboardPush('x');
    EXPECT_EQ(translateKey(0), k.code);
    EXPECT_EQ(keysBuffered(), 1);  // the scan code is taken, nothing more
    EXPECT_EQ(peekKey(), 'x');
  }
}

TEST_F(Input, CharactersTranslateToThemselvesOnlyForPlusAndMinus) {
  struct Case { int ch, code; } cases[] = {
      {'+', '+'}, {'-', '-'}, {'a', ' '}, {'U', ' '}, {'h', ' '},
      {'1', ' '}, {13, ' '},  {27, ' '},  {9, ' '},   {' ', ' '}, {196, ' '},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.ch);
    keyboardClear();
    keyboardPush(72);  // a waiting key is not read for a character
    EXPECT_EQ(translateKey(k.ch), k.code);
    EXPECT_EQ(keysBuffered(), 1);
  }
}

// ---- the polling step ----

TEST_F(Input, PollTakesOneWaitingKeyAndReadsTheMouse) {
  mouseFeedPosition(100, 200);
  mouseFeedButtons(2);
  keyboardPush('s');
  keyboardPushExtended(scanDown);
  InputEvent e = pollEvent();
  EXPECT_EQ(e.key, 's');
  EXPECT_EQ(e.x, 100);
  EXPECT_EQ(e.y, 200);
  EXPECT_EQ(e.buttons, 2);
  e = pollEvent();
  EXPECT_EQ(e.key, 0);             // an extended key
  EXPECT_EQ(peekKey(), scanDown);  // its scan code waits for translateKey
  EXPECT_EQ(translateKey(e.key), 'D');
  mouseFeedButtons(0);
  e = pollEvent();
  EXPECT_EQ(e.key, ' ');  // nothing waiting
  EXPECT_EQ(e.buttons, 0);
}

}  // namespace
