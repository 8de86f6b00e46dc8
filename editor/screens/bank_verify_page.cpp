// Verifying a restore on the bank page: the capture's way of listening, each tone
// read back drawn in its cell as matching or differing, the outcome in the line
// under the cells.
#include "editor/screens/bank_verify_page.h"

#include <cstdio>

#include "editor/midi/mpu_port.h"
#include "jx8p/bank.h"
#include "editor/screens/bank_page_parts.h"
#include "editor/tone/bank_verify.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/colours.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"

namespace {

constexpr int statusTrouble = colourLightRed;
constexpr int statusProgress = colourWhite;
constexpr int readBackFrameColour = colourLightRed;   // steady on the tone that came last, as in a capture

void verifyStatus(const BankVerify& v, const char* note) {
  char status[200];
  snprintf(status, sizeof status, "VERIFY: %s  %d of %d compared.  Esc: stop",
           note[0] ? note : "press the JX-8P's tone buttons.", v.comparedCount, bankToneCount);
  drawBankStatus(status, statusProgress);
}

// The looks of an earlier verify go: every cell starts as the file holds it.
void clearReadBackLooks() {
  for (int s = 0; s < bankToneCount; s++) {
    if (bankPage.look[s] != bankCellMatches && bankPage.look[s] != bankCellDiffers) continue;
    bankPage.look[s] = bankCellPlain;
    drawBankCell(s, panelRaised);
  }
}

void showReadBack(const BankVerify& v, int slot) {
  const bool same = v.slots[slot] == slotMatches;
  drawBankCursorFrame(bankPage.cursor, bankFrameErase);
  bankPage.look[slot] = same ? bankCellMatches : bankCellDiffers;
  bankPage.cursor = slot;
  drawBankCell(slot, panelRaised);
  drawBankCursorFrame(slot, readBackFrameColour);
  traceActionNumber(same ? "bank verify matches" : "bank verify differs", slot);
  char note[80];
  snprintf(note, sizeof note, "%s %s.", jx8p::slotName(slot).text, same ? "matches" : "differs from the bank");
  verifyStatus(v, note);
}

void showOutcome(const BankVerify& v) {
  char result[200], trace[240];
  describeVerify(v, result, sizeof result);
  snprintf(trace, sizeof trace, "bank verify result: %s", result);
  traceAction(trace);
  drawBankStatus(result, restoreVerified(v) ? statusProgress : statusTrouble);
}

}  // namespace

void verifyBankRestore() {
  if (mpu.noMidi) {
    drawBankStatus("NO MIDI mode: nothing can be received.", statusTrouble);
    return;
  }
  static BankVerify verify;
  startVerify(verify);
  clearReadBackLooks();
  while (inputReady()) readByte();   // what arrived before V is not read back
  discardWaitingKeys();
  traceAction("bank verify start");
  verifyStatus(verify, "");
  bool stopped = false;
  while (!stopped && verify.comparedCount < bankToneCount) {
    while (inputReady() && verify.comparedCount < bankToneCount) {
      int16_t b = readByte();
      if (b < 0) break;
      CaptureEvent e = verifyByte(verify, bankPage.bank, uint8_t(b));
      if (e == captureToneFilled || e == captureToneAgain) showReadBack(verify, verify.readBack.lastSlot);
    }
    // keyWaiting's last look, finding no key, is the idle wait: arriving input ends
    // it, and a second wait here would sleep with that input unread.
    while (keyWaiting())
      if (readKey() == keyEsc) stopped = true;
  }
  drawBankCursorFrame(bankPage.cursor, bankFrameErase);
  showOutcome(verify);
}
