// The bank page: the 32 tones of a bank file, one loaded into the editor and sent
// by click or L while the page stays open; W writes the tone in memory into the
// current slot, S sends the whole bank into the synthesizer's memory, C captures a
// new bank from the synthesizer's tone buttons, V reads the synthesizer's memory
// back the same way and compares it with the bank. Esc or OK goes back. Captured tones
// whose save failed stay on the page: N saves them under another name, and Esc
// asks before it drops them.
#include "editor/screens/bank_page.h"

#include <cstdio>
#include <cstring>

#include "editor/ui/action_trace.h"
#include "editor/tone/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/bank_page_edit.h"
#include "editor/screens/bank_page_parts.h"
#include "editor/screens/bank_verify_page.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/screens/save_key_table.h"
#include "editor/screens/save_tone_dialog.h"
#include "editor/tone/bank_capture.h"
#include "editor/midi/bank_restore.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/host/replacing_file.h"
#include "platform/runtime/service.h"

namespace {

constexpr int blinkStepMillis = 150;
constexpr int lastCell = bankToneCount - 1;
constexpr int statusTrouble = colourLightRed;
constexpr int statusProgress = colourWhite;
constexpr int statusHint = colourLightCyan;
constexpr int captureFrameColour = colourLightRed;
constexpr int leftButton = 1;

bool madeFile = false;  // N saved the captured tones into a new file

// Blinks the cursor frame, one phase per step, until a key or a new press arrives.
InputEvent waitForEvent() {
  const BlinkLoop loop = {blinkStepMillis, drawBankCursorFrame, bankPage.cursor, stepEndsOnNewPress, nullptr, nullptr,
                          true};
  return blinkUntilEvent(loop, bankPage.blink);
}

void waitPageButtonsUp() {
  waitButtonsUp();
  bankPage.blink.lastButtons = 0;
}

bool isLetter(int key, char upper) { return key == upper || key == upper - 'A' + 'a'; }

char bankFileName[40];   // the file's own name, for the page's texts

// The name starts after the last slash or backslash, so A\B/C.X gives C.X; at most 39 characters
// are kept, to fit bankFileName with its terminator.
void takeFileName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; p++)
    if (*p == '/' || *p == '\\') base = p + 1;
  snprintf(bankFileName, sizeof bankFileName, "%.39s", base);
}

void showDamageOrHint() {
  char text[260];
  describeBankDamage(bankPage.bank, text, sizeof text);
  if (text[0]) {
    char line[300];
    snprintf(line, sizeof line, "Not all of this file is sound: %s.", text);
    drawBankStatus(line, statusTrouble);
  } else {
    drawBankStatus("", statusHint);
  }
}

void redrawPage() {
  drawBankPageScreen();
  mouseShow();
}

// A yes/no question: waiting keys are dropped first, then exactly one key decides.
bool askYes(const char* line1, const char* line2, const char* line3) {
  mouseHide();
  drawBankQuestion(line1, line2, line3);
  mouseShow();
  discardWaitingKeys();
  int key = readWholeKey();   // an extended key is one answer
  mouseHide();
  // The box covers cells, so the whole page is drawn again, which also blanks the status line;
  // callers set their own status afterwards.
  redrawPage();
  return isLetter(key, 'Y');
}

// An empty slot is described as such whatever name its values give; a filled slot is called
// nameless when its name comes back empty. Both texts are worded to stand inside a sentence, as in
// "It replaces an empty slot in".
void nameOf(int slot, char* name, int capacity) {
  bankToneName(bankPage.bank, slot, name, capacity);
  if (!bankPage.bank.tones[slot].filled) snprintf(name, size_t(capacity), "an empty slot");
  else if (!name[0]) snprintf(name, size_t(capacity), "a nameless tone");
}

void loadCell(int slot) {
  mouseHide();
  drawBankCell(slot, panelPressed);
  traceActionNumber("bank tone load", slot);
  loadToneFromBank(bankPage.bank, slot);
  drawBankCell(slot, panelRaised);
  waitPageButtonsUp();
  mouseShow();
}

// The line while captured tones wait for a file to hold them.
void showUnsaved() {
  char line[160];
  snprintf(line, sizeof line, "The %d captured tones are in no file yet.  N: save them under another name.",
           bankPage.unsavedTones);
  drawBankStatus(line, statusTrouble);
}

