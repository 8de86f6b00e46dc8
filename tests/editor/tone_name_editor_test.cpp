// The Tone name editor: its character set and hit table, and whole runs of
// toneNameEditor() over the drawn Edit Tone screen on the headless screen and the
// virtual clock, fed by the platform's script player, with every MIDI byte recorded.
#include "edit_screen_harness.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/tone_name_editor.h"
#include "editor/screens/tone_name_keys.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/input/mouse.h"
#include "platform/input/script_player.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace editharness;

namespace {

// Pads a short name with spaces to the ten name slots and drops anything past the tenth character.
// The cast to uint8_t keeps a character above 127 from becoming a negative slot value.
void setToneName(const char* name) {
  for (int i = 0; i < 10; i++) tone.slots[i] = int16_t(i < int(strlen(name)) ? uint8_t(name[i]) : ' ');
}

// Returns the ten slots with their padding, so expected names in the tests must be written ten
// characters long.
std::string toneName() {
  std::string s;
  for (int i = 0; i < 10; i++) s += char(tone.slots[i]);
  return s;
}

// The bytes expected when a name is stored: ten single-parameter messages for slots 0 to 9 in that
// order, sent even for characters that did not change. The loop reads ten characters without
// checking the length, so pass a padded name.
Bytes nameMessages(const char* name) {
  Bytes b;
  for (int i = 0; i < 10; i++) {
    Bytes m = toneParameterMessage(i, uint8_t(name[i]));
    b.insert(b.end(), m.begin(), m.end());
  }
  return b;
}

// The middle of key k of the 42 as drawn.
std::string keyClick(int k, const char* button = "left") {
  // Keys stand 13 to a row, 24 pixels apart across and 27 down. Key 38, the underscore, is column
  // 12 of row 2, so the click lands at 469, 246.
  int x = 181 + 24 * (k % 13), y = 192 + 27 * (k / 13);
  return "click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\n";
}
// Looks a key up by its character so that the tests need not hold table positions; -1 means the
// character has no drawn key, as with "=".
int keyIndexOf(char ch) {
  for (int k = 0; k < nameCharKeyCount; k++)
    if (nameKeyTable[k].ch == ch) return k;
  return -1;
}

TEST(ToneNameKeys, AcceptedKeys) {
  for (int ch = 0; ch < 256; ch++) {
    bool expected = strchr(" *-/=@\\_", ch) != nullptr || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
                    (ch >= 'a' && ch <= 'z') || ch == 8 || ch == 13 || ch == 27;
    // strchr also finds the terminating zero of its string, so without this line code 0 would be
    // expected as an accepted key.
    if (ch == 0) expected = false;
    EXPECT_EQ(expected, isToneNameKey(ch)) << ch;
  }
}

TEST(ToneNameKeys, HitTableLiesOnePixelLeftOfTheDrawnKeysAndReachesAboveAndBelow) {
  // The cases sit on the edges. Key A answers from x 170 to 189 and B starts at 194, which leaves
  // a gap of four pixels; the first row answers down to y 204 and the second starts by 207. The
  // asterisk, in column 2, still answers at 237 but not at 238.
  struct Case { int x, y, hit; } cases[] = {
      {170, 180, 0},   {189, 204, 0},   {190, 190, nameKeyNone}, {193, 190, nameKeyNone}, {194, 190, 1},
      {180, 205, nameKeyNone}, {180, 207, 13},                   // between rows A and N
      {170 + 24 * 12, 180, 12},                                   // M
      {170 + 24 * 12 + 5, 234 + 24, keyIndexOf('_')},            // "_", bottom row of its rectangle
      {194, 261, keyIndexOf('\\')}, {237, 285, keyIndexOf('*')}, {238, 285, nameKeyNone},
      {450, 310, nameKeyOk},       {480, 340, nameKeyOk},      {449, 325, nameKeyNone},
      {315, 262, nameKeyProposal}, {478, 291, nameKeyProposal}, {479, 291, nameKeyNone},
      {400, 300, nameKeyNone},     {0, 0, nameKeyNone}};
  for (const Case& c : cases) EXPECT_EQ(c.hit, hitNameKey(c.x, c.y)) << c.x << "," << c.y;
  std::string keys;
  for (int k = 0; k < nameCharKeyCount; k++) keys += nameKeyTable[k].ch;
  // Pins the table's order, which the position arithmetic in keyClick relies on. "=" is missing
  // here although the keyboard accepts it.
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-@_/\\*", keys);
}

class ToneNameRun : public RecordedScreenRun {
 protected:
  // Some tests call this again inside a loop to start over. confirmQuit is set to 1 beforehand so
  // that a test can see the editor clear it.
  void SetUp() override {
    startRecording();
    ASSERT_TRUE(loadFirstFactoryTone());
    markToneUnmodified();
    editorState.confirmQuit = 1;
    editorState.dialogCancelled = 0;
    drawWholeEditScreen();
    screenBefore = screenPixels();
  }

