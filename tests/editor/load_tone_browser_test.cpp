// The Load Tone browser: the listing read from a scratch directory (texts, page
// count, the exchange sort), its hit table and page pictures, and loadToneBrowser()
// run for real on the headless screen and the virtual clock, fed by the script
// player, with every MIDI byte recorded at the MPU-401's data port.
#include "edit_screen_harness.h"
#include "editor/screens/load_bank_listing.h"
#include "editor/screens/load_tone_browser.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/midi/synth_messages.h"
#include "editor/ui/input.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/script_player.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

using namespace editharness;

namespace {

// A whole-tone message whose name is the ten characters of label and whose
// parameters are seed + position.
Bytes wholeToneMessage(const std::string& label, int seed) {
  Bytes b = {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01};
  for (int i = 0; i < 10; i++) b.push_back(uint8_t(i < int(label.size()) ? label[i] : ' '));
  for (int i = 10; i < 59; i++) b.push_back(uint8_t((seed + i) & 0x7F));
  b.push_back(0xF7);
  return b;
}

// The 89-byte layout: the whole tone, then the seven patch settings as pairs.
Bytes currentToneFile(const std::string& label, int seed, const int patch[7]) {
  Bytes b = wholeToneMessage(label, seed);
  Bytes p = {0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01};
  for (int i = 0; i < 7; i++) {
    p.push_back(uint8_t(i));
    p.push_back(uint8_t(patch[i]));
  }
  p.push_back(0xF7);
  b.insert(b.end(), p.begin(), p.end());
  return b;
}

Bytes patchMessages(const int patch[7]) {
  Bytes b;
  for (int i = 0; i < 7; i++) {
    Bytes m = patchParameterMessage(i, patch[i]);
    b.insert(b.end(), m.begin(), m.end());
  }
  return b;
}

const int somePatch[7] = {12, 1, 100, 2, 3, 4, 5};
const int defaultPatch[7] = {96, 0, 0, 0, 0, 0, 64};

uint32_t packedDate(int year, int month, int day, int hour, int minute, int second) {
  return uint32_t(year - 1980) << 25 | uint32_t(month) << 21 | uint32_t(day) << 16 | uint32_t(hour) << 11 |
         uint32_t(minute) << 5 | uint32_t(second / 2);
}

class LoadToneBrowser : public RecordedScreenRun {
 protected:
  void SetUp() override {
    startRecording();
    mouseSetXRange(1, 639);
    mouseSetYRange(1, 479);
    char pattern[] = "/tmp/load-tone-test.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir = pattern;
    snprintf(editorSettings.sysexDir, sizeof editorSettings.sysexDir, "%s/", dir.c_str());
    clearTone();
    editorState.dialogCancelled = 0;
  }
  void TearDown() override {
    RecordedScreenRun::TearDown();
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(0, system(cmd.c_str()));
  }

  std::string pathOf(const std::string& name) const { return dir + "/" + name; }

