// Copy, move, swap and rename on the bank page, and taking back its last change.
// P, M or X takes the framed slot's tone: the slot keeps a steady yellow frame
// while the user frames the slot it goes to (B shows another bank of the tone
// folder on the page), and Enter or a click asks the question that names what it
// replaces. R renames the framed tone in the tone-name box. Each change is
// written as whole files, the target's first; when a file cannot be written the
// files written before it are put back, so nothing is half done. U writes back the
// files as they were before the page's last change (W's too), U again as after it.
#include "editor/screens/bank_page_edit.h"

#include <cstdio>
#include <cstring>

#include "editor/screens/bank_page_edit_parts.h"
#include "editor/screens/bank_page_parts.h"
#include "editor/screens/tone_name_editor.h"
#include "editor/tone/bank_change.h"
#include "editor/tone/bank_edit.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "jx8p/bank.h"

namespace {

constexpr int lastCell = bankToneCount - 1;
constexpr int blinkStepMillis = 150;
constexpr int leftButton = 1;
constexpr int statusTrouble = colourLightRed;
constexpr int statusProgress = colourWhite;
constexpr int statusHint = colourLightCyan;
constexpr int lineCapacity = 320;

BankChange lastChange;    // the page's last change of bank files; fileCount 0: none yet
bool lastUndone;          // U took it back, and U again brings it back
BankChange writeChange;   // W's bank file as it was before the write

const char* const editVerbs[] = {"COPY", "MOVE", "SWAP", "RENAME"};   // by BankEditKind
const char* const editWords[] = {"copy", "move", "swap", "rename"};

bool isLetter(int key, char upper) { return key == upper || key == upper - 'A' + 'a'; }

// Slot n as the instrument names it, into a label of the page's texts.
void slotLabel(int slot, char* text) { memcpy(text, jx8p::slotName(slot).text, 3); }

// A file's own name as the page's texts give it, at most 39 characters.
struct FileName {
  char text[40];
};
FileName fileNameOf(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; p++)
    if (*p == '/' || *p == '\\') base = p + 1;
  FileName name;
  snprintf(name.text, sizeof name.text, "%.39s", base);
  return name;
}

// "A1 PIANO 1": the slot and the name of the tone in it.
void slotAndTone(const ToneBank& bank, int slot, char* text, int capacity) {
  char label[3], name[bankNameLength + 1];
  slotLabel(slot, label);
  bankToneName(bank, slot, name, sizeof name);
  const char* shown = !bank.tones[slot].filled ? "(empty)" : name[0] ? name : "(no name)";
  snprintf(text, size_t(capacity), "%s %s", label, shown);
}

// What is taken and where from, while its target is chosen.
struct Pick {
  BankEditKind kind;
  int fromSlot;
  char from[24];          // slotAndTone of the source
  BankPageState source;   // the page as it showed the source's bank
  bool otherShown;        // the page shows another bank file than the source's
};
Pick pick;

InputEvent waitForPageEvent() {
  const BlinkLoop loop = {blinkStepMillis, drawBankCursorFrame, bankPage.cursor, stepEndsOnNewPress, nullptr, nullptr,
                          true};
  return blinkUntilEvent(loop, bankPage.blink);
}

// Whether the framed slot can be taken for kind; says why not.
bool mayTake(int slot, BankEditKind kind) {
  if (slot < 0 || slot > lastCell) return false;
  if (bankPage.unsavedTones) {   // the file does not hold what the page shows
    drawBankStatus("The captured tones are in no file yet: N saves them first.", statusTrouble);
    return false;
  }
  if (bankPage.bank.tones[slot].filled) return true;
  char label[3], line[lineCapacity];
  slotLabel(slot, label);
  snprintf(line, sizeof line, "%s holds no tone: nothing to %s.", label, editWords[kind]);
  drawBankStatus(line, statusTrouble);
  return false;
}

void drawPickLines(const char* note) {
  const char* putLegend[] = {"", "Enter", " / click : put it here   ", "B", " : another bank   ", "Esc", " : cancel"};
  const char* swapLegend[] = {"", "Enter", " / click : swap with it   ", "B", " : another bank   ", "Esc", " : cancel"};
  drawChoiceLegend(pick.kind == bankEditSwap ? swapLegend : putLegend, "pkpkpkp");
  char line[lineCapacity];
  if (note[0])
    snprintf(line, sizeof line, "%s", note);
  else if (pick.kind == bankEditSwap)
    snprintf(line, sizeof line, "SWAP %s of %s with: frame the other slot.", pick.from,
             fileNameOf(pick.source.path).text);
  else
    snprintf(line, sizeof line, "%s %s of %s: frame the slot it goes to.", editVerbs[pick.kind], pick.from,
             fileNameOf(pick.source.path).text);
  drawBankStatus(line, statusProgress);
  if (!pick.otherShown) drawPickedFrame(pick.fromSlot);
}

