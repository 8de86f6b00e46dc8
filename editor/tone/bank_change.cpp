// Writing a change of bank files whole, and taking it back.
#include "editor/tone/bank_change.h"

#include <cstdio>

#include "platform/host/files.h"
#include "platform/host/replacing_file.h"

bool readBankBytes(const char* path, BankBytes& bytes) {
  // Asking for one byte past the limit lets the size test tell a file that is too long from one of
  // exactly bankFileLimit bytes.
  return readWholeFile(path, bytes, size_t(bankFileLimit) + 1) && long(bytes.size()) <= bankFileLimit;
}

BankWriteResult writeBankChange(const BankChange& change, bool back) {
  BankWriteResult result = {bankWritten, -1, -1, ""};
  static BankBytes now;
  for (int i = 0; i < change.fileCount; i++) {
    const BankFileBytes& f = change.files[i];
    const BankBytes& wanted = back ? f.before : f.after;
    bool holds = readBankBytes(f.path, now) && now == (back ? f.after : f.before);
    if (holds && replaceFile(f.path, wanted.data(), wanted.size())) continue;
    result.outcome = holds ? bankWriteFailed : bankFileChanged;
    result.file = i;
    if (holds) snprintf(result.reason, sizeof result.reason, "%s", lastFileError());
    // File i was not replaced, so putting back starts at the one before it and runs in reverse. A
    // failure here does not stop the loop, so the remaining files still get their old bytes.
    for (int j = i - 1; j >= 0; j--) {
      const BankFileBytes& written = change.files[j];
      const BankBytes& old = back ? written.after : written.before;
      if (replaceFile(written.path, old.data(), old.size())) continue;
      result.outcome = bankPutBackFailed;
      result.putBackFile = j;
      // The first error text is kept; a changed file sets none, so then the put-back's own error
      // fills it.
      if (!result.reason[0]) snprintf(result.reason, sizeof result.reason, "%s", lastFileError());
    }
    return result;
  }
  return result;
}