void writeCurrentSlot() {
  clickButton(drawBankButton, bankHitWrite);
  if (bankPage.unsavedTones) {   // a write reads the file back, which holds no captured tone
    showUnsaved();
    return;
  }
  int slot = bankPage.cursor;
  if (slot < 0 || slot > lastCell) return;
  syncImageFromSlots();
  uint8_t values[bankValueCount];
  memcpy(values, tone.image, bankValueCount);
  static ToneBank memory;   // the tone in memory, as a one-tone bank for its name
  memory.tones[0].filled = 1;
  memcpy(memory.tones[0].values, values, bankValueCount);
  char incoming[24], replaced[24], line1[160], line2[160];
  bankToneName(memory, 0, incoming, sizeof incoming);
  const bool named = incoming[0] != '\0';
  if (!named) snprintf(incoming, sizeof incoming, "the nameless tone");
  nameOf(slot, replaced, sizeof replaced);
  snprintf(line1, sizeof line1, "Write %s (the tone in memory) into slot %s?", incoming, slotName(slot).text);
  snprintf(line2, sizeof line2, "It replaces %s in %s.", replaced, bankFileName);
  if (!askYes(line1, line2, "")) {
    traceAction("bank write declined");
    showDamageOrHint();
    return;
  }
  char result[200];
  bankEditBeforeWrite(bankPage.path);
  if (!writeBankTone(bankPage.path, slot, values)) {
    snprintf(result, sizeof result, "WRITE FAILED: %s could not be written; it is as it was.", bankFileName);
    traceAction("bank write failed");
    drawBankStatus(result, statusTrouble);
    return;
  }
  readToneBank(bankPage.path, bankPage.bank);
  drawBankCell(slot, panelRaised);
  snprintf(result, sizeof result, "%s written into slot %s of %s.", named ? incoming : "The nameless tone",
           slotName(slot).text, bankFileName);
  bankEditWritten(result);
  traceActionNumber("bank write", slot);
  drawBankStatus(result, statusProgress);
}

// Esc waiting among the keys typed since the last look; other keys are dropped.
bool escTyped() {
  // The |= keeps an Esc found earlier when other keys follow it, so Esc and then A still gives
  // true.
  bool esc = false;
  while (keyWaiting()) esc |= readKey() == keyEsc;
  return esc;
}

void restoreBank() {
  clickButton(drawBankButton, bankHitRestore);
  if (mpu.noMidi) {
    drawBankStatus("NO MIDI mode: nothing can be sent.", statusTrouble);
    return;
  }
  int count = filledToneCount(bankPage.bank);
  char line1[160];
  snprintf(line1, sizeof line1, "Send the %d tones of %s into the JX-8P?", count, bankFileName);
  if (!askYes(line1, "This overwrites the 32 tones in its memory.", "Its MEMORY PROTECT switch must be off.")) {
    traceAction("bank restore declined");
    showDamageOrHint();
    return;
  }
  discardWaitingKeys();
  int sent = 0;
  char status[160];
  MidiSendCounts mark = sentMark();
  for (int s = 0; s < bankToneCount; s++) {
    if (!bankPage.bank.tones[s].filled) continue;
    char name[24];
    nameOf(s, name, sizeof name);
    snprintf(status, sizeof status, "Sending %s (%d of %d): %s.   Esc stops.", slotName(s).text, sent + 1, count, name);
    drawBankStatus(status, statusProgress);
    bankPage.look[s] = bankCellSending;
    drawBankCell(s, panelRaised);
    traceActionNumber("bank restore tone", s);
    for (BankEntryPart part : {bankEntryTone, bankEntryNumber}) {
      uint64_t handed = sendBankMessage(bankPage.bank, s, part, editorSettings.bankPaceMillis);
      traceActionNumber("bank restore message at", int(handed % 1000000000));
    }
    bankPage.look[s] = bankCellPlain;
    drawBankCell(s, panelRaised);
    if (!arrivedSinceMark(mark)) {
      // Stops here: what follows would reach a port that came back in the middle.
      snprintf(status, sizeof status, "MIDI port lost at %s (%d of %d) - restore incomplete", slotName(s).text, sent + 1,
               count);
      traceActionNumber("bank restore lost at", sent + 1);
      drawBankStatus(status, statusTrouble);
      return;
    }
    sent++;
    if (sent < count && escTyped()) {
      snprintf(status, sizeof status, "Stopped after %s: %d of %d tones sent.", slotName(s).text, sent, count);
      traceActionNumber("bank restore stopped", sent);
      drawBankStatus(status, statusTrouble);
      return;
    }
  }
  snprintf(status, sizeof status, "%d tones sent into the JX-8P's memory.  V: verify them.", sent);
  traceActionNumber("bank restore done", sent);
  drawBankStatus(status, statusProgress);
}