  void write(const std::string& name, const Bytes& bytes) {
    std::ofstream f(pathOf(name), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  void setDate(const std::string& name, int year, int month, int day) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    struct utimbuf times = {mktime(&t), mktime(&t)};
    ASSERT_EQ(0, utime(pathOf(name).c_str(), &times));
  }

  // count foreign 67-byte files T0001.syx .. in name order.
  void writeNumbered(int count) {
    for (int i = 1; i <= count; i++) {
      char name[32];
      snprintf(name, sizeof name, "T%04d.syx", i);
      write(name, wholeToneMessage(name, i));
    }
  }

  // Plays the script through loadToneBrowser(); returns the bytes sent.
  Bytes run(const std::string& script) {
    Bytes sent = play(script, loadToneBrowser, "the browser closed before its script ended");
    EXPECT_EQ(0, editorState.dialogCancelled);
    return sent;
  }

  // Colour 15 and colour 8 pixels inside slot s's panel.
  static void slotInk(int s, int& white, int& grey) {
    white = grey = 0;
    int x1 = 4 + 106 * (s % 6) + 2, y1 = 80 + 31 * (s / 6) + 2;
    for (int y = y1; y <= y1 + 22; y++)
      for (int x = x1; x <= x1 + 96; x++) {
        int c = getPixel(x, y);
        white += c == 15;
        grey += c == 8;
      }
  }

  // The tone name in the slots (what a load put there).
  static std::string slotName() {
    std::string s;
    for (int i = 0; i < 10; i++) s += char(tone.slots[i]);
    return s;
  }

  std::string dir;
};

std::string slotClick(int s) {
  return "click " + std::to_string(53 + 106 * (s % 6)) + " " + std::to_string(92 + 31 * (s / 6)) + "\n";
}

}  // namespace

// ---- the listing ----

TEST(LoadListEntry, TextsFromTheDirectorySearch) {
  struct Case {
    const char* file;
    uint32_t size;
    uint32_t date;
    const char* name;
    const char* sizeText;
    const char* dateText;
  } cases[] = {
      {"PIANO1.SYX", 89, packedDate(1995, 6, 1, 12, 0, 0), "PIANO1", "89", "51598950"},   // 515989504
      {"warm strings.syx", 5, packedDate(2011, 6, 1, 12, 0, 0), "warm str", " 5", "10528604"},
      {"pad.v2.syx", 12345, packedDate(1980, 1, 1, 0, 0, 0), "pad", "12345", "2162688"},
      {"abcdefghij.syx", 0, packedDate(2044, 1, 1, 0, 0, 0), "abcdefgh", " 0", "-2145320"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    LoadListEntry e;
    describeListEntry(e, DirectoryEntry{c.file, c.size, c.date});
    EXPECT_STREQ(c.name, e.name);
    EXPECT_STREQ(c.sizeText, e.sizeText);
    EXPECT_STREQ(c.dateText, e.dateText);
    EXPECT_STREQ(c.file, e.fileName);
    EXPECT_EQ(c.size == 89, isCurrentListEntry(e));
  }
}

TEST_F(LoadToneBrowser, FileAndPageCountsWithTheCapAt499) {
  struct Case { int files, listed, pages; } cases[] = {{0, 0, 0}, {64, 0, 0}, {65, 65, 1}, {130, 130, 2},
                                                       {300, 300, 4}, {505, 499, 7}};
  int written = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    for (; written < c.files; written++) write("F" + std::to_string(1000 + written) + ".syx", Bytes(67, 0x10));
    readListingEntries(listByName);
    EXPECT_EQ(c.files > 499 ? 499 : c.files, loadBrowser.fileCount);
    EXPECT_EQ(c.pages, loadBrowser.pageCount);
  }
  // The first 499 the search gives are kept: here the names F1000 .. F1498.
  EXPECT_STREQ("F1498", listingEntry(499)->name);
  EXPECT_EQ(nullptr, listingEntry(500));
  EXPECT_EQ(nullptr, listingEntry(0));
}

TEST_F(LoadToneBrowser, OnlyRegularVisibleSyxFilesAreListed) {
  write("a.syx", Bytes(89, 0));
  write("B.SYX", Bytes(67, 0));
  write("c.SyX", Bytes(3, 0));
  write(".hidden.syx", Bytes(89, 0));
  write("notes.txt", Bytes(89, 0));
  write("tone.syx.bak", Bytes(89, 0));
  ASSERT_EQ(0, mkdir(pathOf("folder.syx").c_str(), 0755));
  readListingEntries(listByName);
  ASSERT_EQ(3, loadBrowser.fileCount);
  EXPECT_STREQ("B.SYX", listingEntry(1)->fileName);
  EXPECT_STREQ("a.syx", listingEntry(2)->fileName);
  EXPECT_STREQ("c.SyX", listingEntry(3)->fileName);
}

TEST_F(LoadToneBrowser, SortByRealNameAsBytesAndByDateText) {
  // By name: bytes decide ("B" 42h before "a" 61h, "." 2Eh before letters), on
  // the real names, so the two "pad" entries keep a definite order.
  const char* names[] = {"pad.v2.syx", "pad.syx", "abc.syx", "ab.syx", "B.syx"};
  for (const char* n : names) write(n, Bytes(67, 0));
  setDate("pad.v2.syx", 2011, 6, 1);   // "1044..." sorts before the years 1983..2009
  setDate("pad.syx", 1995, 6, 1);
  setDate("abc.syx", 2005, 6, 1);
  setDate("ab.syx", 1983, 6, 1);
  setDate("B.syx", 1999, 6, 1);
  struct Case { ListingOrder by; const char* order[5]; } cases[] = {
      {listByName, {"B.syx", "ab.syx", "abc.syx", "pad.syx", "pad.v2.syx"}},
      {listByDate, {"pad.v2.syx", "ab.syx", "pad.syx", "B.syx", "abc.syx"}},   // 1044.., 3408.., 5052.., 6375.., 8399..
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by);
    readListingEntries(c.by);
    ASSERT_EQ(5, loadBrowser.fileCount);
    for (int i = 0; i < 5; i++) EXPECT_STREQ(c.order[i], listingEntry(i + 1)->fileName);
  }
}

