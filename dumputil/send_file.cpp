// Sending a file: its bytes unchanged and in order, paced by an empty count before
// every byte (Delay1) and a pause after every F7h (Delay2). Esc stops the sending
// between two messages.
#include "dumputil/dump_memory.h"
#include "dumputil/midi_drivers.h"
#include "dumputil/transfers.h"
#include "dumputil/utility_settings.h"
#include "platform/runtime/service.h"
#include "platform/host/console.h"
#include "platform/host/files.h"
#include <cstdint>
#include <cstdio>

namespace {

constexpr long bufferLimit = 64000;
constexpr int escKey = 27;

void pacingCount() {
  // The volatile counter keeps the compiler from removing the empty loop; a delay1 of zero or less
  // skips it.
  for (volatile int16_t i = 0; i < utilitySettings.delay1; i = int16_t(i + 1)) {
  }
}

}  // namespace

void sendFile(const char* path) {
  HostFile* file = fileOpenRead(path);
  // A failed open and a size that cannot be had both end up negative, so one check covers them; in
  // the second case the file is still open and must be closed.
  long length = file ? fileSize(path) : -1;
  if (length < 0) {
    fprintf(stderr, "Error! Couldn't read file %s!\n", path);
    if (file) fileClose(file);
    return;
  }
  size_t size;
  size_t wanted = size_t(length >= bufferLimit ? bufferLimit : length);
  // An empty file still asks for one byte, so that a null buffer can only mean that memory ran
  // out. When less than wanted is left, size comes back smaller and the file goes through in more
  // rounds.
  uint8_t* buffer = static_cast<uint8_t*>(dumpAllocate(wanted > 0 ? wanted : 1, true, size));
  if (!buffer) {
    fprintf(stderr, "Out of memory!");
    fileClose(file);
    return;
  }
  printf("Sending %ld bytes from file %s\n", length, path);
  fflush(stdout);

  long sent = 0, readSoFar = 0;
  bool aborted = false;
  while (readSoFar < length && !aborted) {
    consolePrint("Bytes sent: %6ld  \r", sent);
    long got = fileRead(file, buffer, long(size));
    if (got <= 0) {
      if (got < 0) fprintf(stderr, "Error! Couldn't read file %s!\n", path);
      break;
    }
    readSoFar += got;
    for (long i = 0; i < got; i++) {
      pacingCount();
      selectedDriver.writeByte(buffer[i]);
      sent++;
      if (buffer[i] != 0xF7) continue;
      waitMillis(utilitySettings.delay2);
      consolePrint("Bytes sent: %6ld  \r", sent);
      echoInput();
      // Keys are looked at only after an F7h; one other than Esc is consumed and the sending goes
      // on.
      if (consoleKeyWaiting() && consoleReadKey() == escKey) {
        aborted = true;
        break;
      }
    }
  }
  consolePrint("Bytes sent: %6ld %s\r\n", sent, aborted ? "**Aborted!**" : "");
  dumpFree(buffer, size);
  fileClose(file);
}
