// The Save Tone dialog: its hit table, the file name alphabet, the proposal, and
// whole runs of saveToneDialog() on the headless screen and the virtual clock, fed
// by the platform's script player, saving into a scratch sysex directory.
#include "edit_screen_harness.h"
#include "editor/screens/save_key_table.h"
#include "editor/screens/save_tone_dialog.h"
#include "editor/ui/input.h"
#include "platform/host/files.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/script_player.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace editharness;

namespace {

void setToneName(const char* name) {
  for (int i = 0; i < 10; i++) tone.slots[i] = int16_t(i < int(strlen(name)) ? name[i] : ' ');
}

TEST(SaveKeyTable, EveryPointFindsTheEntryTheLayoutGivesIt) {
  struct Case { int x, y, entry; } cases[] = {
      {4, 80, 0},       {104, 106, 0},                // key A, both corners
      {105, 90, 43},    {50, 107, 43},                // between A and B, between two rows
      {4 + 106 * 5 + 100, 80 + 31 * 5 + 26, 35},      // key 9, bottom right
      {4 + 106 * 3 + 50, 292, 39},                    // "_" as drawn
      {4 + 106 * 3 + 50, 295, 39},                    // below the drawn key, still "_"
      {4 + 106 * 3 + 50, 298, 43},
      {428, 266, 40},   {634, 297, 40}, {531, 295, 40},   // proposal field
      {4, 430, 41},     {316, 475, 41},               // CANCEL
      {322, 430, 42},   {634, 475, 42},               // SAVE
      {319, 450, 43},   {0, 0, 43},   {639, 479, 43},
      {-1, 0, -1},      {640, 479, -1}, {0, 480, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.entry, hitSaveKey(c.x, c.y)) << c.x << "," << c.y;

  std::string keys;
  for (int k = 0; k < saveCharKeyCount; k++) keys += saveKeyTable[k].ch;
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-@!_", keys);
}

TEST(SaveKeyTable, FileNameKeysAreTheAlphabetInEitherCaseAndTheThreeControlKeys) {
  for (int ch = 0; ch < 256; ch++) {
    bool expected = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                    strchr("!-=@_", ch) != nullptr || ch == 8 || ch == 13 || ch == 27;
    if (ch == 0) expected = false;
    EXPECT_EQ(expected, isFileNameKey(ch)) << ch;
  }
}

TEST(SaveProposal, KeepsTheNameCharactersAFileNameMayHoldUpToEight) {
  struct Case { const char* name; const char* proposal; } cases[] = {
      {"          ", ""},          {"JUNO*BASS ", "JUNOBASS"}, {"ABCDEFGHIJ", "ABCDEFGH"},
      {"Pad 1 str.", "P1"},        {"=@!-_9    ", "=@!-_9"},   {"A B C D E ", "ABCDE"},
  };
  for (const Case& c : cases) {
    setToneName(c.name);
    char proposal[saveNameMax + 1];
    buildSaveProposal(proposal);
    EXPECT_STREQ(c.proposal, proposal) << c.name;
  }
  setToneName("          ");
  tone.slots[0] = 0x100 + 'K';   // only the low byte is the character
  char proposal[saveNameMax + 1];
  buildSaveProposal(proposal);
  EXPECT_STREQ("K", proposal);
}

class SaveDialogRun : public ::testing::Test {
 protected:
  void SetUp() override {
    startHeadlessGraphics();
    resetScriptedInput();
    char pattern[] = "/tmp/save-dialog-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir = pattern;
    useDir(dir + "/");
    loadFirstFactoryTone();
    editorSettings.midiChannel = 1;
  }
  void TearDown() override {
    scriptStop();
    std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
  }
  void useDir(const std::string& d) { snprintf(editorSettings.sysexDir, sizeof editorSettings.sysexDir, "%s", d.c_str()); }

  // Keys typed in one instant are read one poll after another, and a typed
  // character waits for the buttons to come up: scripts put "sync" between keys
  // and a click that must be seen on its own.
  void run(SavePurpose purpose, const std::string& script) {
    std::string error;
    ASSERT_TRUE(scriptLoadText(script.c_str(), error)) << error;
    saveToneDialog(purpose);
    EXPECT_FALSE(scriptRunning()) << "the dialog ended before its script";
  }
  std::vector<std::string> files() {
    std::vector<DirectoryEntry> entries;
    listDirectory(dir.c_str(), "*", entries);
    std::vector<std::string> names;
    for (auto& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }
  Bytes savedBytes(const std::string& name) { return fileBytes(dir + "/" + name); }
  // Pixels of colour c inside the name panel.
  static int namePanelPixels(int c) {
    int n = 0;
    for (int y = 302; y < 399; y++)
      for (int x = 6; x < 633; x++) n += frameBuffer()[y * screenWidth + x] == c;
    return n;
  }

  std::string dir;
};

// Composing: what a script types and clicks ends up as the saved file's name.
TEST_F(SaveDialogRun, TypingAndClickingComposeTheName) {
  struct Case { const char* script; const char* saved; } cases[] = {
      {"keys abc\nkey Enter", "ABC.syx"},
      {"keys a=b\nkey Enter", "A=B.syx"},
      {"keys abcdefghi\nkey Enter", "ABCDEFGH.syx"},                       // the ninth is dropped
      {"click 54 93\nclick 160 93\nkey Enter", "AB.syx"},                   // keys A and B
      {"click 54 290\nclick 160 290\nclick 266 290\nclick 372 290\nkey Enter", "-@!_.syx"},
      {"click 372 295\nkey Enter", "_.syx"},                                 // under "_"
      {"click 105 93\nclick 50 107\nkey a\nkey Enter", "A.syx"},             // gaps do nothing
      {"click 160 93 both\nkey a\nkey Enter", "A.syx"},                      // both buttons: nothing
      {"keys ab\nsync\nclick 160 440 right\nclick 480 440 right\nkey Enter", "AB.syx"},   // over the row
      {"keys ab\nsync\nclick 320 200 right\nkey Enter", "A.syx"},                  // right button erases
      {"keys abc\nkey Backspace\nkey Backspace\nkey c\nkey Enter", "AC.syx"},
      {"key Up\nkey Enter\nkey a\nkey Enter", "A.syx"},                     // an extended key types nothing
      {"keys *. ~\nkey z\nkey Enter", "Z.syx"},                              // rejected keys
      {"click 531 280\nkey Enter", "JUNOBASS.syx"},                          // the proposal
      {"keys x\nsync\nclick 531 280\nkey Enter", "JUNOBASS.syx"},                  // replaces the name
      {"click 531 280\nkey Backspace\nkey Enter", "JUNOBAS.syx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    setToneName("JUNO*BASS");
    run(saveForItself, c.script);
    EXPECT_EQ(std::vector<std::string>{c.saved}, files());
    std::remove((dir + "/" + c.saved).c_str());
  }
}

// SAVE disarmed: Enter and a click on SAVE do nothing, and the dialog stays.
TEST_F(SaveDialogRun, SaveStaysDisarmedWhileTheNameIsEmpty) {
  const char* scripts[] = {
      "key Enter\nclick 480 450\nkey Esc",
      "key Backspace\nkey Enter\nkey Esc",
      "keys ab\nkey Backspace\nkey Backspace\nkey Backspace\nkey Enter\nkey Esc",
      "keys ab\nsync\nclick 300 200 right\nclick 300 200 right\nclick 480 450\nkey Esc",
      "keys ab\nsync\nclick 531 280\nkey Enter\nclick 480 450\nclick 160 450",   // empty proposal
  };
  setToneName("  **  ..  ");
  for (const char* s : scripts) {
    SCOPED_TRACE(s);
    run(saveForItself, s);
    EXPECT_TRUE(files().empty());
  }
}

TEST_F(SaveDialogRun, SavedFileIsTheToneByteForByte) {
  tone.slots[30] = 0x155;   // a slot's high byte never reaches the file
  editorSettings.midiChannel = 3;
  run(saveForItself, "keys pad1\nkey Enter");
  Bytes bytes = savedBytes("PAD1.syx");
  ASSERT_EQ(89u, bytes.size());
  Bytes expected = {0xF0, 0x41, 0x35, 0x02, 0x21, 0x20, 0x01};
  for (int i = 0; i < 59; i++) expected.push_back(uint8_t(tone.slots[i] & 0xFF));
  expected.push_back(0xF7);
  for (uint8_t b : {0xF0, 0x41, 0x36, 0x02, 0x21, 0x30, 0x01}) expected.push_back(b);
  for (int p = 0; p < 7; p++) {
    expected.push_back(uint8_t(p));
    expected.push_back(uint8_t(tone.slots[65 + p]));
  }
  expected.push_back(0xF7);
  EXPECT_EQ(expected, bytes);
  EXPECT_EQ(0x55, bytes[7 + 30]);
}

TEST_F(SaveDialogRun, ExistingFileIsReplacedOnlyAfterO) {
  const Bytes old = {1, 2, 3};
  struct Case { const char* answer; bool replaced; } cases[] = {
      {"key o", true}, {"key O", true}, {"key x", false}, {"key Esc", false},
      {"key Enter", false}, {"key 0", false}, {"key F2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_TRUE(replaceFile((dir + "/PAD1.syx").c_str(), old.data(), old.size()));
    // After a declined overwrite the dialog goes on composing: Esc leaves it.
    run(saveForItself, std::string("keys PAD1\nkey Enter\n") + c.answer + (c.replaced ? "" : "\nkey Esc"));
    EXPECT_EQ(c.replaced ? 89u : 3u, savedBytes("PAD1.syx").size());
    EXPECT_EQ(std::vector<std::string>{"PAD1.syx"}, files());
  }
}

TEST_F(SaveDialogRun, FailedSaveSaysSoAndStaysOpen) {
  useDir(dir + "/missing/deeper/");   // one level is made, two are not
  editorState.toneModified = 1;
  editorState.confirmLoad = 0;
  // After the failure the dialog still takes keys: a second SAVE fails again,
  // then Esc leaves.
  run(saveBeforeNew, "keys PAD1\nkey Enter\nwait 600\nkey Enter\nwait 600\nkey Esc");
  EXPECT_GT(namePanelPixels(12), 200);   // the message, red, still in the name panel
  EXPECT_EQ(1, editorState.toneModified);
  EXPECT_EQ(0, editorState.confirmLoad);
  EXPECT_EQ(0, editorState.confirmNew);
  EXPECT_TRUE(files().empty());
}

// The flags after each way out, for each purpose and two states at opening.
TEST_F(SaveDialogRun, FlagsAfterEachWayOut) {
  enum Way { saved, escaped, cancelClicked, failed, overwriteDeclined };
  struct WayCase { Way way; const char* script; } ways[] = {
      {saved, "keys pad1\nkey Enter"},
      {escaped, "keys pad1\nkey Esc"},
      {cancelClicked, "keys pad1\nsync\nclick 160 450"},
      {failed, "keys pad1\nkey Enter\nwait 600\nkey Esc"},
      {overwriteDeclined, "keys old\nkey Enter\nkey n\nkey Esc"},
  };
  struct Start { uint8_t modified, load; } starts[] = {{1, 0}, {1, 1}, {0, 1}};
  const Bytes old = {9};
  for (SavePurpose purpose : {saveForItself, saveBeforeLoad, saveBeforeNew, saveBeforeQuit}) {
    for (const WayCase& w : ways) {
      for (const Start& s : starts) {
        SCOPED_TRACE(testing::Message() << purpose << " way " << w.way << " from " << int(s.modified) << int(s.load));
        useDir(dir + (w.way == failed ? "/missing/deeper/" : "/"));
        std::remove((dir + "/PAD1.syx").c_str());
        ASSERT_TRUE(replaceFile((dir + "/OLD.syx").c_str(), old.data(), old.size()));
        editorState.toneModified = s.modified;
        editorState.confirmLoad = s.load;
        editorState.confirmNew = 1;
        editorState.confirmQuit = 1;
        editorState.dialogCancelled = 0;
        run(purpose, w.script);
        bool wrote = w.way == saved;
        EXPECT_EQ(wrote, fileExists((dir + "/PAD1.syx").c_str()));
        EXPECT_EQ(1u, savedBytes("OLD.syx").size());
        EXPECT_EQ(wrote ? 0 : s.modified, editorState.toneModified);
        EXPECT_EQ(wrote ? 1 : s.load, editorState.confirmLoad);
        EXPECT_EQ(wrote && purpose == saveBeforeNew, editorState.confirmNew != 0);
        EXPECT_EQ(wrote && purpose == saveBeforeQuit, editorState.confirmQuit != 0);
        EXPECT_EQ(0, editorState.dialogCancelled);
      }
    }
  }
}

TEST_F(SaveDialogRun, OpensWithTheSlotsCopiedIntoTheImage) {
  tone.slots[40] = 77;
  tone.image[40] = 0;
  run(saveForItself, "key Esc");
  EXPECT_EQ(77, tone.image[40]);
}

}  // namespace