TEST_F(LoadToneBrowser, EqualDatesFollowTheExchangeSortNotTheSearchOrder) {
  // Search order x1, x2, x3; x1 and x2 share a date later than x3's. The exchange
  // sort first swaps x1 with x3, which puts x2 ahead of x1.
  for (const char* n : {"x1.syx", "x2.syx", "x3.syx"}) write(n, Bytes(67, 0));
  setDate("x1.syx", 2000, 3, 3);
  setDate("x2.syx", 2000, 3, 3);
  setDate("x3.syx", 1995, 3, 3);
  readListingEntries(listByDate);
  EXPECT_STREQ("x3", listingEntry(1)->name);
  EXPECT_STREQ("x2", listingEntry(2)->name);
  EXPECT_STREQ("x1", listingEntry(3)->name);
}

TEST_F(LoadToneBrowser, SysexDirectoryWithoutTrailingSeparatorIsAFilePrefix) {
  write("padA.syx", Bytes(67, 0));
  write("other.syx", Bytes(67, 0));
  snprintf(editorSettings.sysexDir, sizeof editorSettings.sysexDir, "%s\\pad", dir.c_str());
  readListingEntries(listByName);
  ASSERT_EQ(1, loadBrowser.fileCount);
  char path[600];
  ASSERT_TRUE(listEntryPath(1, path, sizeof path));
  EXPECT_EQ(dir + "\\padA.syx", path);
  EXPECT_TRUE(fileExists(path));
  EXPECT_FALSE(listEntryPath(2, path, sizeof path));
  EXPECT_STREQ("", path);
}

// ---- hit table and pictures ----

TEST(LoadHitTable, CornersInclusiveFirstEntryWins) {
  struct Case { int x, y, hit; } cases[] = {
      {4, 80, 0},     {104, 106, 0},   {105, 93, 70},  {110, 80, 1},   {3, 80, 70},    {4, 107, 70},
      {4, 111, 6},    {534, 390, 65},  {634, 416, 65}, {634, 417, 70}, {4, 430, 66},   {150, 475, 66},
      {151, 450, 70}, {156, 430, 67},  {336, 475, 67}, {342, 430, 68}, {522, 475, 68}, {528, 430, 69},
      {634, 475, 69}, {635, 450, 70},  {320, 420, 70}, {0, 0, 70},     {639, 479, 70}, {320, 66, 70},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hit, hitLoadSlot(c.x, c.y)) << c.x << "," << c.y;
}

TEST_F(LoadToneBrowser, NamesInClassColoursOnEveryPage) {
  // 66 files fill page 0; 67 (current) and 68 (foreign) are on page 1.
  for (int i = 1; i <= 68; i++) {
    char name[16];
    snprintf(name, sizeof name, "T%04d.syx", i);
    bool current = i == 1 || i == 67;
    write(name, current ? currentToneFile(name, i, somePatch) : wholeToneMessage(name, i));
  }
  drawLoadBrowserScreen();
  readListing(listByName);
  int white, grey;
  struct Slot { int slot; bool white, grey; } page0[] = {{0, true, false}, {1, false, true}, {65, false, true}};
  for (const Slot& s : page0) {
    slotInk(s.slot, white, grey);
    EXPECT_EQ(s.white, white > 20) << "page 0 slot " << s.slot;
    EXPECT_EQ(s.grey, grey > 20) << "page 0 slot " << s.slot;
  }
  run("key N\nkey Esc\n");   // the last picture stays: page 1 with CANCEL pressed
  struct Slot page1[] = {{0, true, false}, {1, false, true}, {2, false, false}, {65, false, false}};
  for (const Slot& s : page1) {
    slotInk(s.slot, white, grey);
    EXPECT_EQ(s.white, white > 20) << "page 1 slot " << s.slot;
    EXPECT_EQ(s.grey, grey > 20) << "page 1 slot " << s.slot;
  }
}

