// The Load Tone browser: pages of the tone files in the sysex directory, picked by
// click or by the blinking cursor and L, each load replacing the tone and sending it.
// The browser stays open until OK or CANCEL.
#include "editor/screens/load_tone_browser.h"

#include "editor/screens/bank_page.h"
#include "editor/screens/library_page.h"
#include "editor/screens/load_bank_listing.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/tone/tone_bank.h"
#include "editor/tone/editor_state.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/tone_files.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/host/files.h"

namespace {

constexpr int blinkStepMillis = 150;
constexpr int pageEndPauseMillis = 300;
constexpr int lastSlot = loadSlotsPerPage - 1;
constexpr int actionBankPage = -2;   // below the hit table's numbers: never a cursor
constexpr int actionNewBank = -3;
constexpr int actionLibrary = -4;

constexpr int rightButton = 2;

// Blinks the cursor frame, one phase per step of 150 ms, until a key other than a
// space or a mouse button arrives. A button going down during a step ends it at
// once, so that a click shorter than the step is not over before the mouse is
// read; a button that was already held lets the step run its full length.
InputEvent waitForEvent() {
  const BlinkLoop loop = {blinkStepMillis, drawCursorFrame, loadBrowser.cursor, stepEndsOnNewPress, nullptr, nullptr,
                          true};
  return blinkUntilEvent(loop, loadBrowser.blink);
}

void waitBrowserButtonsUp() {
  waitButtonsUp();
  loadBrowser.blink.lastButtons = 0;
}

void cancelBrowser() {
  pressButton(drawBrowserButton, loadHitCancel);
  traceAction("load tone cancel");
  dialogCancel();
}

void confirmBrowser() {
  pressButton(drawBrowserButton, loadHitOk);
  traceAction("load tone ok");
  mouseShow();
}

// NEXT PAGE (forward) or PREV PAGE: the button pressed, the page turned, or a
// pause when there is no page that way.
void turnPage(bool forward) {
  loadBrowser.cursor = 0;
  mouseHide();
  int button = forward ? loadHitNextPage : loadHitPrevPage;
  drawBrowserButton(button, panelPressed);
  if (forward ? loadBrowser.page < loadBrowser.pageCount : loadBrowser.page > 0) {
    loadBrowser.page += forward ? 1 : -1;
    drawLoadSlotPanels();
    drawLoadPageNames();
    traceActionNumber("load tone page", loadBrowser.page);
  } else {
    waitMillis(pageEndPauseMillis);
    traceActionNumber("load tone page stays", loadBrowser.page);
  }
  drawBrowserButton(button, panelRaised);
  waitBrowserButtonsUp();
}

bool isLetter(int key, char upper) { return key == upper || key == upper - 'A' + 'a'; }

// What the key or the click asks for.
int actionFor(const InputEvent& e) {
  int action = loadHitNothing;
  if (e.key == keyEsc) {
    action = loadHitCancel;
  } else if (isLetter(e.key, 'N')) {
    action = loadHitNextPage;
  } else if (isLetter(e.key, 'P')) {
    action = loadHitPrevPage;
  } else if (e.key == keyEnter) {
    action = loadHitOk;
  } else if (e.key == keyTab) {
    loadBrowser.cursor++;   // past the buttons too: numbers above 70 mean nothing
  } else if (isLetter(e.key, 'L')) {
    action = loadBrowser.cursor;
  } else if (e.buttons != 0) {
    loadBrowser.cursor = hitLoadSlot(e.x, e.y);
    action = loadBrowser.cursor;
    bool onBank = action <= lastSlot && listEntryIsBank(loadBrowser.page * loadSlotsPerPage + action + 1);
    if (e.buttons == rightButton && onBank) action = actionBankPage;   // a right click opens a bank
  } else if (isLetter(e.key, 'H')) {
    traceAction("load tone help");
    showLoadHelp();
  } else if (isLetter(e.key, 'D') || isLetter(e.key, 'F')) {
    readListing(isLetter(e.key, 'D') ? listByDate : listByName);
  } else if (isLetter(e.key, 'B')) {
    action = actionBankPage;
  } else if (isLetter(e.key, 'K')) {
    action = actionNewBank;
  } else if (isLetter(e.key, 'A')) {
    action = actionLibrary;
  } else if (isLetter(e.key, 'T')) {
    loadShowToneNames = !loadShowToneNames;
    traceActionNumber("load tone names", loadShowToneNames);
    drawLoadSlotPanels();
    drawLoadPageNames();
    drawBankHelpLine();
  }
  if (loadBrowser.cursor > lastSlot) action = loadBrowser.cursor;

  int& cursor = loadBrowser.cursor;
  switch (translateKey(e.key)) {
    case keyCodeRight: cursor = cursor + 1 > lastSlot ? lastSlot : cursor + 1; break;
    case keyCodeLeft: cursor = cursor - 1 < 0 ? 0 : cursor - 1; break;
    case keyCodeDown: if (cursor < lastSlot - 5) cursor += loadSlotColumns; break;
    case keyCodeUp: if (cursor > 5) cursor -= loadSlotColumns; break;
    case keyCodePageDown: action = loadHitNextPage; break;
    case keyCodePageUp: action = loadHitPrevPage; break;
    case keyCodeF1:
      traceAction("load tone help");
      showLoadHelp();
      break;
    default: break;
  }
  return action;
}

// The bank page of the file under the cursor; the file page comes back as it was.
void openBankPage() {
  char path[600];
  int n = loadBrowser.page * loadSlotsPerPage + loadBrowser.cursor + 1;
  if (loadBrowser.cursor > lastSlot || !listEntryIsBank(n) || !listEntryPath(n, path, sizeof path)) {
    waitMillis(pageEndPauseMillis);   // not a bank: a pause, as at the end of the pages
    return;
  }
  if (!runBankPage(path)) traceAction("load tone bank unreadable");
  if (bankPageMadeFile()) relistBrowserFiles();
  redrawBrowserPage();
}

// Every tone of the files the page lists, in the library page; the file page comes
// back as it was.
void openLibraryPage() {
  char folder[256], pattern[300];
  splitSysexSearch(folder, sizeof folder, pattern, sizeof pattern);
  runLibraryPage(folder, pattern);
  redrawBrowserPage();
}

}  // namespace

