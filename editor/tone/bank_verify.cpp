// Verifying a restore: the capture's reading of the stream, each tone it fills
// compared with the bank's tone of the same slot.
#include "editor/tone/bank_verify.h"

#include <cstdio>
#include <cstring>

#include "jx8p/bank.h"

namespace {

constexpr int listedSlotLimit = 8;   // slots named in the outcome; the rest are counted

// Appends the differing slots to text, the first listedSlotLimit by name.
void appendDifferingSlots(const BankVerify& v, char* text, int capacity) {
  int listed = 0;
  for (int s = 0; s < bankToneCount; s++) {
    if (v.slots[s] != slotDiffers) continue;
    size_t used = strlen(text);
    if (listed == listedSlotLimit) {
      snprintf(text + used, size_t(capacity) - used, " and %d more", v.differCount - listed);
      return;
    }
    snprintf(text + used, size_t(capacity) - used, "%s%s", listed ? " " : "", jx8p::slotName(s).text);
    listed++;
  }
}

const char* differWord(int count) { return count == 1 ? "differs" : "differ"; }

}  // namespace

void startVerify(BankVerify& verify) {
  memset(&verify, 0, sizeof verify);
  static ToneBank nothingYet;   // every slot empty: a slot is filled only by what comes back
  startCapture(verify.readBack, nothingYet);
}

bool toneMatchesSlot(const ToneBank& bank, int slot, const uint8_t* values) {
  const BankTone& t = bank.tones[slot];
  return t.filled && memcmp(t.values, values, bankValueCount) == 0;
}

CaptureEvent verifyByte(BankVerify& v, const ToneBank& bank, uint8_t byte) {
  CaptureEvent e = captureByte(v.readBack, byte);
  if (e != captureToneFilled && e != captureToneAgain) return e;
  int slot = v.readBack.lastSlot;
  if (v.slots[slot] == slotDiffers) v.differCount--;
  v.slots[slot] = toneMatchesSlot(bank, slot, v.readBack.bank.tones[slot].values) ? slotMatches : slotDiffers;
  if (v.slots[slot] == slotDiffers) v.differCount++;
  v.comparedCount = v.readBack.capturedCount;
  return e;
}

bool restoreVerified(const BankVerify& v) { return v.comparedCount == bankToneCount && v.differCount == 0; }

void describeVerify(const BankVerify& v, char* text, int capacity) {
  const size_t room = size_t(capacity);
  if (restoreVerified(v)) {
    snprintf(text, room, "Restore verified: all %d tones match.", bankToneCount);
    return;
  }
  if (v.comparedCount == 0) {
    snprintf(text, room, "Nothing read back: the restore is not verified.");
    return;
  }
  if (v.comparedCount == bankToneCount)
    snprintf(text, room, "Not verified: %d of %d tones %s: ", v.differCount, bankToneCount, differWord(v.differCount));
  else if (v.differCount == 0)
    snprintf(text, room, "Not verified: only %d of %d tones compared, none differs", v.comparedCount, bankToneCount);
  else
    snprintf(text, room, "Not verified: only %d of %d tones compared, %d %s: ", v.comparedCount, bankToneCount,
             v.differCount, differWord(v.differCount));
  appendDifferingSlots(v, text, capacity);
  size_t used = strlen(text);
  snprintf(text + used, room - used, ".");
}