// The capture's line: what to do, or what just happened, and how far it is.
void captureStatus(const BankCapture& c, const char* note) {
  char status[200];
  snprintf(status, sizeof status, "CAPTURE: %s  %d of 32.  Esc: save", note[0] ? note : "press the JX-8P's tone buttons.",
           c.capturedCount);
  drawBankStatus(status, statusProgress);
}

void captureBank() {
  clickButton(drawBankButton, bankHitCapture);
  if (mpu.noMidi) {
    drawBankStatus("NO MIDI mode: nothing can be received.", statusTrouble);
    return;
  }
  if (!bankIsNew(bankPage.bank)) {
    drawBankStatus("A capture fills a new bank: make one with K on the file page.", statusTrouble);
    return;
  }
  static BankCapture capture;
  startCapture(capture, bankPage.bank);
  while (inputReady()) readByte();   // what arrived before the capture is not part of it
  discardWaitingKeys();
  traceAction("bank capture start");
  captureStatus(capture, "");
  bool ended = false;
  while (!ended) {
    while (inputReady()) {
      int16_t b = readByte();
      if (b < 0) break;
      CaptureEvent e = captureByte(capture, uint8_t(b));
      if (e == captureNothing) continue;
      if (e == captureBankFull) {
        captureStatus(capture, "every slot is filled: a tone not kept.");
        continue;
      }
      int slot = capture.lastSlot;
      drawBankCursorFrame(bankPage.cursor, bankFrameErase);
      bankPage.bank = capture.bank;
      bankPage.look[slot] = e == captureToneAgain ? bankCellAgain : bankCellCaptured;
      bankPage.cursor = slot;
      drawBankCell(slot, panelRaised);
      drawBankCursorFrame(slot, captureFrameColour);   // steady: the tone that came last
      traceActionNumber(e == captureToneAgain ? "bank capture again" : "bank capture tone", slot);
      char note[80] = "";
      if (e == captureToneAgain)
        snprintf(note, sizeof note, "slot %s came twice: the later tone kept.", slotName(slot).text);
      captureStatus(capture, note);
    }
    // keyWaiting is the loop's wait: it idles until a key, MIDI or the next look.
    while (keyWaiting())
      if (readKey() == keyEsc) ended = true;
  }
  drawBankCursorFrame(bankPage.cursor, bankFrameErase);
  char status[240];
  if (capture.capturedCount == 0) {
    traceAction("bank capture empty");
    drawBankStatus("Nothing captured; the bank is as it was.", statusHint);
    return;
  }
  if (!saveBankMessages(bankPage.path, capture.bank)) {
    // The tones stay on the page, for N to save them elsewhere.
    bankPage.unsavedTones = capture.capturedCount;
    snprintf(status, sizeof status, "SAVE FAILED: %s: %s.  N: save under another name.", bankFileName, lastFileError());
    char trace[160];
    snprintf(trace, sizeof trace, "bank capture save failed: %s", lastFileError());
    traceAction(trace);
    drawBankStatus(status, statusTrouble);
    return;
  }
  readToneBank(bankPage.path, bankPage.bank);
  snprintf(status, sizeof status, "%d captured tones saved in %s.", capture.capturedCount, bankFileName);
  traceActionNumber("bank capture saved", capture.capturedCount);
  drawBankStatus(status, statusProgress);
}

