// The library page: the index of the tone folder read once as the page opens,
// typed letters narrowing it to the tones whose name holds them, Tab ordering it
// by likeness to the tone in memory and back. Enter or a click loads the framed tone
// as the file page or the bank page loads it, and the page stays open; Esc (once
// the search is empty) or OK goes back.
#include "editor/screens/library_page.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/midi/synth_messages.h"
#include "editor/screens/library_page_parts.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/tone/tone_bank.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/host/files.h"
#include "platform/runtime/service.h"
#include "jx8p/bank.h"

LibraryPageState libraryPage;

namespace {

constexpr int blinkStepMillis = 150;
constexpr int pageEndPauseMillis = 300;
constexpr int keySpaceTyped = 0x100 + ' ';   // a Space read, told apart from no key
constexpr int leftButton = 1;
constexpr int firstTypedKey = '!';
constexpr int lastTypedKey = '~';
constexpr int actionLoad = -2;   // below the hit table's numbers
constexpr int statusDone = colourWhite;
constexpr int statusHint = colourLightCyan;

std::string libraryFolder;
bool titleReplaced = false;   // a refusal stands in the title panel until the next event

InputEvent waitForEvent() {
  const BlinkLoop loop = {blinkStepMillis, drawLibraryCursorFrame, libraryPage.cursor, stepEndsOnKeyOrButton,
                          nullptr,         nullptr,                true,               nullptr,
                          keySpaceTyped};
  return blinkUntilEvent(loop, libraryPage.blink);
}

void waitPageButtonsUp() {
  waitButtonsUp();
  libraryPage.blink.lastButtons = 0;
}

// The tone in the framed row, -1 when the row is empty.
int framedTone() {
  const size_t n = size_t(libraryPage.top + libraryPage.cursor);
  return n < libraryPage.found.size() ? libraryPage.found[n] : -1;
}

// Under the rows: the other places of the framed tone, the first few as the folder
// lists them.
void showSamePlaces() {
  const int t = framedTone();
  if (t < 0 || sameToneCount(libraryPage.library, t) == 0) {
    drawLibraryStatus("", statusHint);
    return;
  }
  const ToneLibrary& library = libraryPage.library;
  const int g = library.tones[size_t(t)].group;
  constexpr int shownPlaces = 4;
  std::string line = "The same tone in";
  int shown = 0, others = 0;
  for (int i = library.groupStart[size_t(g)]; i < library.groupStart[size_t(g) + 1]; i++) {
    const int other = library.groupMembers[size_t(i)];
    if (other == t) continue;
    if (shown == shownPlaces) {
      others++;
      continue;
    }
    char place[80];
    libraryPlaceText(other, place, sizeof place);
    line += std::string(shown ? ", " : " ") + place;
    shown++;
  }
  if (others) line += " and " + std::to_string(others) + " more";
  drawLibraryStatus(line.c_str(), statusHint);
}

void redrawRows() {
  drawLibraryRows();
  showSamePlaces();
}

// The frame onto the tone at index n of what is shown, its page shown.
void frameIndex(int n) {
  const int count = int(libraryPage.found.size());
  if (n >= count) n = count - 1;
  if (n < 0) n = 0;
  const int top = n / libraryRows * libraryRows;
  libraryPage.cursor = n - top;
  if (top != libraryPage.top) {
    libraryPage.top = top;
    drawLibraryRows();
  }
  showSamePlaces();
}

// NEXT PAGE (forward) or PREV PAGE: the button pressed, the page turned, or a
// pause when there is no page that way.
void turnPage(bool forward) {
  const int button = forward ? libraryHitNextPage : libraryHitPrevPage;
  mouseHide();
  drawLibraryButton(button, panelPressed);
  const int top = libraryPage.top + (forward ? libraryRows : -libraryRows);
  if (top >= 0 && top < int(libraryPage.found.size())) {
    libraryPage.top = top;
    libraryPage.cursor = 0;
    redrawRows();
    traceActionNumber("library page at", top);
  } else {
    waitMillis(pageEndPauseMillis);
  }
  drawLibraryButton(button, panelRaised);
}

void searchChanged() {
  findLibraryTones();
  drawLibraryFinding();
  redrawRows();
  traceActionNumber("library found", int(libraryPage.found.size()));
}

void typeIntoSearch(int key) {
  char* search = libraryPage.search;
  const size_t length = strlen(search);
  if (key == keyBackspace) {
    if (length == 0) return;
    search[length - 1] = '\0';
  } else {
    if (length >= size_t(librarySearchLength)) return;
    char c = char(key == keySpaceTyped ? ' ' : key);
    search[length] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;   // as the instrument's names stand
    search[length + 1] = '\0';
  }
  searchChanged();
}

// Tab or the first button: by likeness to the tone in memory, or by name again.
void switchOrder() {
  pressButton(drawLibraryButton, libraryHitLikeness);
  if (libraryPage.order == libraryByName) {
    syncImageFromSlots();
    char name[jx8p::toneNameLength + 1];
    jx8p::toneName(tone.image, name, int(sizeof name));
    orderLibraryByLikeness(tone.image, name);
    traceAction("library order likeness");
  } else {
    orderLibraryByName();
    traceAction("library order name");
  }
  drawLibraryButton(libraryHitLikeness, panelRaised);
  drawLibraryFinding();
  redrawRows();
}

// A bank's tone as the bank page loads it: the file read again, the slot's tone
// in memory and sent. False, with the tone untouched, when the slot holds none now.
bool loadBankTone(const char* path, int slot) {
  static ToneBank bank;
  return readToneBank(path, bank) && loadToneFromBank(bank, slot);
}

void loadFramed() {
  const int t = framedTone();
  if (t < 0) return;
  const LibraryTone& entry = libraryPage.library.tones[size_t(t)];
  const LibraryFile& file = libraryPage.library.files[size_t(entry.file)];
  const std::string path = libraryFolder + file.name;
  char place[80], line[200], trace[120];
  libraryPlaceText(t, place, sizeof place);
  snprintf(trace, sizeof trace, "library load %s", place);
  traceAction(trace);
  bool loaded = false;
  if (fileExists(path.c_str()))   // a file gone since the page opened leaves the tone alone
    loaded = entry.slot == libraryNoSlot ? loadToneFromFile(path.c_str(), file.current) == fileLoadRead
                                         : loadBankTone(path.c_str(), entry.slot);
  if (!loaded) {
    traceAction("library load refused");
    showLoadRefusal(file.name.c_str());
    titleReplaced = true;
    drawLibraryStatus("", statusHint);
    return;
  }
  char name[jx8p::toneNameLength + 1];
  jx8p::toneName(tone.image, name, int(sizeof name));
  snprintf(line, sizeof line, "%s loaded from %s.", name[0] ? name : "The tone without a name", place);
  drawLibraryStatus(line, statusDone);
}

int actionFor(const InputEvent& e) {
  int action = libraryHitNothing;
  if (e.key == keyEsc) {
    if (!libraryPage.search[0]) return libraryHitOk;
    libraryPage.search[0] = '\0';   // Esc first clears the search
    searchChanged();
  } else if (e.key == keyEnter) {
    action = actionLoad;
  } else if (e.key == keyTab) {
    action = libraryHitLikeness;
  } else if (e.key == keyBackspace || e.key == keySpaceTyped || (e.key >= firstTypedKey && e.key <= lastTypedKey)) {
    typeIntoSearch(e.key);
  } else if (e.key == 0) {
    const int n = libraryPage.top + libraryPage.cursor;
    switch (translateKey(0)) {
      case keyCodeDown: frameIndex(n + 1); break;
      case keyCodeUp: frameIndex(n - 1); break;
      case keyCodePageDown: action = libraryHitNextPage; break;
      case keyCodePageUp: action = libraryHitPrevPage; break;
      case keyCodeHome: frameIndex(0); break;
      case keyCodeEnd: frameIndex(int(libraryPage.found.size()) - 1); break;
      default: break;
    }
  } else if (e.buttons == leftButton) {
    const int hit = hitLibrary(e.x, e.y);
    if (hit < libraryRows) {
      if (libraryPage.top + hit < int(libraryPage.found.size())) {
        libraryPage.cursor = hit;
        showSamePlaces();
        action = actionLoad;
      }
    } else {
      action = hit;
    }
  }
  return action;
}

}  // namespace

