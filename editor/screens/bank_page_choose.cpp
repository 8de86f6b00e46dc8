// Choosing a bank of the tone folder on the bank page: the bank files listed in the
// page's cells, in the banks' cyan, picked by the blinking frame or a click.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/screens/bank_page_edit_parts.h"
#include "editor/screens/bank_page_parts.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/colours.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/host/files.h"

namespace {

constexpr int blinkStepMillis = 150;
constexpr int cellsPerPage = bankToneCount;
constexpr int leftButton = 1;
constexpr int shownNameLength = 15;

// Builds its loop afresh for each wait, so the frame blinks at the cell the cursor has reached by
// then.
InputEvent waitForChoice() {
  const BlinkLoop loop = {blinkStepMillis, drawBankCursorFrame, bankPage.cursor, stepEndsOnNewPress, nullptr, nullptr,
                          true};
  return blinkUntilEvent(loop, bankPage.blink);
}

// Cells past the last bank are drawn with an empty name, which clears what a fuller page left
// there.
void drawChoicePage(const std::vector<BankFileChoice>& banks, int page) {
  for (int c = 0; c < cellsPerPage; c++) {
    size_t n = size_t(page * cellsPerPage + c);
    drawBankChoiceCell(c, n < banks.size() ? banks[n].name : "");
  }
}

}  // namespace

// Compares the paths as hostPath gives them, so two spellings it maps to one file count as the
// same bank.
bool sameBankFile(const char* a, const char* b) { return hostPath(a) == hostPath(b); }

// The list is emptied first, so a folder that cannot be listed gives no banks rather than the
// previous ones.
void listBankFiles(std::vector<BankFileChoice>& banks) {
  banks.clear();
  char folder[256], pattern[300];
  splitSysexSearch(folder, sizeof folder, pattern, sizeof pattern);
  static std::vector<DirectoryEntry> found;
  if (!listDirectory(folder, pattern, found)) return;
  static BankBytes bytes;
  for (const DirectoryEntry& f : found) {
    BankFileChoice choice;
    int written = snprintf(choice.path, sizeof choice.path, "%s%s", folder, f.name.c_str());
    // A path cut short could name another file, and the size is checked before the file is read.
    if (written < 0 || written >= int(sizeof choice.path) || long(f.size) > bankFileLimit) continue;
    if (!readBankBytes(choice.path, bytes) || !isToneBank(bytes.data(), bytes.size())) continue;
    // The shown name stops at the first dot or after 15 characters: STRINGS.OLD.SYX shows as
    // STRINGS, while the path stays whole.
    int n = 0;
    while (f.name[size_t(n)] && f.name[size_t(n)] != '.' && n < shownNameLength) n++;
    snprintf(choice.name, sizeof choice.name, "%.*s", n, f.name.c_str());
    banks.push_back(choice);
  }
  std::sort(banks.begin(), banks.end(), [](const BankFileChoice& x, const BankFileChoice& y) {
    return strcmp(x.path, y.path) < 0;
  });
}

// False leaves path untouched: no bank was found, or the user went back. The choice stays drawn,
// so the caller redraws its page. A current file that is not listed starts the frame on the first
// bank.
bool chooseBankFile(const char* current, const char* question, char* path, int capacity) {
  static std::vector<BankFileChoice> banks;
  listBankFiles(banks);
  if (banks.empty()) return false;
  int kept = bankPage.cursor;
  int index = 0;
  for (size_t n = 0; n < banks.size(); n++)
    if (sameBankFile(banks[n].path, current)) index = int(n);
  // Rounds up: with 32 cells, 33 banks make (33 + 31) / 32 = 2 pages, and index 32 is page 1, cell
  // 0.
  int pageCount = int((banks.size() + cellsPerPage - 1) / cellsPerPage);
  int page = index / cellsPerPage;
  bankPage.cursor = index % cellsPerPage;
  traceActionNumber("bank choose", int(banks.size()));
  mouseHide();
  const char* legend[] = {"", "Enter", " / click : this bank   ", "PgDn", " / ", "PgUp", " : more   ", "Esc", " : back"};
  drawChoiceLegend(legend, "pkpkpkpkp");
  drawChoicePage(banks, page);
  drawBankStatus(question, colourWhite);
  mouseShow();
  int chosen = -1;
  for (;;) {
    InputEvent e = waitForChoice();
    // Erased before the cursor can move, or the old cell would keep its frame.
    drawBankCursorFrame(bankPage.cursor, bankFrameErase);
    mouseHide();
    int cell = -1;
    bool back = e.key == keyEsc;
    if (e.key == keyEnter) {
      cell = bankPage.cursor;
    } else if (e.key == keyTab) {
      bankPage.cursor = (bankPage.cursor + 1) % cellsPerPage;
    } else if (e.buttons == leftButton) {
      int hit = hitBankCell(e.x, e.y);
      if (hit < cellsPerPage) bankPage.cursor = cell = hit;
      // The OK button goes back, as Esc does; it does not take the framed bank.
      back = hit == bankHitOk;
    }
    int code = translateKey(e.key);
    moveBankCursor(code);
    int turn = code == keyCodePageDown ? 1 : code == keyCodePageUp ? -1 : 0;
    // Turning past either end does nothing.
    if (turn && page + turn >= 0 && page + turn < pageCount) {
      page += turn;
      drawChoicePage(banks, page);
    }
    waitButtonsUp();
    bankPage.blink.lastButtons = 0;
    mouseShow();
    if (back) break;
    // An empty cell chooses nothing: of 33 banks, cell 5 on page 1 is index 37, so the loop goes
    // on.
    if (cell >= 0 && size_t(page * cellsPerPage + cell) < banks.size()) {
      chosen = page * cellsPerPage + cell;
      break;
    }
  }
  // The page's own cursor was borrowed for the list, so both outcomes restore it.
  bankPage.cursor = kept;
  if (chosen < 0) {
    traceAction("bank choose back");
    return false;
  }
  snprintf(path, size_t(capacity), "%s", banks[size_t(chosen)].path);
  traceActionNumber("bank chosen", chosen);
  return true;
}