// B while the target is chosen: another bank of the tone folder on the page.
void showChosenBank() {
  char question[lineCapacity], path[bankPathCapacity];
  snprintf(question, sizeof question, "%s %s %s which bank?  Frame it, Enter.", editVerbs[pick.kind], pick.from,
           pick.kind == bankEditSwap ? "with a slot of" : "into");
  bool chosen = chooseBankFile(bankPage.path, question, path, sizeof path);
  static ToneBank bank;
  if (chosen && sameBankFile(path, pick.source.path)) {
    int cursor = bankPage.cursor;
    bankPage = pick.source;
    bankPage.cursor = cursor;
    pick.otherShown = false;
  } else if (chosen && readToneBank(path, bank)) {
    snprintf(bankPage.path, sizeof bankPage.path, "%s", path);
    bankPage.bank = bank;
    memset(bankPage.look, 0, sizeof bankPage.look);
    pick.otherShown = true;
  }
  redrawBankPage();
}

// Frames the target: its slot, or -1 when the user cancels.
int chooseTarget() {
  char note[lineCapacity] = "";
  for (;;) {
    drawPickLines(note);
    note[0] = '\0';
    InputEvent e = waitForPageEvent();
    drawBankCursorFrame(bankPage.cursor, bankFrameErase);
    mouseHide();
    int& cursor = bankPage.cursor;
    int chosen = -1;
    bool cancelled = e.key == keyEsc;
    if (isLetter(e.key, 'B')) {
      showChosenBank();
    } else if (e.key == keyEnter) {
      chosen = cursor;
    } else if (e.key == keyTab) {
      cursor = cursor >= lastCell ? 0 : cursor + 1;
    } else if (e.buttons == leftButton) {
      int hit = hitBankCell(e.x, e.y);
      if (hit <= lastCell) cursor = chosen = hit;
      cancelled = hit == bankHitOk;
    }
    moveBankCursor(translateKey(e.key));
    waitButtonsUp();
    bankPage.blink.lastButtons = 0;
    if (cancelled) return -1;
    if (chosen < 0) continue;
    if (pick.otherShown || chosen != pick.fromSlot) return chosen;
    char label[3];
    slotLabel(chosen, label);
    snprintf(note, sizeof note, "That is %s itself: frame another slot.", label);
  }
}

// The question over the target's bank, naming what the change replaces.
bool askPut(int target) {
  char label[3], fromLabel[3], replaced[24], line1[lineCapacity], line2[lineCapacity], line3[lineCapacity] = "";
  slotLabel(target, label);
  slotLabel(pick.fromSlot, fromLabel);
  slotAndTone(bankPage.bank, target, replaced, sizeof replaced);
  const FileName targetName = fileNameOf(bankPage.path), sourceName = fileNameOf(pick.source.path);
  const char* targetFile = targetName.text;
  const char* sourceFile = sourceName.text;
  if (pick.kind == bankEditSwap) {
    snprintf(line1, sizeof line1, "Swap %s and %s?", pick.from, replaced);
    if (pick.otherShown)
      snprintf(line2, sizeof line2, "%s of %s and %s of %s trade their tones.", fromLabel, sourceFile, label,
               targetFile);
    else
      snprintf(line2, sizeof line2, "The two slots of %s trade their tones.", targetFile);
  } else {
    snprintf(line1, sizeof line1, "%s %s into %s of %s?", pick.kind == bankEditMove ? "Move" : "Copy", pick.from,
             label, targetFile);
    snprintf(line2, sizeof line2, "It replaces %s.", replaced);
    if (pick.kind == bankEditMove) snprintf(line3, sizeof line3, "%s of %s is cleared.", fromLabel, sourceFile);
  }
  return askBankQuestion(line1, line2, line3);
}

void addFile(BankChange& change, const char* path, const BankBytes& before, const BankBytes& after) {
  BankFileBytes& f = change.files[change.fileCount++];
  snprintf(f.path, sizeof f.path, "%s", path);
  f.before = before;
  f.after = after;
}