TEST_F(LoadToneBrowser, CursorFrameOnlyForSlots) {
  drawLoadBrowserScreen();
  readListing(listByName);
  Pixels before = screenPixels();
  drawCursorFrame(65, 12);
  EXPECT_EQ(12, getPixel(540, 392));
  EXPECT_EQ(12, getPixel(632, 414));
  EXPECT_EQ(7, getPixel(541, 393));
  drawCursorFrame(65, loadFrameErase);
  EXPECT_EQ(0, differingPixels(before, screenPixels()));
  for (int n : {66, 69, 70, 71}) drawCursorFrame(n, 12);
  EXPECT_EQ(0, differingPixels(before, screenPixels()));
}

// ---- the loop ----

TEST_F(LoadToneBrowser, ClickLoadsCurrentFileAndSendsToneAndPatch) {
  write("PIANO.syx", currentToneFile("PIANO 89", 3, somePatch));
  write("STRINGS.syx", wholeToneMessage("STRINGS 67", 9));
  Bytes sent = run(slotClick(0) + "key Enter\n");
  Bytes expected = wholeToneMessage("PIANO 89", 3);
  Bytes patch = patchMessages(somePatch);
  expected.insert(expected.end(), patch.begin(), patch.end());
  EXPECT_EQ(expected, sent);
  EXPECT_EQ("PIANO 89  ", slotName());
  for (int i = 0; i < 7; i++) EXPECT_EQ(somePatch[i], tone.slots[65 + i]);
}

TEST_F(LoadToneBrowser, LoadingCases) {
  Bytes wrongHeaders = currentToneFile("BROKEN", 1, somePatch);
  wrongHeaders[2] = 0x36;
  Bytes whole = wholeToneMessage("BARE VALUE", 2);
  Bytes bareValues(whole.begin() + 7, whole.end());
  struct Case {
    const char* what;
    const char* file;   // written; "" for none
    Bytes bytes;
    bool deleteFirst;
    std::string name;   // the tone name afterwards; "" for the cleared tone
    bool sent;
    const int* patch;
  } cases[] = {
      {"foreign", "STRINGS.syx", wholeToneMessage("STRINGS 67", 9), false, "STRINGS 67", true, defaultPatch},
      {"bare tone values", "BARE.syx", bareValues, false, "BARE VALUE", true, defaultPatch},
      {"long name", "warm strings pad.syx", currentToneFile("WARM", 4, somePatch), false, "WARM      ", true,
       somePatch},
      {"dotted name", "pad.v2.syx", currentToneFile("PAD V2", 5, somePatch), false, "PAD V2    ", true, somePatch},
      // A file that holds no tone changes nothing: the tone before it stays.
      {"wrong headers", "BROKEN.syx", wrongHeaders, false, " PIANO 1  ", false, defaultPatch},
      {"50 bytes", "SHORT.syx", Bytes(whole.begin(), whole.begin() + 50), false, " PIANO 1  ", false, defaultPatch},
      {"sysex without a whole tone", "OTHER.syx", Bytes(70, 0xF0), false, " PIANO 1  ", false, defaultPatch},
      {"deleted after listing", "GONE.syx", currentToneFile("GONE", 6, somePatch), true, "", false, defaultPatch},
      {"empty directory", "", {}, false, "", false, defaultPatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, system(("rm -f '" + dir + "'/*").c_str()));
    if (*c.file) write(c.file, c.bytes);
    loadToneFile(editharness::fixturePath().c_str(), false);   // something to be cleared
    syncSlotsFromImage();
    drawLoadBrowserScreen();
    readListing(listByName);
    if (c.deleteFirst) unlink(pathOf(c.file).c_str());
    device.data.clear();
    loadSlotFile(0);
    EXPECT_EQ(c.sent, !device.data.empty());
    if (c.sent) {
      ASSERT_EQ(67u + 70u, device.data.size());
      EXPECT_EQ(Bytes(device.data.end() - 70, device.data.end()), patchMessages(c.patch));
    }
    ToneRecord cleared = tone;
    if (c.name.empty()) {
      clearTone();
      EXPECT_EQ(0, memcmp(&cleared, &tone, sizeof tone)) << "the tone is not the cleared one";
    } else {
      EXPECT_EQ(c.name, slotName());
    }
  }
}