  // Plays the script (which ends the editor with Enter, Esc or a click on OK)
  // through toneNameEditor(); returns the bytes sent.
  Bytes run(const std::string& script) {
    return play(script, toneNameEditor, "the editor closed before the script ended");
  }

  // The Edit Tone screen before the editor opens, for checking what closing it restores or
  // changes.
  Pixels screenBefore;
};

// The click falls inside the proposal's rectangle. Dropping the space from "JUNO BASS " leaves
// eight characters, so two spaces fill the name up again.
TEST_F(ToneNameRun, TheProposalDropsSpacesAndTakingItStoresItPadded) {
  setToneName("JUNO BASS ");
  Bytes sent = run("click 400 275\nkey Enter\n");
  EXPECT_EQ("JUNOBASS  ", toneName());
  EXPECT_EQ(nameMessages("JUNOBASS  "), sent);
  EXPECT_TRUE(editorState.toneModified);
  EXPECT_FALSE(editorState.confirmNew);
  EXPECT_FALSE(editorState.confirmQuit);
  EXPECT_FALSE(editorState.dialogCancelled);
}

TEST_F(ToneNameRun, ComposingByKeysAndClicks) {
  // Typing starts from an empty field, not from the tone's present name, which is why Enter alone
  // stores ten spaces. In the right-button case the clicks on a key and on OK erase too, instead
  // of typing or closing.
  struct Case { const char* name; std::string script; const char* stored; } cases[] = {
      {"typed, lower case entered in upper case", "keys ab9-/\nkey Enter\n", "AB9-/     "},
      {"= is shown but stored as a space", "keys A=B\nkey Enter\n", "A B       "},
      {"the space bar enters a space", "key A\nkey Space\nkey B\nkey Enter\n", "A B       "},
      {"characters beyond the tenth are dropped", "keys ABCDEFGHIJKL\nkey Enter\n", "ABCDEFGHIJ"},
      {"Backspace removes the last, nothing when empty", "key Backspace\nkeys ABC\nkey Backspace\nkey Enter\n",
       "AB        "},
      {"keys outside the set are ignored", "keys A.!x#\nkey Enter\n", "AX        "},
      {"an arrow key's scan code is not typed (Up is scan code H)", "key A\nkey Up\nkey Home\nkey Enter\n",
       "A         "},
      {"clicked keys", keyClick(keyIndexOf('Q')) + keyClick(keyIndexOf('_')) + keyClick(keyIndexOf('\\')) +
                           keyClick(keyIndexOf('@')) + keyClick(keyIndexOf('7')) + "click 465 325\n",
       "Q_\\@7     "},
      {"a click between keys does nothing", "key A\nsync\nwait 50\nclick 191 192\nclick 181 205\nclick 300 300\nkey Enter\n",
       "A         "},
      {"the right button erases anywhere in the box",
       "keys ABC\nsync\nwait 50\nclick 200 160 right\n" + keyClick(5, "right") + "click 465 325 right\nkey Enter\n",
       "          "},
      {"the right button on an empty name does nothing", "click 200 160 right\nkey X\nkey Enter\n",
       "X         "},
      {"OK with an empty name stores ten spaces", "key Enter\n", "          "},
      {"the proposal replaces what was typed", "keys XY\nsync\nwait 50\nclick 400 275\nkey Enter\n", "PIANO1    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloads the factory tone for each case. Otherwise the last case would be offered a proposal
    // made from the preceding case's name instead of PIANO1.
    SetUp();
    Bytes sent = run(c.script);
    EXPECT_EQ(c.stored, toneName());
    // Comparing the whole recording also shows that typing, erasing and taking the proposal send
    // nothing beyond the ten messages of the stored name.
    EXPECT_EQ(nameMessages(c.stored), sent);
    EXPECT_TRUE(editorState.toneModified);
  }
}

// "=" is stored as a space, but the field shows it as typed: the picture of the
// box with "A=B" typed differs from the one with "A B".
TEST_F(ToneNameRun, TheFieldShowsEqualsAsTyped) {
  Bytes pictures[2];
  const char* typed[2] = {"A=B", "A B"};
  for (int i = 0; i < 2; i++) {
    // Both rounds must start from the same screen, so that the typed text is what makes the
    // pictures differ.
    SetUp();
    std::string snap = ::testing::TempDir() + "tone-name-typed-" + std::to_string(i) + ".png";
    run(std::string("keys ") + typed[i] + "\nsync\nwait 100\nsnap " + snap + "\nkey Enter\n");
    EXPECT_EQ("A B       ", toneName());
    pictures[i] = fileBytes(snap);
    std::remove(snap.c_str());
    // A missing snapshot would also differ from a good one, so both must have content before the
    // comparison below means anything.
    ASSERT_FALSE(pictures[i].empty());
  }
  EXPECT_NE(pictures[0], pictures[1]);
}

// Esc discards both the typed text and the proposal taken after it: the slots keep the factory
// name, no MIDI goes out and the screen returns pixel for pixel. The modified flag is set all the
// same.
TEST_F(ToneNameRun, EscLeavesTheNameButMarksTheTone) {
  Bytes sent = run("keys XYZ\nsync\nwait 50\nclick 400 275\nkey Esc\n");
  EXPECT_EQ(" PIANO 1  ", toneName());
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(editorState.toneModified);
  EXPECT_FALSE(editorState.dialogCancelled) << "reset when the editor ends";
  EXPECT_EQ(0, differingPixels(screenBefore, screenPixels()));
}

TEST_F(ToneNameRun, NoMidiStoresTheNameAndSendsNothing) {
  mpu.noMidi = 1;
  EXPECT_TRUE(run("keys SOLO\nkey Enter\n").empty());
  EXPECT_EQ("SOLO      ", toneName());
}

TEST_F(ToneNameRun, ClosingLeavesTheEditToneScreenAsItWasWithTheNewName) {
  run("keys JUNO-_ 2\nsync\nwait 50\nclick 465 325\n");
  ASSERT_EQ("JUNO-_ 2  ", toneName());
  // Taken before the redraw below, which overwrites the screen the editor left behind.
  Pixels after = screenPixels();
  drawWholeEditScreen();
  EXPECT_EQ(0, differingPixels(screenPixels(), after)) << "the screen drawn afresh with the new name";
  // Guards the equality above: the new name must really have changed the picture.
  EXPECT_GT(differingPixels(screenBefore, after), 0);
  // the pointer may reach the whole screen again
  std::string error;
  ASSERT_TRUE(scriptLoadText("move 630 470\n", error)) << error;
  while (scriptRunning()) keyWaiting();
  int x = 0, y = 0, buttons = 0;
  mouseRead(x, y, buttons);
  EXPECT_EQ(630, x);
  EXPECT_EQ(470, y);
}

}  // namespace
