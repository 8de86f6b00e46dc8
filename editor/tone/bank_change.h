// A change of bank files as it was written: each file's bytes before and after,
// so that the change is taken back whole, and brought back again, by writing the
// other side. Files are only ever replaced by complete new ones (replaceFile).
#pragma once
#include <cstdint>

#include "editor/tone/bank_edit.h"

constexpr int bankChangeFileLimit = 2;   // a change between two banks
constexpr int bankPathCapacity = 600;

struct BankFileBytes {
  char path[bankPathCapacity];
  BankBytes before, after;
};

struct BankChange {
  int fileCount;                            // 0: no change
  BankFileBytes files[bankChangeFileLimit];
  char text[160];                           // what it did, as the page tells it
};

enum BankWriteOutcome : uint8_t {
  bankWritten,         // every file holds its new side
  bankWriteFailed,     // a file could not be written; every file is as it was
  bankFileChanged,     // a file no longer held what the change expects; every file is as it was
  bankPutBackFailed    // a write failed, and a file written before it could not be put back
};

struct BankWriteResult {
  BankWriteOutcome outcome;
  int file;             // the file that failed or had changed, -1 for none
  int putBackFile;      // bankPutBackFailed: the file left with its new side
  char reason[160];     // the system's text of the first failed write, "" for none
};

// A bank file's bytes, at most bankFileLimit of them. False when it cannot be read.
bool readBankBytes(const char* path, BankBytes& bytes);

// Writes the change's after sides (back: its before sides), file by file in order.
// Each file must still hold the other side when its turn comes; when one does not,
// or cannot be written, the files written before it get their other side back.
BankWriteResult writeBankChange(const BankChange& change, bool back);
