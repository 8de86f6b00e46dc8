// Receiving a dump: everything is kept in memory, in a chain of blocks, until the
// dump is over, so that nothing slows the reading of the interface; then it is
// written to the file in one go.
#include "dumputil/dump_memory.h"
#include "dumputil/midi_drivers.h"
#include "dumputil/transfers.h"
#include "dumputil/utility_settings.h"
#include "platform/machine/clock.h"
#include "platform/host/console.h"
#include "platform/host/files.h"
#include "platform/runtime/service.h"
#include "platform/host/replacing_file.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t blockSize = 32000;

// The new file's content is written beside it under a temporary name and takes
// its name only when the whole of it is on disk; a program ended by a signal
// meanwhile removes it, so that no half dump is taken for a whole one (or sent by
// the next run).
ReplacingFile* unfinishedFile = nullptr;
bool removalRegistered = false;

void removeUnfinishedFile() {
  replacingFileDiscard(unfinishedFile);
  unfinishedFile = nullptr;
}

void markUnfinished(ReplacingFile* file) {
  if (!removalRegistered) {
    removalRegistered = true;
    atexit(removeUnfinishedFile);
  }
  unfinishedFile = file;
}

struct ReceiveLink {
  uint8_t* data;
  uint16_t capacity;
  uint16_t fill;
  ReceiveLink* next;
};

ReceiveLink* newLink() {
  size_t got;
  ReceiveLink* link = static_cast<ReceiveLink*>(dumpAllocate(sizeof(ReceiveLink), false, got));
  if (link) *link = ReceiveLink{nullptr, 0, 0, nullptr};
  return link;
}

void freeLink(ReceiveLink* link) {
  dumpFree(link->data, link->capacity);
  dumpFree(link, sizeof(ReceiveLink));
}

// Adds a link with a block to the chain; false when memory ran out.
bool growChain(ReceiveLink*& current) {
  ReceiveLink* link = newLink();
  if (!link) return false;
  size_t got;
  link->data = static_cast<uint8_t*>(dumpAllocate(blockSize, true, got));
  if (!link->data) {
    freeLink(link);
    return false;
  }
  link->capacity = uint16_t(got);
  current->next = link;
  current = link;
  return true;
}

// The first byte that counts; -1 when a key came first.
int waitForFirstByte() {
  for (;;) {
    int b = readMidiByte();
    if (b >= 0 && (b == 0xF0 || !utilitySettings.sysexOnly)) return b;
    if (consoleKeyWaiting()) return -1;
    if (b < 0) consoleIdle();
  }
}

// After the interface ran dry: the next byte within Timeout, or -1 when the time
// ran out or a key is waiting. Timeout counts milliseconds (whole ticks of the
// 18.2 Hz clock would end it up to a tick early) and is checked after each read,
// which may take a while (a polled Sound Blaster polls 30 ms for nothing): the
// dump ends one read past the deadline at most, never before Timeout has passed.
int nextByteWithinTimeout() {
  uint64_t deadline = monotonicMillis() + uint64_t(utilitySettings.timeout > 0 ? utilitySettings.timeout : 0);
  int b;
  for (;;) {
    b = readMidiByte();
    if (b >= 0 || monotonicMillis() > deadline || consoleKeyWaiting()) break;
    consoleIdle();
  }
  if (b < 0 || consoleKeyWaiting()) return -1;
  return b;
}

// False when a write failed; every link is freed either way.
bool writeChain(ReceiveLink* head, ReplacingFile* file) {
  ReceiveLink* link = head->next;
  freeLink(head);
  bool ok = true;
  while (link) {
    if (ok) ok = replacingFileWrite(file, link->data, link->fill);
    ReceiveLink* next = link->next;
    freeLink(link);
    link = next;
  }
  return ok;
}

void freeChain(ReceiveLink* head) {
  while (head) {
    ReceiveLink* next = head->next;
    freeLink(head);
    head = next;
  }
}

}  // namespace

bool receiveDump(const char* path) {
  ReceiveLink* head = newLink();
  if (!head) {
    fprintf(stderr, "Out of memory!");
    return true;
  }
  removeStaleTemporaryFiles(path);
  ReplacingFile* file = replacingFileOpen(path);
  if (!file) {
    fprintf(stderr, "Error! Couldn't open file %s!\n%s\n", path, lastFileError());
    freeChain(head);
    return false;
  }
  markUnfinished(file);
  printf("Start dump of sysex data, or press any key to quit\n");
  fflush(stdout);   // whoever reads our output knows that we are listening
  int b = waitForFirstByte();
  if (consoleKeyWaiting()) b = -1;
  if (b >= 0) {
    printf("Receiving");
    fflush(stdout);
  }
  while (consoleKeyWaiting()) consoleReadKey();

  long total = 0;
  bool inSysex = false;
  ReceiveLink* current = head;
  while (b >= 0) {
    if (current->fill == current->capacity) {
      total += current->fill;
      if (!growChain(current)) {
        // What came so far is kept: the dump ends here.
        fprintf(stderr, "Out of memory after %ld bytes!\n", total);
        total -= current->fill;
        break;
      }
    }
    if (b == 0xF0) inSysex = true;
    if (inSysex || !utilitySettings.sysexOnly) current->data[current->fill++] = uint8_t(b);
    if (b == 0xF7) {
      consolePrint(".");
      inSysex = false;
    }
    b = readMidiByte();
    if (b < 0) b = nextByteWithinTimeout();
  }
  total += current->fill;
  unfinishedFile = nullptr;
  printf("\nReceived bytes: %6ld  \n", total);
  fflush(stdout);   // shows when the dump ends, also on a pipe (not at the program's exit)
  if (total == 0) {
    printf("No data to put in file!\n");
    replacingFileDiscard(file);
    freeChain(head);
    return true;
  }
  if (inSysex && utilitySettings.sysexOnly)
    printf("Sysex message not properly terminated! Data is probably corrupted.\n");
  bool written = writeChain(head, file);
  if (!replacingFileCommit(file) || !written) {
    fflush(stdout);
    fprintf(stderr, "Error! Data could not be saved in file %s: %s\n", path, lastFileError());
    return false;
  }
  printf("Data saved in file %s\n", path);
  return true;
}