// The line that tells a failed write, naming the file and why.
void describeFailure(const char* verb, const BankChange& change, const BankWriteResult& r, char* line) {
  const FileName name = fileNameOf(change.files[r.file].path);
  const char* file = name.text;
  if (r.outcome == bankFileChanged)
    snprintf(line, lineCapacity, "%s FAILED: %s changed meanwhile; nothing written.", verb, file);
  else if (r.outcome == bankWriteFailed)
    snprintf(line, lineCapacity, "%s FAILED: %s: %s; nothing changed.", verb, file, r.reason);
  else
    snprintf(line, lineCapacity, "%s FAILED: %s: %s; %s could not be put back.", verb, file, r.reason,
             fileNameOf(change.files[r.putBackFile].path).text);
}

// Applies edit to the files, the target's first, and says in line what happened.
// True when it is written.
bool commitEdit(const BankEdit& edit, const char* sourcePath, const char* targetPath, const char* text, char* line) {
  static BankBytes fromBefore, toBefore, fromAfter, toAfter;
  const char* verb = editVerbs[edit.kind];
  const char* unreadable = !readBankBytes(sourcePath, fromBefore)                           ? sourcePath
                           : !edit.sameFile && !readBankBytes(targetPath, toBefore) ? targetPath
                                                                                    : nullptr;
  if (unreadable) {
    snprintf(line, lineCapacity, "%s FAILED: %s cannot be read; nothing written.", verb, fileNameOf(unreadable).text);
    return false;
  }
  fromAfter = fromBefore;
  toAfter = toBefore;
  if (applyBankEdit(edit, fromAfter, toAfter) != bankEditDone) {
    snprintf(line, lineCapacity, "%s FAILED: the bank file no longer holds that tone; nothing written.", verb);
    return false;
  }
  static BankChange change;
  change.fileCount = 0;
  bool targetChanges = !edit.sameFile && edit.kind != bankEditRename;
  bool sourceChanges = edit.sameFile || edit.kind == bankEditMove || edit.kind == bankEditSwap;
  if (targetChanges) addFile(change, targetPath, toBefore, toAfter);
  if (sourceChanges) addFile(change, sourcePath, fromBefore, fromAfter);
  snprintf(change.text, sizeof change.text, "%s", text);
  BankWriteResult r = writeBankChange(change, false);
  if (r.outcome != bankWritten) {
    describeFailure(verb, change, r, line);
    return false;
  }
  lastChange = change;
  lastUndone = false;
  snprintf(line, lineCapacity, "%s   U: undo", text);
  return true;
}

// What the change did, as the page and U tell it.
void describeEdit(int target, char* text, int capacity) {
  char label[3], fromLabel[3], replaced[24];
  slotLabel(target, label);
  slotLabel(pick.fromSlot, fromLabel);
  slotAndTone(bankPage.bank, target, replaced, sizeof replaced);
  const FileName targetName = fileNameOf(bankPage.path);
  const char* targetFile = targetName.text;
  if (pick.kind == bankEditCopy)
    snprintf(text, size_t(capacity), "%s copied into %s of %s.", pick.from, label, targetFile);
  else if (pick.kind == bankEditMove)
    snprintf(text, size_t(capacity), "%s moved into %s of %s, %s cleared.", pick.from, label, targetFile, fromLabel);
  else
    snprintf(text, size_t(capacity), "%s and %s of %s swapped.", pick.from, replaced, targetFile);
}

// The page back on the source's bank, as its file now holds it, with the line.
void backToSource(int cursor, const char* line, int colour) {
  bankPage = pick.source;
  bankPage.cursor = cursor;
  readToneBank(bankPage.path, bankPage.bank);
  redrawBankPage();
  drawBankStatus(line, colour);
}

// P, M and X: the framed slot's tone taken, its target framed, asked and written.
void takeAndPut(BankEditKind kind) {
  int slot = bankPage.cursor;
  if (!mayTake(slot, kind)) return;
  pick.kind = kind;
  pick.fromSlot = slot;
  slotAndTone(bankPage.bank, slot, pick.from, sizeof pick.from);
  pick.source = bankPage;
  pick.otherShown = false;
  char trace[lineCapacity + 32];
  snprintf(trace, sizeof trace, "bank pick %s %d", editVerbs[kind], slot);
  traceAction(trace);
  int target = chooseTarget();
  if (target < 0) {
    traceAction("bank edit cancelled");
    backToSource(slot, "Nothing changed.", statusHint);
    return;
  }
  if (!askPut(target)) {
    traceAction("bank edit declined");
    backToSource(slot, "Nothing changed.", statusHint);
    return;
  }
  BankEdit edit = {kind, slot, target, !pick.otherShown, {}};
  char text[sizeof lastChange.text], line[lineCapacity];
  describeEdit(target, text, sizeof text);
  char targetPath[bankPathCapacity];
  snprintf(targetPath, sizeof targetPath, "%s", bankPage.path);
  bool written = commitEdit(edit, pick.source.path, targetPath, text, line);
  snprintf(trace, sizeof trace, "bank edit %s: %s", written ? "done" : "failed", line);
  traceAction(trace);
  backToSource(edit.sameFile ? target : slot, line, written ? statusProgress : statusTrouble);
}

