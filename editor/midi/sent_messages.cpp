// Fingerprints of the editor's sent system-exclusive messages, in sending order.
#include "editor/midi/sent_messages.h"

namespace {

// Picks system-exclusive messages out of the outgoing byte stream and remembers each as a hash, a
// length and a time in a ring. sentMessagesNoteByte grows the hash byte by byte and stores it at
// the end byte; sentMessageCameBack hashes a received message and looks for an equal one not yet
// claimed. Both sides must cover the same bytes, start and end byte included.
constexpr uint8_t sysexStartByte = 0xF0;
constexpr uint8_t sysexEndByte = 0xF7;
constexpr uint8_t firstRealTimeByte = 0xF8;
constexpr uint64_t fingerprintStart = 14695981039346656037ull;   // FNV-1a, 64 bits
constexpr uint64_t fingerprintPrime = 1099511628211ull;
constexpr uint64_t lineMicrosPerByte = 320;   // 10 bits at 31 250 baud
constexpr uint64_t hostLatencyMillis = 1000;

struct SentMessage {
  uint64_t fingerprint;
  uint64_t sentAt;
  int length;
  bool cameBack;
};

struct SentMemory {
  SentMessage messages[sentMessagesKept];
  int newest;   // index of the newest message
  int count;
  bool inSysex;
  uint64_t fingerprint;   // of the message being sent
  int length;
};

SentMemory memory;

uint64_t fingerprintAdd(uint64_t fingerprint, uint8_t byte) { return (fingerprint ^ byte) * fingerprintPrime; }

uint64_t fingerprintOf(const uint8_t* bytes, int length) {
  uint64_t f = fingerprintStart;
  for (int i = 0; i < length; i++) f = fingerprintAdd(f, bytes[i]);
  return f;
}

// Once the ring is full, the place after newest holds the oldest message, which is the one
// overwritten.
void keep(uint64_t fingerprint, int length, uint64_t at) {
  memory.newest = (memory.newest + 1) % sentMessagesKept;
  memory.messages[memory.newest] = {fingerprint, at, length, false};
  if (memory.count < sentMessagesKept) memory.count++;
}

}  // namespace

void sentMessagesReset() { memory = SentMemory{}; }

void sentMessagesNoteByte(uint8_t byte, uint64_t nowMillis) {
  if (byte >= firstRealTimeByte) return;
  if (byte == sysexStartByte) {
    memory.inSysex = true;
    memory.fingerprint = fingerprintAdd(fingerprintStart, byte);
    memory.length = 1;
    return;
  }
  if (!memory.inSysex) return;
  if ((byte & 0x80) && byte != sysexEndByte) {
    memory.inSysex = false;   // broken off: nothing whole went out
    return;
  }
  memory.fingerprint = fingerprintAdd(memory.fingerprint, byte);
  memory.length++;
  if (byte != sysexEndByte) return;
  memory.inSysex = false;
  keep(memory.fingerprint, memory.length, nowMillis);
}

// In whole milliseconds: 10 bytes give 2 * 10 * 320 / 1000 = 6, plus 1000, so 1006.
uint64_t echoDelayMillis(int length) { return 2 * uint64_t(length) * lineMicrosPerByte / 1000 + hostLatencyMillis; }

bool sentMessageCameBack(const uint8_t* bytes, int length, uint64_t since) {
  uint64_t fingerprint = fingerprintOf(bytes, length);
  SentMessage* earliest = nullptr;
  // Walks back from the newest, so each further match replaces the last and the oldest one is
  // left. The early stop relies on messages having been noted in time order.
  for (int n = 0, i = memory.newest; n < memory.count; n++, i = (i + sentMessagesKept - 1) % sentMessagesKept) {
    SentMessage& m = memory.messages[i];
    if (m.sentAt < since) break;
    if (!m.cameBack && m.length == length && m.fingerprint == fingerprint) earliest = &m;
  }
  if (!earliest) return false;
  // One sent message accounts for one echo: an equal message arriving later needs another entry to
  // match.
  earliest->cameBack = true;
  return true;
}
