// Scripted input under the virtual clock: parsing, timing, button pacing, sync,
// snapshots, the close request, the idle exit, await steps and the text screen's
// key wait.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/runtime/service.h"
#include "platform/runtime/private/service_step.h"
#include "platform/video/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/presentation/presenter.h"
#include "platform/input/script_player.h"
#include "platform/runtime/textscreen.h"

namespace {

// Each test starts with the virtual clock at 0 ms, no script, and no keys or mouse state from the
// test before. A loaded script advances only when the test enters the platform, through
// platformService, a wait or a look for a key, so the test decides at which millisecond its steps
// can run.
class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(12, 0, 0, 0);
    keyboardClear();
    unsetenv("JXP_MOUSE");
    mouseModelReset();
    mouseDriverReset();
    scriptStop();
    scriptSetIdleExit(20000);
    // Taking the request also clears it, so a close left by an earlier test cannot pass for one of
    // this test.
    takeCloseRequest();
  }
  void TearDown() override { scriptStop(); }
  // A failed ASSERT in a helper leaves only the helper: the calling test runs on, with no script
  // loaded.
  void load(const char* text) {
    std::string error;
    ASSERT_TRUE(scriptLoadText(text, error)) << error;
  }
  // The keys buffered so far, taken out.
  static std::vector<int> drainKeys() {
    std::vector<int> codes;
    while (peekKey() >= 0) codes.push_back(readKey());
    return codes;
  }
  // Not a passive look: the script holds back its next button change until the program has read
  // the mouse, so calling this lets a pending press or release go ahead. Left is 1, right is 2.
  static int buttons() {
    int x, y, b;
    mouseDriverRead(x, y, b);
    return b;
  }
  // Runs idle service steps (1 ms each) until the clock reaches ms.
  static void runUntil(uint64_t ms) {
    while (monotonicMillis() < ms) platformService(true);
  }
};

