// Changes of bank files as bytes: a slot's tone copied or moved into a slot of the
// same file or of another, two slots swapped, a slot's tone renamed. The bytes of
// a file come in and go out; every byte but the values of the slots named stays
// (reading and writing the files is bank_change's).
#pragma once
#include <cstdint>
#include <vector>

#include "editor/tone/tone_bank.h"

using BankBytes = std::vector<uint8_t>;

enum BankEditKind : uint8_t {
  bankEditCopy,     // the source slot's tone into the target slot
  bankEditMove,     // the same, then the source slot cleared
  bankEditSwap,     // each slot takes the other's tone
  bankEditRename    // the source slot's tone under a new name
};

enum BankEditOutcome : uint8_t {
  bankEditDone,
  bankEditNoBank,        // a file's bytes are no bank
  bankEditEmptySource,   // the source slot holds no tone
  bankEditSameSlot       // source and target are one slot of one file
};

struct BankEdit {
  BankEditKind kind;
  int fromSlot;
  int toSlot;                   // unused by a rename
  bool sameFile;                // the target slot is in the source's file
  char name[bankNameLength];    // a rename: the ten characters of the new name
};

// Puts the 59 values into slot of a bank file's bytes, every other byte kept: where
// the slot's tone stands, or for a slot the file lacks, a new entry at its end
// (jx8p::putBankTone). Values of 80h and more go in as sysexDataByte gives them.
// False, with the bytes as they were, when they are no bank.
bool putBankSlot(BankBytes& bytes, int slot, const uint8_t* values);

// Applies edit to the files' bytes: from holds the source file, to the target file
// (left alone when sameFile). A cleared slot holds the cleared tone (as a new
// bank's slots do); a swap with a slot the file lacks clears the source. On
// bankEditDone the two hold what the files are to become; otherwise they are as
// they came.
BankEditOutcome applyBankEdit(const BankEdit& edit, BankBytes& from, BankBytes& to);
