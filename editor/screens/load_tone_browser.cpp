// The Load Tone browser: pages of the tone files in the sysex directory, picked by
// click or by the blinking cursor and L, each load replacing the tone and sending it.
// The browser stays open until OK or CANCEL.
#include "editor/screens/load_tone_browser.h"

#include "editor/frame/action_trace.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/tone/synth_messages.h"
#include "editor/tone/tone_files.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/input.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"

namespace {

constexpr int blinkStepMillis = 150;
constexpr int buttonPressMillis = 250;
constexpr int pageEndPauseMillis = 300;
constexpr int lastSlot = loadSlotsPerPage - 1;
constexpr int blinkPhaseCount = 6;
const int blinkFrameColours[blinkPhaseCount] = {0, 4, 12, 4, 0, 0};

struct BrowserEvent {
  int key;
  int x, y, buttons;
};

int lastButtons = 0;   // the buttons of the browser's latest mouse reading
bool refusalShown = false;   // the title panel tells of a refused file until the next event

void readMouse(int& x, int& y, int& buttons) {
  mouseRead(x, y, buttons);
  lastButtons = buttons;
}

// One blink step of 150 ms. A button going down during the step ends it at once,
// so that a click shorter than the step is not over before the mouse is read; a
// button that was already held lets the step run its full length.
void blinkWait() {
  bool held = lastButtons != 0;
  uint64_t end = monotonicMillis() + blinkStepMillis;
  for (;;) {
    int x, y, buttons;
    readMouse(x, y, buttons);
    if (buttons == 0)
      held = false;
    else if (!held)
      return;
    if (monotonicMillis() >= end) return;
    platformService(true);
  }
}

// Blinks the cursor frame, one phase per step, until a key other than a space or
// a mouse button arrives.
BrowserEvent waitForEvent() {
  BrowserEvent e{' ', 0, 0, 0};
  for (;;) {
    e.key = keyWaiting() ? readKey() : ' ';
    drawCursorFrame(loadBrowser.cursor, blinkFrameColours[loadBrowser.blinkPhase]);
    blinkWait();
    loadBrowser.blinkPhase = (loadBrowser.blinkPhase + 1) % blinkPhaseCount;
    mouseShow();
    readMouse(e.x, e.y, e.buttons);
    if (e.buttons != 0 || e.key != ' ') return e;
  }
}

void waitButtonsUp() {
  for (;;) {
    int x, y, buttons;
    readMouse(x, y, buttons);
    if (buttons == 0) return;
    platformService(true);
  }
}

void cancelBrowser() {
  mouseHide();
  drawCancelButton(1);
  waitMillis(buttonPressMillis);
  traceAction("load tone cancel");
  dialogCancelled = 1;
}

void confirmBrowser() {
  mouseHide();
  drawOkButton(1);
  waitMillis(buttonPressMillis);
  traceAction("load tone ok");
  mouseShow();
}

// NEXT PAGE (forward) or PREV PAGE: the button pressed, the page turned, or a
// pause when there is no page that way.
void turnPage(bool forward) {
  loadBrowser.cursor = 0;
  mouseHide();
  if (forward) drawNextPageButton(1); else drawPrevPageButton(1);
  if (forward ? loadBrowser.page < loadBrowser.pageCount : loadBrowser.page > 0) {
    loadBrowser.page += forward ? 1 : -1;
    drawLoadSlotPanels();
    drawLoadPageNames();
    traceActionNumber("load tone page", loadBrowser.page);
  } else {
    waitMillis(pageEndPauseMillis);
    traceActionNumber("load tone page stays", loadBrowser.page);
  }
  if (forward) drawNextPageButton(0); else drawPrevPageButton(0);
  waitButtonsUp();
}

bool isLetter(int key, char upper) { return key == upper || key == upper - 'A' + 'a'; }

// Steps 4 to 6 of a pass: what the key or the click asks for.
int actionFor(const BrowserEvent& e) {
  int action = loadHitNothing;
  if (e.key == 27) {
    action = loadHitCancel;
  } else if (isLetter(e.key, 'N')) {
    action = loadHitNextPage;
  } else if (isLetter(e.key, 'P')) {
    action = loadHitPrevPage;
  } else if (e.key == 13) {
    action = loadHitOk;
  } else if (e.key == 9) {
    loadBrowser.cursor++;   // past the buttons too: numbers above 70 mean nothing
  } else if (isLetter(e.key, 'L')) {
    action = loadBrowser.cursor;
  } else if (e.buttons != 0) {
    loadBrowser.cursor = hitLoadSlot(e.x, e.y);
    action = loadBrowser.cursor;
  } else if (isLetter(e.key, 'H')) {
    traceAction("load tone help");
    showLoadHelp();
  } else if (isLetter(e.key, 'D') || isLetter(e.key, 'F')) {
    readListing(static_cast<char>(e.key));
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

}  // namespace

void readListing(char sortKey) {
  readListingEntries(sortKey);
  loadBrowser.page = 0;
  drawLoadSlotPanels();
  drawLoadPageNames();
  mouseShow();
  loadBrowser.cursor = 0;
  loadBrowser.blinkPhase = 0;
  traceActionNumber("load tone listing", loadBrowser.fileCount);
}

void loadSlotFile(int slot) {
  char path[600];
  int n = loadBrowser.page * loadSlotsPerPage + slot + 1;
  bool listed = listEntryPath(n, path, sizeof path);
  ToneRecord before = tone;
  clearTone();   // before the file is looked at: a missing file leaves the defaults
  traceActionNumber("load tone slot", slot);
  if (listed && fileExists(path)) {
    mouseHide();
    drawLoadSlotPanel(slot, 1);
    if (loadToneFile(path, isCurrentListEntry(*listingEntry(n)))) {
      traceAction("load tone read");
      transmitLoadedTone();
    } else {
      // A file that holds no tone changes nothing: the tone in memory stays what
      // the synthesizer plays.
      tone = before;
      traceAction("load tone refused");
      showLoadRefusal(listingEntry(n)->fileName);
      refusalShown = true;
    }
  }
  drawLoadSlotPanel(slot, 0);
  drawLoadSlotName(slot);
  waitButtonsUp();
  mouseShow();
}

void loadToneBrowser() {
  lastButtons = 0;
  refusalShown = false;
  drawLoadBrowserScreen();
  readListing('f');
  bool confirmed = false;
  while (!confirmed && !dialogCancelled) {
    BrowserEvent e = waitForEvent();
    drawCursorFrame(loadBrowser.cursor, loadFrameErase);
    mouseHide();
    if (refusalShown) drawLoadTitle();
    refusalShown = false;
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
    }
  }
  dialogCancelled = 0;
}