TEST_F(Script, BadLinesAreReportedWithTheirNumber) {
  struct { const char* text; const char* error; } cases[] = {
    {"# a comment\n\nkey Foo\n", "line 3: unknown key Foo"},
    {"move 10\n", "line 1: move needs two numbers"},
    {"motion 1 x\n", "line 1: motion needs two numbers"},
    {"press middle\n", "line 1: press: left, right or both"},
    {"click 1 2 up\n", "line 1: click X Y [left|right|both]"},
    {"wait -5\n", "line 1: wait needs milliseconds"},
    {"code 256\n", "line 1: bad code 256"},
    {"snap\n", "line 1: snap needs one file name"},
    {"key a\njump 3\n", "line 2: unknown command jump"},
    {"await trace\n", "line 1: await [MS] trace TEXT, file PATH or input"},
    {"await 0 trace done\n", "line 1: await [MS] trace TEXT, file PATH or input"},
    {"await 500 key done\n", "line 1: await [MS] trace TEXT, file PATH or input"},
    {"await input now\n", "line 1: await [MS] trace TEXT, file PATH or input"},
    {"await file a b\n", "line 1: await file needs one path"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(scriptLoadText(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_FALSE(scriptRunning()) << "a bad script loads nothing";
}

TEST_F(Script, KeysByCharacterAndByName) {
  // Keys without a character of their own put two codes in the buffer, a 0 and then the scan code:
  // F1 gives 0, 59 and Home gives 0, 71. All four lines run in a single service step, as nothing
  // spaces them.
  load("keys Hi there\n"
       "key Enter Esc Tab Backspace Space ShiftTab F1 F2 x\n"
       "key Home End Up Down Left Right PgUp PgDn Ins Del\n"
       "code 0x1b 3\n");
  platformService(false);
  EXPECT_EQ(drainKeys(), (std::vector<int>{'H', 'i', ' ', 't', 'h', 'e', 'r', 'e',
                                           13, 27, 9, 8, 32, 0, 15, 0, 59, 0, 60, 'x',
                                           0, 71, 0, 79, 0, 72, 0, 80, 0, 75, 0, 77,
                                           0, 73, 0, 81, 0, 82, 0, 83, 27, 3}));
  EXPECT_FALSE(scriptRunning());
}

TEST_F(Script, StepsComeDueInOrderAfterTheirWaits) {
  // Due times: a at 0, b and the move at 100, and the motion at 175, since consecutive waits add
  // up (100 + 50 + 25).
  load("key a\nwait 100\nkey b\nmove 10 20\nwait 50\nwait 25\nmotion 4 -8\n");
  platformService(true);
  EXPECT_EQ(drainKeys(), std::vector<int>{'a'});
  EXPECT_EQ(monotonicMillis(), 0u) << "a service step that ran a step does not idle";
  runUntil(99);
  EXPECT_TRUE(drainKeys().empty());
  // runUntil returns once the clock reads 100, so one more service step, without idling, gives
  // what is due at 100 its turn while the clock stands still.
  runUntil(100);
  platformService(false);
  EXPECT_EQ(drainKeys(), std::vector<int>{'b'});
  int x, y, b, dx, dy;
  mouseDriverRead(x, y, b);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  // Reading the motion counters empties them. Without this call the jump to 10, 20 could be mixed
  // into the 4, -8 expected below.
  mouseDriverMotion(dx, dy);
  runUntil(174);
  EXPECT_EQ(scriptStepsLeft(), 1);
  runUntil(176);
  mouseDriverMotion(dx, dy);
  EXPECT_EQ(dx, 4);
  EXPECT_EQ(dy, -8);
  mouseDriverRead(x, y, b);
  // Vertical motion counts half: -8 moves the pointer from 20 up to 16, while the counters above
  // report the full -8.
  EXPECT_EQ(y, 16);
}

TEST_F(Script, WaitsCountFromTheStepBefore) {
  load("wait 30\nkey a\nwait 30\nkey b\n");
  runUntil(10);
  // This wait takes the clock from 10 to 35, past a at 30. Key b is due 30 ms after a, at 60,
  // within the next wait, which ends at 65.
  waitMillis(25);                  // a wait of the program runs the script too
  EXPECT_EQ(drainKeys(), std::vector<int>{'a'});
  waitMillis(30);
  EXPECT_EQ(drainKeys(), std::vector<int>{'b'});
}

TEST_F(Script, PaceSpacesEveryFollowingStep) {
  // The pace applies from the very next step: b comes at 40 and c at 80, so at 79 there must be
  // nothing yet.
  load("key a\npace 40\nkey b\nkey c\n");
  platformService(false);
  EXPECT_EQ(drainKeys(), std::vector<int>{'a'});
  runUntil(40);
  platformService(false);
  EXPECT_EQ(drainKeys(), std::vector<int>{'b'});
  runUntil(79);
  EXPECT_TRUE(drainKeys().empty());
  runUntil(81);
  EXPECT_EQ(drainKeys(), std::vector<int>{'c'});
}

TEST_F(Script, PressIsSeenBeforeAReleaseInTheSameInstant) {
  load("press left\nrelease\npress right\nrelease right\n");
  std::vector<int> seen;
  // keyWaiting lets the script run and buttons() reads the mouse, which frees the next change. The
  // loop goes on after the script has ended until a read shows the buttons up, and the 20 rounds
  // keep a stuck script from hanging the test. Repeated states are folded below, so only the order
  // of changes counts.
  for (int i = 0; i < 20 && (scriptRunning() || seen.empty() || seen.back() != 0); i++) {
    keyWaiting();
    seen.push_back(buttons());
  }
  std::vector<int> changes;
  for (int b : seen)
    if (changes.empty() || changes.back() != b) changes.push_back(b);
  EXPECT_EQ(changes, (std::vector<int>{1, 0, 2, 0}));
  EXPECT_LT(monotonicMillis(), 5u) << "no waiting while the program reads the mouse";
}

TEST_F(Script, ButtonChangeGoesAheadWhenTheProgramReadsNoMouse) {
  // With no mouse read after the press, the release is held for about 100 ms and then goes ahead
  // anyway. Key k waits behind it, because steps never overtake each other.
  load("press\nrelease\nkey k\n");
  platformService(false);
  runUntil(99);
  EXPECT_EQ(peekKey(), -1);
  runUntil(101);
  EXPECT_EQ(drainKeys(), std::vector<int>{'k'});
  EXPECT_EQ(buttons(), 0);
}

TEST_F(Script, ClickHoldsTheButtonSixtyMilliseconds) {
  load("click 100 50 right\nkey z\n");
  platformService(false);
  int x, y, b;
  // This read shows the press to the program, so from here only the click's own 60 ms hold delays
  // the release. Key z comes after the release, not after the press.
  mouseDriverRead(x, y, b);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(b, 2);
  runUntil(59);
  EXPECT_EQ(buttons(), 2);
  runUntil(61);
  EXPECT_EQ(buttons(), 0);
  EXPECT_EQ(drainKeys(), std::vector<int>{'z'});
}

TEST_F(Script, SyncWaitsUntilEveryKeyIsRead) {
  load("keys ab\nsync\nkey c\n");
  platformService(false);
  runUntil(50);
  EXPECT_EQ(readKey(), 'a');
  runUntil(100);
  EXPECT_EQ(readKey(), 'b');
  // The buffer is empty, but peekKey does not run the script, so c is not there yet. The readKey
  // after it does, which lets the sync end and brings c.
  EXPECT_EQ(peekKey(), -1);
  EXPECT_EQ(readKey(), 'c');
}

TEST_F(Script, SnapWritesTheFramebufferAndCloseRequestsClosing) {
  std::string path = ::testing::TempDir() + "script_snap.png";
  std::remove(path.c_str());
  setenv("JXP_VIDEO", "headless", 1);
  ASSERT_TRUE(presenterOpen());
  load(("snap " + path + "\nclose\n").c_str());
  platformService(false);
  presenterClose();
  FILE* file = fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char signature[8] = {};
  EXPECT_EQ(fread(signature, 1, 8, file), 8u);
  fclose(file);
  std::remove(path.c_str());
  // A PNG file begins with a byte that is not text, followed by the letters PNG, hence the start
  // at index 1.
  EXPECT_EQ(signature[1], 'P');
  EXPECT_EQ(signature[2], 'N');
  EXPECT_EQ(signature[3], 'G');
  EXPECT_TRUE(takeCloseRequest());
  EXPECT_FALSE(takeCloseRequest()) << "reported once";
}

// A console program opens no presenter, so it has no framebuffer to take.
TEST_F(Script, SnapWithoutAPresenterFailsAndTheScriptGoesOn) {
  std::string path = ::testing::TempDir() + "script_snap_none.png";
  std::remove(path.c_str());
  load(("snap " + path + "\nkey a\n").c_str());
  ::testing::internal::CaptureStderr();
  platformService(false);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "script: snapshot " + path + " failed\n");
  EXPECT_EQ(fopen(path.c_str(), "rb"), nullptr);
  EXPECT_EQ(readKey(), 'a');
}

TEST_F(Script, ExhaustedScriptEndsAProgramThatKeepsPolling) {
  scriptSetIdleExit(500);
  load("key a\n");
  // EXPECT_EXIT runs the loop in a child process, so the exit with 99 does not end the test
  // program. The loop reads only when a key waits, so it keeps polling instead of blocking in
  // readKey.
  EXPECT_EXIT(
      {
        for (;;) keyWaiting() && readKey();
      },
      ::testing::ExitedWithCode(99), "script ended without exit");
}

TEST_F(Script, SyncThatNeverEndsStallsOut) {
  scriptSetIdleExit(300);
  // Nobody reads a, so the sync can never end. With steps still left, the idle limit reports a
  // stall and names the line that holds the script, not the end of the script.
  load("key a\nsync\nkey b\n");
  EXPECT_EXIT(
      {
        for (;;) platformService(true);
      },
      ::testing::ExitedWithCode(99), "script stalled at line 2");
}

TEST_F(Script, AwaitTraceHoldsTheStepsAfterItUntilItsLineComes) {
  load("key a\nawait trace bank restore done 32\nwait 20\nkey b\n");
  runUntil(50);
  EXPECT_EQ(drainKeys(), std::vector<int>{'a'});
  scriptNoteTrace("bank restore done 3");   // another line, and a text it only begins
  scriptNoteTrace("bank restore tone 31");
  runUntil(100);
  EXPECT_TRUE(drainKeys().empty());
  // The text may stand anywhere in the line, so the leading x does no harm, but it must be there
  // in full: "done 3" above was not enough for "done 32".
  scriptNoteTrace("x bank restore done 32");
  platformService(true);
  EXPECT_TRUE(drainKeys().empty()) << "the wait after the await counts from when it was met";
  uint64_t met = monotonicMillis();
  runUntil(met + 25);
  EXPECT_EQ(drainKeys(), std::vector<int>{'b'});
}

TEST_F(Script, AwaitTraceCountsOnlyLinesAfterTheStepBeforeIt) {
  // A line from before the step that comes before the await does not let it go.
  load("wait 30\nkey a\nawait trace ready\nkey b\n");
  scriptNoteTrace("ready");
  runUntil(50);
  EXPECT_EQ(drainKeys(), std::vector<int>{'a'});
  runUntil(80);
  EXPECT_TRUE(drainKeys().empty());
  scriptNoteTrace("ready");
  platformService(true);
  EXPECT_EQ(drainKeys(), std::vector<int>{'b'});
  // Two awaits of the same text need two lines.
  load("await trace tick\nawait trace tick\nkey c\n");
  scriptNoteTrace("tick");
  runUntil(monotonicMillis() + 20);
  EXPECT_TRUE(drainKeys().empty());
  scriptNoteTrace("tick");
  platformService(true);
  EXPECT_EQ(drainKeys(), std::vector<int>{'c'});
}

TEST_F(Script, AwaitInputWaitsForALookThatFindsNoKey) {
  // A prompt that throws away waiting keys before it reads its answer: the answer
  // must come after the program looked for a key and found none.
  load("key S\nawait input\nkey Y\n");
  runUntil(20);
  EXPECT_EQ(readKey(), 'S');
  runUntil(60);   // the program busy with what S started: no look for a key
  // The peekKey in drainKeys finds nothing either, but it does not count as the program's look for
  // a key. If it did, Y would already be there for the first keyWaiting below.
  EXPECT_TRUE(drainKeys().empty());
  EXPECT_FALSE(keyWaiting()) << "the look that finds none does not bring the answer into it";
  EXPECT_TRUE(keyWaiting());
  EXPECT_EQ(readKey(), 'Y');
}

TEST_F(Script, AwaitFileGoesOnOnceTheFileIsThere) {
  std::string path = ::testing::TempDir() + "script_go";
  std::remove(path.c_str());
  load(("await file " + path + "\nkey a\n").c_str());
  runUntil(50);
  EXPECT_TRUE(drainKeys().empty());
  FILE* file = fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  // The file stays empty: its existence alone meets the await.
  fclose(file);
  runUntil(monotonicMillis() + 20);
  EXPECT_EQ(drainKeys(), std::vector<int>{'a'});
  std::remove(path.c_str());
}

TEST_F(Script, AwaitThatIsNeverMetGivesUpAfterItsLimit) {
  // The limit is the host's time, not the virtual clock's: what is awaited may come
  // from outside, which the virtual clock does not wait for.
  struct { const char* text; const char* message; } cases[] = {
    {"key a\nawait 200 trace never\n", "script gave up at line 2: no trace line with \"never\" within 200 ms"},
    {"await 200 file /nonexistent/go\n", "script gave up at line 1: no file \"/nonexistent/go\" within 200 ms"},
    {"await 200 input\n", "script gave up at line 1: no look for a key within 200 ms"},
  };
  for (const auto& c : cases) {
    load(c.text);
    EXPECT_EXIT(
        {
          for (;;) {
            platformService(true);
            // An idle service step moves the virtual clock by 1 ms without taking real time. The
            // sleep keeps the two clocks close, so the 200 ms of host time pass long before the
            // virtual clock gets near the idle limit of 20000.
            usleep(1000);
          }
        },
        ::testing::ExitedWithCode(99), c.message);
  }
}

TEST_F(Script, BlankLinesOfAnyWhitespaceAndHugeWaitsLoad) {
  // Form feed and vertical tab alone on a line; waits that add up past 2^31 ms.
  load("\f\n\v\n \f\v \nwait 1000000000\nwait 1000000000\nwait 1000000000\nkey a\n");
  // Waits and blank lines are not counted as steps, only the key is.
  EXPECT_EQ(scriptStepsLeft(), 1);
  runUntil(100);
  // The waits add up to 3000000000 ms. In a signed 32-bit number that would wrap to -1294967296, a
  // moment already passed, and the key would come at once.
  EXPECT_TRUE(drainKeys().empty()) << "the key is three billion ms away, not due at once";
}

TEST_F(Script, IdleTimeCountsFromASwitchOfClocks) {
  // A script started on the real clock, then the virtual clock (which starts at 0)
  // is switched on: the program keeps polling and the exhausted script ends it.
  scriptSetIdleExit(200);
  useRealClock();
  load("key a\n");
  platformService(false);
  EXPECT_EQ(drainKeys(), std::vector<int>{'a'});
  useVirtualClock(12, 0, 0, 0);
  // Both children start from the parent's state, with the virtual clock at 0. The first shows that
  // 150 ms of idling is still under the limit of 200, and the second polls on until the limit ends
  // it.
  EXPECT_EXIT(
      {
        runUntil(150);
        fprintf(stderr, "still running\n");
        exit(7);
      },
      ::testing::ExitedWithCode(7), "still running");
  EXPECT_EXIT(
      {
        for (;;) platformService(true);
      },
      ::testing::ExitedWithCode(99), "script ended without exit");
}

TEST_F(Script, TextWaitKeyWaitsOnlyWhenAKeyCanCome) {
  int savedStdin = dup(STDIN_FILENO);
  // With /dev/null as standard input no key can come from the terminal, so only a script can
  // supply one. The real input is kept in savedStdin and put back at the end.
  int devNull = open("/dev/null", O_RDONLY);
  dup2(devNull, STDIN_FILENO);
  EXPECT_EQ(textWaitKey(true), -1);
  EXPECT_EQ(monotonicMillis(), 1u) << "one look, no waiting";
  load("wait 30\nkey q\n");
  EXPECT_EQ(textWaitKey(false), 'q');
  // The first look left the clock at 1 ms, and the script loaded then waits 30 ms, so q cannot
  // come before 31.
  EXPECT_GE(monotonicMillis(), 31u);
  EXPECT_EQ(textWaitKey(true), 'q') << "still waiting after consume=false";
  EXPECT_EQ(peekKey(), -1);
  dup2(savedStdin, STDIN_FILENO);
  close(savedStdin);
  close(devNull);
}

}  // namespace
