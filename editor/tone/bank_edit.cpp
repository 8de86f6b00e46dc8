// Copy, move, swap and rename on the bytes of bank files.
#include "editor/tone/bank_edit.h"

#include <cstring>

#include "editor/tone/tone_record.h"

namespace {

bool parse(const BankBytes& bytes, ToneBank& bank) { return parseToneBank(bytes.data(), bytes.size(), bank); }

bool isSlot(int slot) { return slot >= 0 && slot < bankToneCount; }

}  // namespace

// The bytes are parsed on each call to find where the slot stands now, so an earlier put that
// lengthened the file is taken into account.
bool putBankSlot(BankBytes& bytes, int slot, const uint8_t* values) {
  static ToneBank bank;
  if (!isSlot(slot) || !parse(bytes, bank)) return false;
  uint8_t sendable[bankValueCount];   // as the tone file and the whole-tone message carry them
  for (int i = 0; i < bankValueCount; i++) sendable[i] = sysexDataByte(values[i]);
  jx8p::putBankTone(bytes, bank, slot, sendable);
  return true;
}

BankEditOutcome applyBankEdit(const BankEdit& edit, BankBytes& from, BankBytes& to) {
  static ToneBank source, target;
  if (!parse(from, source) || (!edit.sameFile && !parse(to, target))) return bankEditNoBank;
  if (edit.sameFile) target = source;
  bool usesTarget = edit.kind != bankEditRename;
  if (!isSlot(edit.fromSlot) || (usesTarget && !isSlot(edit.toSlot))) return bankEditEmptySource;
  if (!source.tones[edit.fromSlot].filled) return bankEditEmptySource;
  if (usesTarget && edit.sameFile && edit.fromSlot == edit.toSlot) return bankEditSameSlot;

  // All the tones needed are copied out before any put, so a swap within one file does not read
  // back what it has just written.
  uint8_t taken[bankValueCount], cleared[bankValueCount], other[bankValueCount];
  memcpy(taken, source.tones[edit.fromSlot].values, bankValueCount);
  clearedToneValues(cleared);
  // A rename has no target, so slot 0 merely keeps the index valid; its values end up in other,
  // which a rename does not use.
  const BankTone& replaced = target.tones[usesTarget ? edit.toSlot : 0];
  memcpy(other, replaced.filled ? replaced.values : cleared, bankValueCount);

  // Each put reads the bytes afresh, so a second put into one file finds the
  // entry the first may have added.
  BankBytes newFrom = from;
  BankBytes newTo = edit.sameFile ? BankBytes() : to;
  // Within one file both puts must land in the same copy; with separate copies a move or swap
  // would lose one of its two changes.
  BankBytes& targetBytes = edit.sameFile ? newFrom : newTo;
  switch (edit.kind) {
    case bankEditRename:
      // The name is the first bankNameLength of the tone's values, so only those are replaced and
      // the sound values stay.
      memcpy(taken, edit.name, bankNameLength);
      putBankSlot(newFrom, edit.fromSlot, taken);
      break;
    case bankEditCopy:
      putBankSlot(targetBytes, edit.toSlot, taken);
      break;
    case bankEditMove:
      putBankSlot(targetBytes, edit.toSlot, taken);
      putBankSlot(newFrom, edit.fromSlot, cleared);
      break;
    case bankEditSwap:
      putBankSlot(targetBytes, edit.toSlot, taken);
      putBankSlot(newFrom, edit.fromSlot, other);
      break;
  }
  // The edit is built on copies and swapped in at the end, so the early returns above leave the
  // caller's bytes untouched.
  from.swap(newFrom);
  if (!edit.sameFile) to.swap(newTo);
  return bankEditDone;
}