void redrawBrowserPage() {
  drawLoadBrowserScreen();
  drawLoadPageNames();
  drawBankHelpLine();
  waitBrowserButtonsUp();
  mouseShow();
}

void readListing(ListingOrder order) {
  readListingEntries(order);
  readListingContents();
  loadBrowser.page = 0;
  drawLoadSlotPanels();
  drawLoadPageNames();
  drawBankHelpLine();
  mouseShow();
  loadBrowser.cursor = 0;
  loadBrowser.blink.phase = 0;
  traceActionNumber("load tone listing", loadBrowser.fileCount);
}

FileLoad loadToneFromFile(const char* path, bool current) {
  ToneRecord before = tone;
  clearTone();   // before the file is looked at: a missing file leaves the defaults
  FileLoad result = fileLoadMissing;
  if (path[0] && fileExists(path)) {
    if (loadToneFile(path, current)) {
      traceAction("load tone read");
      transmitLoadedTone();
      result = fileLoadRead;
    } else {
      // A file that holds no tone changes nothing: the tone in memory stays what
      // the synthesizer plays.
      tone = before;
      traceAction("load tone refused");
      result = fileLoadRefused;
    }
  }
  startToneHistory(0);   // what the main menu leaves after a load: unmodified
  return result;
}

bool loadToneFromBank(const ToneBank& bank, int slot) {
  if (!takeBankTone(bank, slot)) return false;
  transmitLoadedTone();
  startToneHistory(0);   // as a load from the file page leaves it
  return true;
}

void loadSlotFile(int slot) {
  char path[600];
  int n = loadBrowser.page * loadSlotsPerPage + slot + 1;
  bool listed = listEntryPath(n, path, sizeof path);
  traceActionNumber("load tone slot", slot);
  if (listed && fileExists(path)) {
    mouseHide();
    drawLoadSlotPanel(slot, panelPressed);
  }
  if (loadToneFromFile(path, listed && isCurrentListEntry(*listingEntry(n))) == fileLoadRefused) {
    showLoadRefusal(listingEntry(n)->fileName);
    loadBrowser.refusalShown = true;
  }
  drawLoadSlotPanel(slot, panelRaised);
  drawLoadSlotName(slot);
  waitBrowserButtonsUp();
  mouseShow();
}

void loadToneBrowser() {
  loadBrowser.blink.lastButtons = 0;
  loadBrowser.refusalShown = false;
  drawLoadBrowserScreen();
  readListing(listByName);
  bool confirmed = false;
  while (!confirmed && !editorState.dialogCancelled) {
    InputEvent e = waitForEvent();
    drawCursorFrame(loadBrowser.cursor, loadFrameErase);
    mouseHide();
    if (loadBrowser.refusalShown) drawLoadTitle();
    loadBrowser.refusalShown = false;
    int action = actionFor(e);
    if (action == loadHitCancel) {
      cancelBrowser();
    } else if (action == loadHitNextPage) {
      turnPage(true);
    } else if (action == loadHitPrevPage) {
      turnPage(false);
    } else if (action == loadHitOk) {
      confirmBrowser();
      confirmed = true;
    } else if (action >= 0 && action <= lastSlot) {
      loadSlotFile(action);
    } else if (action == actionBankPage) {
      openBankPage();
    } else if (action == actionNewBank) {
      newBankFromBrowser();
    } else if (action == actionLibrary) {
      openLibraryPage();
    }
  }
  dialogClosed();
}