TEST_F(LoadToneBrowser, NoMidiModeLoadsIntoTheSlotsAndSendsNothing) {
  write("PIANO.syx", currentToneFile("PIANO 89", 3, somePatch));
  mpu.noMidi = 1;
  EXPECT_TRUE(run("key L\nkey Esc\n").empty());
  EXPECT_EQ("PIANO 89  ", slotName());
  EXPECT_EQ(somePatch[0], tone.slots[65]);
}

TEST_F(LoadToneBrowser, CursorKeysWalkTheGridAndStayInside) {
  writeNumbered(66);
  struct Case { std::string keys; const char* loaded; } cases[] = {
      {"key Right Right Down L", "T0009.syx "},                      // slot 8
      {"key Left Up L", "T0001.syx "},                               // stays at 0
      {repeated("key Right", 70) + "key L", "T0066.syx "},           // at most 65
      {repeated("key Down", 12) + "key Right Up Up L", "T0050.syx "},  // down stops at 60; 61, 55, 49
      {repeated("key Tab", 65) + "key L", "T0066.syx "},             // Tab reaches slot 65
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    clearTone();
    run(c.keys + "\nkey Esc\n");
    EXPECT_EQ(c.loaded, slotName());
  }
}

TEST_F(LoadToneBrowser, PageTurnsAndThePauseAtTheEnds) {
  // Keys typed at once run one pass each; a page that cannot turn costs 300 ms.
  struct Case { int files; const char* keys; int extraMillis; const char* loaded; } cases[] = {
      {64, "N", 300, "T0001.syx "},       // one page only
      {65, "N", 0, ""},                   // page count 1: an empty second page
      {65, "P", 300, "T0001.syx "},
      {300, "N N N N", 0, "T0265.syx "},  // the fifth page starts at entry 265
      {300, "N N N N N", 300, "T0265.syx "},
      {300, "N N P", 0, "T0067.syx "},
      {300, "PgDn PgDn", 0, "T0133.syx "},
      {300, "PgDn PgUp PgUp", 300, "T0001.syx "},
  };
  int written = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.files) + " files, " + c.keys);
    for (; written < c.files; written++) {
      char name[32];
      snprintf(name, sizeof name, "T%04d.syx", written + 1);
      write(name, wholeToneMessage(name, written + 1));
    }
    std::string keys = std::string("key ") + c.keys + " L Esc\n";
    int passes = 2;
    for (const char* k = c.keys; *k; k++) passes += *k == ' ';
    passes++;
    tone.slots[0] = 'x';
    uint64_t start = monotonicMillis();
    run(keys);
    int elapsed = int(monotonicMillis() - start);
    // every pass blinks once (150 ms); CANCEL holds 250 ms
    EXPECT_NEAR(passes * 150 + 250 + c.extraMillis, elapsed, 5);
    EXPECT_EQ(*c.loaded ? std::string(c.loaded) : std::string("          "), slotName());
  }
}

TEST_F(LoadToneBrowser, TabPastSlot65IsCancelAndBackgroundThenLeftIsOk) {
  writeNumbered(3);
  // The 66th Tab lands on CANCEL and leaves; the L typed after it stays unread.
  run(repeated("key Tab", 66) + "key L\n");
  EXPECT_EQ(1, keysBuffered());
  EXPECT_EQ(8, getPixel(4, 430)) << "CANCEL is not drawn pressed";
  keyboardClear();
  // A background click, then Left (69): the next key, whatever it is, acts as OK.
  run("click 320 420\nkey Left\nkey x\n");
  EXPECT_EQ(15, getPixel(4, 430));
  EXPECT_EQ(8, getPixel(528, 430)) << "OK is not drawn pressed";
  EXPECT_TRUE(device.data.empty());
}

