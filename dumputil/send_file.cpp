// Sending a file: its bytes unchanged and in order, paced by an empty count before
// every byte (Delay1) and a pause after every F7h (Delay2). Esc stops the sending
// between two messages; so does a message that did not reach the host MIDI port,
// and the report then says where the port was lost.
#include "dumputil/dump_memory.h"
#include "dumputil/midi_drivers.h"
#include "dumputil/transfers.h"
#include "dumputil/utility_settings.h"
#include "jx8p/messages.h"
#include "platform/machine/machine.h"
#include "platform/runtime/service.h"
#include "platform/host/console.h"
#include "platform/host/files.h"
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr long bufferLimit = 64000;
constexpr int escKey = 27;

void pacingCount() {
  // The volatile counter keeps the compiler from removing the empty loop; a delay1 of zero or less
  // skips it.
  for (volatile int16_t i = 0; i < utilitySettings.delay1; i = int16_t(i + 1)) {
  }
}

constexpr long toneMessageSize = jx8p::wholeToneLength;
constexpr size_t wholeFileLimit = size_t(16) << 20;   // a file looked through for its tones
constexpr int outcomeWaitMillis = 1000;              // for the last messages' outcome

// A JX-8P whole-tone message (jx8p/messages.h) by its start, level, length and end.
bool isToneMessage(const uint8_t* bytes, size_t size, size_t at) {
  if (at + toneMessageSize > size || bytes[at + toneMessageSize - 1] != jx8p::sysexEnd) return false;
  return jx8p::messageStartsAt(bytes, size, at, jx8p::operationAllParameters) && bytes[at + jx8p::levelAt] == jx8p::levelTone;
}

// Every message sent so far reached the host port, as far as the cable can tell.
bool allArrived(const MidiSendCounts& mark, const MidiSendCounts& now) {
  return !now.counted || now.delivered - mark.delivered == now.handed - mark.handed;
}

// The line for a port lost before byte `arrived` of the file had left: the tone
// that did not arrive when the file is one of tone messages, else the byte.
void reportLoss(const char* path, long arrived, long length) {
  std::vector<uint8_t> bytes;
  int tones = 0, lostTone = 0;
  if (readWholeFile(path, bytes, wholeFileLimit)) lostTone = toneLostAt(bytes.data(), bytes.size(), arrived, &tones);
  if (lostTone)
    fprintf(stderr, "Error! MIDI port lost at tone %d of %d (byte %ld of %ld): not all was sent!\n", lostTone, tones,
            arrived + 1, length);
  else
    fprintf(stderr, "Error! MIDI port lost at byte %ld of %ld: not all was sent!\n", arrived + 1, length);
}

}  // namespace

int toneLostAt(const uint8_t* bytes, size_t size, long arrived, int* tones) {
  std::vector<size_t> starts;
  for (size_t at = 0; at < size; at++)
    if (isToneMessage(bytes, size, at)) starts.push_back(at);
  *tones = int(starts.size());
  for (size_t t = 0; t < starts.size(); t++) {
    const size_t end = t + 1 < starts.size() ? starts[t + 1] : size;
    if (long(end) > arrived) return int(t) + 1;
  }
  return 0;
}

bool sendFile(const char* path) {
  HostFile* file = fileOpenRead(path);
  long length = file ? fileSize(path) : -1;
  if (length < 0) {
    fprintf(stderr, "Error! Couldn't read file %s!\n", path);
    if (file) fileClose(file);
    return true;
  }
  size_t size;
  size_t wanted = size_t(length >= bufferLimit ? bufferLimit : length);
  uint8_t* buffer = static_cast<uint8_t*>(dumpAllocate(wanted > 0 ? wanted : 1, true, size));
  if (!buffer) {
    fprintf(stderr, "Out of memory!");
    fileClose(file);
    return true;
  }
  printf("Sending %ld bytes from file %s\n", length, path);
  fflush(stdout);

  long sent = 0, readSoFar = 0;
  bool aborted = false, lost = false;
  MidiSendCounts mark = waitMidiSendOutcome(outcomeWaitMillis);
  while (readSoFar < length && !aborted && !lost) {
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
      if (machineMidiSendCounts().dropped > mark.dropped) {   // the rest would go into nothing
        lost = true;
        break;
      }
      echoInput();
      if (consoleKeyWaiting() && consoleReadKey() == escKey) {
        aborted = true;
        break;
      }
    }
  }
  MidiSendCounts outcome = waitMidiSendOutcome(outcomeWaitMillis);
  lost = !allArrived(mark, outcome);
  consolePrint("Bytes sent: %6ld %s\r\n", sent, aborted ? "**Aborted!**" : "");
  if (lost) reportLoss(path, long(outcome.deliveredBytes - mark.deliveredBytes), length);
  dumpFree(buffer, size);
  fileClose(file);
  return !lost;
}