// N: the captured tones whose save failed, under a name typed in the save dialog;
// the page then shows that file.
void saveCapturedAs() {
  if (!bankPage.unsavedTones) return;
  char proposal[saveNameMax + 1];
  int n = 0;
  for (const char* p = bankFileName; *p && *p != '.' && n < saveNameMax; p++)
    proposal[n++] = (*p >= 'a' && *p <= 'z') ? char(*p - 'a' + 'A') : *p;
  proposal[n] = '\0';
  saveBankDialog(bankPage.bank, proposal);
  char saved[sizeof bankPage.path];
  snprintf(saved, sizeof saved, "%s", savedFilePath());
  redrawPage();
  if (!saved[0]) {
    traceAction("bank capture save as cancelled");
    showUnsaved();
    return;
  }
  snprintf(bankPage.path, sizeof bankPage.path, "%s", saved);
  takeFileName(saved);
  readToneBank(bankPage.path, bankPage.bank);
  redrawPage();
  char status[160];
  snprintf(status, sizeof status, "%d captured tones saved in %s.", bankPage.unsavedTones, bankFileName);
  traceActionNumber("bank capture saved as", bankPage.unsavedTones);
  madeFile = true;
  bankPage.unsavedTones = 0;
  drawBankStatus(status, statusProgress);
}

// Leaving with captured tones that no file holds is asked first.
bool mayLeave() {
  if (!bankPage.unsavedTones) return true;
  char line1[160];
  snprintf(line1, sizeof line1, "Leave and drop the %d captured tones?", bankPage.unsavedTones);
  if (askYes(line1, "No file holds them: their save failed.", "N on the page saves them under another name.")) {
    traceAction("bank capture dropped");
    return true;
  }
  traceAction("bank capture kept");
  showUnsaved();
  return false;
}

int actionFor(const InputEvent& e) {
  int& cursor = bankPage.cursor;
  int action = bankHitNothing;
  if (e.key == keyEsc || e.key == keyEnter) {
    action = bankHitOk;
  } else if (e.key == keyTab) {
    cursor = cursor >= lastCell ? 0 : cursor + 1;
  } else if (isLetter(e.key, 'L')) {
    action = cursor;
  } else if (isLetter(e.key, 'W')) {
    action = bankHitWrite;
  } else if (isLetter(e.key, 'S')) {
    action = bankHitRestore;
  } else if (isLetter(e.key, 'C')) {
    action = bankHitCapture;
  } else if (isLetter(e.key, 'N')) {
    action = bankHitSaveAs;
  } else if (isLetter(e.key, 'V')) {
    action = bankHitVerify;
  } else if (e.buttons == leftButton) {
    int hit = hitBankCell(e.x, e.y);
    if (hit <= lastCell) cursor = hit;
    action = hit;
  }
  moveBankCursor(translateKey(e.key));
  return action;
}

}  // namespace

bool askBankQuestion(const char* line1, const char* line2, const char* line3) { return askYes(line1, line2, line3); }

void redrawBankPage() { redrawPage(); }

void moveBankCursor(int code) {
  int& cursor = bankPage.cursor;
  switch (code) {
    case keyCodeRight: if (cursor < lastCell) cursor++; break;
    case keyCodeLeft: if (cursor > 0) cursor--; break;
    case keyCodeDown: if (cursor + bankCellColumns <= lastCell) cursor += bankCellColumns; break;
    case keyCodeUp: if (cursor >= bankCellColumns) cursor -= bankCellColumns; break;
    default: break;
  }
}

bool bankPageMadeFile() { return madeFile; }

bool runBankPage(const char* path) {
  madeFile = false;
  memset(&bankPage, 0, sizeof bankPage);
  snprintf(bankPage.path, sizeof bankPage.path, "%s", path);
  takeFileName(path);
  if (!readToneBank(path, bankPage.bank)) return false;
  bankPage.blink.lastButtons = 0;
  bankEditPageOpened();
  traceActionNumber("bank page", filledToneCount(bankPage.bank));
  redrawPage();
  showDamageOrHint();
  for (;;) {
    InputEvent e = waitForEvent();
    drawBankCursorFrame(bankPage.cursor, bankFrameErase);
    mouseHide();
    if (bankEditKey(e.key)) {
      waitPageButtonsUp();
      continue;
    }
    int action = actionFor(e);
    if (action <= lastCell) {
      loadCell(action);
    } else if (action == bankHitWrite) {
      writeCurrentSlot();
    } else if (action == bankHitRestore) {
      restoreBank();
    } else if (action == bankHitCapture) {
      captureBank();
    } else if (action == bankHitSaveAs) {
      saveCapturedAs();
    } else if (action == bankHitVerify) {
      verifyBankRestore();
    } else if (action == bankHitOk) {
      clickButton(drawBankButton, bankHitOk);
      waitPageButtonsUp();
      if (!mayLeave()) continue;
      traceAction("bank page back");
      return true;
    }
    waitPageButtonsUp();
  }
}