TEST_F(LoadToneBrowser, KeysComeBeforeTheMouse) {
  writeNumbered(70);
  // N waiting and the button down on slot 0 in the same pass: the page turns and
  // nothing is loaded until L, on the new page.
  keyboardPush('N');
  mouseFeedPosition(53, 92);
  mouseFeedButtons(1);
  Bytes sent = run("wait 300\nrelease\nwait 200\nkey L Esc\n");
  EXPECT_EQ(wholeToneMessage("T0067.syx", 67), Bytes(sent.begin(), sent.begin() + 67));
  EXPECT_EQ(67u + 70u, sent.size());
  // Held on the background instead, the cursor is 70 when N arrives, and a cursor
  // above 65 decides the action: N, L and Esc do nothing then. Right brings the
  // cursor to 65, still on page 0.
  mouseFeedPosition(320, 420);
  mouseFeedButtons(1);
  sent = run("wait 300\nkey N\nwait 300\nrelease\nwait 200\nkey L Esc Right L Esc\n");
  EXPECT_EQ("T0066.syx ", slotName());
  EXPECT_EQ(67u + 70u, sent.size());
}

TEST_F(LoadToneBrowser, HelpReplacesTheTitleUntilAKeyWhichIsDropped) {
  writeNumbered(2);
  drawLoadBrowserScreen();
  readListing(listByName);
  Pixels title = screenPixels();
  std::string error;
  ASSERT_TRUE(scriptLoadText("key Right\n", error));   // ends the help and is thrown away
  keyboardClear();
  showLoadHelp();
  EXPECT_EQ(0, keysBuffered());
  // The title is back (the panel's outline row 57 also covers the legend's top).
  Pixels after = screenPixels();
  title.resize(57 * screenWidth);
  after.resize(57 * screenWidth);
  EXPECT_EQ(0, differingPixels(title, after));
  // Within the browser: H and F1 both open it; the key after closes it and is
  // not a cursor move, so L loads slot 0.
  for (const char* open : {"key H", "key F1"}) {
    SCOPED_TRACE(open);
    clearTone();
    run(std::string(open) + "\nwait 300\nkey Right\nwait 300\nkey L Esc\n");
    EXPECT_EQ("T0001.syx ", slotName());
  }
}

TEST_F(LoadToneBrowser, ClickThatClosesTheHelpActsWhereItLands) {
  writeNumbered(8);
  run("key h\nwait 300\nmove 159 92\npress left\nwait 400\nrelease\nwait 200\nkey Esc\n");
  EXPECT_EQ("T0002.syx ", slotName());
}

// The tone-name view names the tone that loading the file takes, file by file.
TEST_F(LoadToneBrowser, ToneNameViewNamesTheToneLoadingTakes) {
  Bytes whole = wholeToneMessage("BARE TONE", 2);
  Bytes bareThenMessage(whole.begin() + 7, whole.end() - 1);   // 59 bare values
  Bytes hidden = wholeToneMessage("HIDDENNAME", 3);
  bareThenMessage.insert(bareThenMessage.end(), hidden.begin(), hidden.end());
  Bytes wrongHeaders = currentToneFile("BROKEN", 1, somePatch);
  wrongHeaders[2] = 0x36;
  struct Case {
    const char* file;
    Bytes bytes;
    std::string cell;   // in the tone-name view
    std::string name;   // the tone's name after loading it, "" when it loads nothing
  } cases[] = {
      {"MIXED.syx", bareThenMessage, "BARE TONE", "BARE TONE "},
      {"SYSEX.syx", hidden, "HIDDENNAME", "HIDDENNAME"},
      {"BROKEN.syx", wrongHeaders, "BROKEN", ""},   // no tone: the file name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(0, system(("rm -f '" + dir + "'/*").c_str()));
    write(c.file, c.bytes);
    clearTone();
    drawLoadBrowserScreen();
    readListing(listByName);
    loadShowToneNames = 1;
    char cell[64];
    listEntryCellText(1, cell, sizeof cell);
    loadShowToneNames = 0;
    EXPECT_EQ(c.cell, cell);
    loadSlotFile(0);
    EXPECT_EQ(c.name.empty() ? std::string(10, ' ') : c.name, slotName());
  }
}
