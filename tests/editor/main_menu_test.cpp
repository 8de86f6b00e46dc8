// The main menu's decisions: hit testing, the data-loss warnings and their
// answers, the MIDI channel wrap, and the close button. Runs headless on the
// virtual clock; keys that must arrive after a warning has started come from a
// script.
#include "editor/tone/editor_settings.h"
#include "editor/frame/main_menu.h"
#include "editor/midi/mpu_port.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/tone_record.h"
#include "platform/machine/clock.h"
#include "platform/video/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/input/script_player.h"
#include "platform/presentation/graphics_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class MainMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("JXP_VIDEO", "headless", 1);
    setenv("JXP_TRACE", "1", 1);
    ASSERT_TRUE(enterGraphics());
  }
  void SetUp() override {
    useVirtualClock(12, 0, 0, 0);
    keyboardClear();
    scriptStop();
    mpu.noMidi = 1;
    editorSettings.midiChannel = 1;
    editorState.toneModified = 0;
    editorState.confirmLoad = 1;
    editorState.confirmNew = 0;
    editorState.confirmQuit = 0;
  }
  // Keys typed once the program waits: "wait 500" (past the 250 ms press) lets a
  // warning discard the type-ahead first.
  static void typeLater(const char* keyLine) {
    std::string error;
    ASSERT_TRUE(scriptLoadText((std::string("wait 500\n") + keyLine + "\n").c_str(), error)) << error;
  }
  // Runs one action and returns its trace lines.
  static std::string traced(int action) {
    testing::internal::CaptureStderr();
    runMenuAction(action, InputEvent{noKey, 0, 0, 0});
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(MainMenuTest, HitTestTakesEdgesAndLeavesGapsToTheBackground) {
  for (int i = 0; i < 8; i++) {
    const MainMenuButton& b = mainMenuButtons[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(i, hitMainMenu(b.box.left, b.box.top));
    EXPECT_EQ(i, hitMainMenu(b.box.right, b.box.bottom));
    EXPECT_EQ(menuBackground, hitMainMenu(b.box.left - 1, b.box.top));
    EXPECT_EQ(menuBackground, hitMainMenu(b.box.right, b.box.bottom + 1));
  }
  EXPECT_EQ(menuBackground, hitMainMenu(320, 240));   // between the four columns and rows
  EXPECT_EQ(menuBackground, hitMainMenu(0, 0));
  EXPECT_EQ(mainMenuButtonCount, hitMainMenu(640, 480));
}

TEST_F(MainMenuTest, MouseActsOnlyWithOneButtonAlone) {
  EXPECT_EQ(menuQuit, menuActionForMouse(475, 415, 1));
  EXPECT_EQ(menuQuit, menuActionForMouse(475, 415, 2));
  EXPECT_EQ(menuNone, menuActionForMouse(475, 415, 3));
  EXPECT_EQ(menuNone, menuActionForMouse(475, 415, 0));
}

struct WarningCase {
  int action;
  const char* prompt;
};
const WarningCase warnings[] = {
  {menuLoadTone, "C(ancel), S(ave), L(oad Tone)"},
  {menuNewTone, "C(ancel), S(ave), N(ew Tone)"},
  {menuGetTone, "C(ancel), S(ave), G(et Tone)"},
  {menuQuit, "C(ancel), S(ave), Q(uit)"},
};

TEST_F(MainMenuTest, AnswersOtherThanGoOnCancelEveryWarning) {
  for (const WarningCase& w : warnings) {
    for (const char* answer : {"x", "c", "C", "Up"}) {
      SCOPED_TRACE(std::string(w.prompt) + " answered " + answer);
      SetUp();
      mpu.noMidi = 0;   // GET TONE asks only when it could fetch
      editorState.toneModified = 1;
      keyboardPush('q');   // type-ahead: thrown away before the warning waits
      typeLater((std::string("key ") + answer).c_str());
      std::string trace = traced(w.action);
      EXPECT_NE(std::string::npos, trace.find(w.prompt)) << trace;
      for (const char* onward : {"load tone browser", "edit tone", "get tone", "save tone dialog"})
        EXPECT_EQ(std::string::npos, trace.find(onward)) << trace;
      EXPECT_FALSE(editorState.confirmQuit);
      EXPECT_FALSE(editorState.confirmNew);
      if (w.action == menuLoadTone || w.action == menuGetTone) { EXPECT_FALSE(editorState.confirmLoad); }
      EXPECT_TRUE(editorState.toneModified);
      EXPECT_EQ(0, keysBuffered()) << "an extended answer left its scan code behind";
    }
  }
}

TEST_F(MainMenuTest, QuitAsksUnlessLoadConfirmedAndUnmodified) {
  traced(menuQuit);
  EXPECT_TRUE(editorState.confirmQuit);

  SetUp();
  editorState.confirmLoad = 0;   // an edit cleared it; QUIT asks even though nothing is marked
  typeLater("key q");
  std::string trace = traced(menuQuit);
  EXPECT_NE(std::string::npos, trace.find("Q(uit)")) << trace;
  EXPECT_TRUE(editorState.confirmQuit);
}

TEST_F(MainMenuTest, EditToneKeepsAnUnsavedToneMarked) {
  editorState.toneModified = 1;
  keyboardPush(13);   // leaves the Edit Tone screen at once
  traced(menuEditTone);
  keyboardClear();
  EXPECT_TRUE(editorState.toneModified);
  EXPECT_TRUE(editorState.confirmLoad);
}

TEST_F(MainMenuTest, GetToneInNoMidiModeFetchesNothing) {
  std::string trace = traced(menuGetTone);
  EXPECT_NE(std::string::npos, trace.find("press 4"));
  EXPECT_EQ(std::string::npos, trace.find("get tone"));
}

TEST_F(MainMenuTest, MidiChannelWrapsAndOnlyARightClickGoesDown) {
  struct Case {
    int from, key, buttons, to;
  } cases[] = {
    {16, 'M', 0, 1}, {1, ' ', 2, 16}, {1, ' ', 1, 2}, {8, 'm', 2, 9}, {8, ' ', 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    editorSettings.midiChannel = static_cast<uint8_t>(c.from);
    changeMidiChannel(InputEvent{c.key, 0, 0, c.buttons});
    EXPECT_EQ(c.to, editorSettings.midiChannel);
  }
}

TEST_F(MainMenuTest, CloseButtonIsQuitWithItsWarning) {
  editorState.toneModified = 1;
  inputRequestClose();
  typeLater("key q");
  testing::internal::CaptureStderr();
  runMainMenu();
  std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, trace.find("close request")) << trace;
  EXPECT_NE(std::string::npos, trace.find("Q(uit)")) << trace;
  EXPECT_TRUE(editorState.confirmQuit);
}

}  // namespace