void libraryPlaceText(int t, char* text, int capacity) {
  const LibraryTone& tone = libraryPage.library.tones[size_t(t)];
  const char* file = libraryPage.library.files[size_t(tone.file)].name.c_str();
  if (tone.slot == libraryNoSlot) {
    snprintf(text, size_t(capacity), "%s", file);
    return;
  }
  snprintf(text, size_t(capacity), "%s %s", file, jx8p::slotName(tone.slot).text);
}

void openLibrary(const char* folder, const char* pattern) {
  LibraryPageState& p = libraryPage;
  buildToneLibrary(p.library, folder, pattern);
  orderByName(p.library, p.byName);
  p.byLikeness.clear();
  p.order = libraryByName;
  p.likenessOf[0] = '\0';
  p.search[0] = '\0';
  findLibraryTones();
}

void findLibraryTones() {
  LibraryPageState& p = libraryPage;
  searchByName(p.library, p.order == libraryByName ? p.byName : p.byLikeness, p.search, p.found);
  p.top = 0;
  p.cursor = 0;
}

void orderLibraryByLikeness(const uint8_t* values, const char* name) {
  LibraryPageState& p = libraryPage;
  orderByLikeness(p.library, values, p.byLikeness, p.distances);
  snprintf(p.likenessOf, sizeof p.likenessOf, "%s", name);
  p.order = libraryByLikeness;
  findLibraryTones();
}

void orderLibraryByName() {
  libraryPage.order = libraryByName;
  findLibraryTones();
}

void runLibraryPage(const char* folder, const char* pattern) {
  libraryFolder = folder;
  openLibrary(folder, pattern);
  libraryPage.blink = {0, 0};
  titleReplaced = false;
  traceActionNumber("library page", int(libraryPage.library.tones.size()));
  drawLibraryScreen();
  showSamePlaces();
  mouseShow();
  for (;;) {
    InputEvent e = waitForEvent();
    drawLibraryCursorFrame(libraryPage.cursor, libraryFrameErase);
    mouseHide();
    if (titleReplaced) drawLibraryTitle();
    titleReplaced = false;
    const int action = actionFor(e);
    if (action == actionLoad) {
      loadFramed();
    } else if (action == libraryHitLikeness) {
      switchOrder();
    } else if (action == libraryHitNextPage || action == libraryHitPrevPage) {
      turnPage(action == libraryHitNextPage);
    } else if (action == libraryHitOk) {
      pressButton(drawLibraryButton, libraryHitOk);
      waitPageButtonsUp();
      traceAction("library back");
      libraryPage = LibraryPageState();   // the index is read anew at the next opening
      return;
    }
    waitPageButtonsUp();
    mouseShow();
  }
}