// R: the framed tone under a name made in the tone-name box.
void renameSlot() {
  int slot = bankPage.cursor;
  if (!mayTake(slot, bankEditRename)) return;
  pick.kind = bankEditRename;
  pick.fromSlot = slot;
  slotAndTone(bankPage.bank, slot, pick.from, sizeof pick.from);
  pick.source = bankPage;
  traceActionNumber("bank rename", slot);
  BankEdit edit = {bankEditRename, slot, slot, true, {}};
  char oldName[bankNameLength];
  memcpy(oldName, bankPage.bank.tones[slot].values, bankNameLength);
  bool named = toneNameBox(oldName, edit.name);
  if (!named) {
    traceAction("bank rename cancelled");
    backToSource(slot, "Nothing changed.", statusHint);
    return;
  }
  char newName[bankNameLength + 1];
  memcpy(newName, edit.name, bankNameLength);
  newName[bankNameLength] = '\0';
  for (int i = bankNameLength - 1; i >= 0 && newName[i] == ' '; i--) newName[i] = '\0';
  char text[sizeof lastChange.text], line[lineCapacity];
  snprintf(text, sizeof text, "%s renamed %s.", pick.from, newName[0] ? newName : "(no name)");
  bool written = commitEdit(edit, bankPage.path, bankPage.path, text, line);
  char trace[lineCapacity + 32];
  snprintf(trace, sizeof trace, "bank edit %s: %s", written ? "done" : "failed", line);
  traceAction(trace);
  backToSource(slot, line, written ? statusProgress : statusTrouble);
}

// U: the files of the last change written back as they were (or, after U, as the
// change left them); the page then shows its file as it now is.
void undoLastChange() {
  if (bankPage.unsavedTones) {
    drawBankStatus("The captured tones are in no file yet: N saves them first.", statusTrouble);
    return;
  }
  char line[lineCapacity];
  if (!lastChange.fileCount) {
    traceAction("bank undo nothing");
    drawBankStatus("Nothing to undo: no bank file changed since the page opened.", statusHint);
    return;
  }
  bool back = !lastUndone;
  BankWriteResult r = writeBankChange(lastChange, back);
  if (r.outcome != bankWritten) {
    describeFailure(back ? "UNDO" : "REDO", lastChange, r, line);
    traceAction(line);
    drawBankStatus(line, statusTrouble);
    return;
  }
  lastUndone = back;
  snprintf(line, sizeof line, back ? "Undone: %s   U: redo" : "%s   U: undo", lastChange.text);
  char trace[lineCapacity + 16];
  snprintf(trace, sizeof trace, "bank %s: %s", back ? "undo" : "redo", lastChange.text);
  traceAction(trace);
  readToneBank(bankPage.path, bankPage.bank);
  for (int s = 0; s < bankToneCount; s++) drawBankCell(s, panelRaised);
  drawBankStatus(line, statusProgress);
}

}  // namespace

void bankEditPageOpened() {
  lastChange.fileCount = 0;
  lastUndone = false;
}

bool bankEditKey(int key) {
  if (isLetter(key, 'P'))
    takeAndPut(bankEditCopy);
  else if (isLetter(key, 'M'))
    takeAndPut(bankEditMove);
  else if (isLetter(key, 'X'))
    takeAndPut(bankEditSwap);
  else if (isLetter(key, 'R'))
    renameSlot();
  else if (isLetter(key, 'U'))
    undoLastChange();
  else
    return false;
  return true;
}

void bankEditBeforeWrite(const char* path) {
  BankFileBytes& f = writeChange.files[0];
  snprintf(f.path, sizeof f.path, "%s", path);
  writeChange.fileCount = readBankBytes(path, f.before) ? 1 : 0;
}

void bankEditWritten(const char* text) {
  BankFileBytes& f = writeChange.files[0];
  if (!writeChange.fileCount || !readBankBytes(f.path, f.after)) return;
  snprintf(writeChange.text, sizeof writeChange.text, "%s", text);
  lastChange = writeChange;
  lastUndone = false;
}
