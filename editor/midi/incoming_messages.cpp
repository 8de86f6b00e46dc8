// Joining received bytes into messages and telling the synthesizer's kinds apart.
#include "editor/midi/incoming_messages.h"

#include <cstring>

#include "jx8p/messages.h"

namespace {

using jx8p::firstRealTime;
using jx8p::sysexEnd;
using jx8p::sysexStart;

// Data bytes a channel or system common status takes.
int dataBytesOf(uint8_t status) {
  if (status < 0xF0) {
    uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
  }
  if (status == 0xF1 || status == 0xF3) return 1;
  if (status == 0xF2) return 2;
  return 0;   // F4, F5, F6
}

// A finished system-exclusive message, F0 to F7.
void classifySysex(const uint8_t* b, int length, bool tooLong, IncomingMessage& m) {
  m.length = tooLong ? 0 : length;
  if (!tooLong) memcpy(m.bytes, b, size_t(length));
  m.channel = length > 3 ? b[3] : 0;
  m.kind = incomingOtherSysex;
  if (tooLong) return;
  // A tone message's header with a length that does not fit its kind is broken.
  jx8p::MessageKind kind = jx8p::recogniseMessage(b, size_t(length));
  if (jx8p::hasHeader(b, size_t(length), jx8p::operationAllParameters, jx8p::levelTone))
    m.kind = kind == jx8p::messageWholeTone ? incomingWholeTone : incomingBroken;
  else if (jx8p::hasHeader(b, size_t(length), jx8p::operationParameterPairs, jx8p::levelTone))
    m.kind = kind == jx8p::messageToneParameters ? incomingToneParameters : incomingBroken;
}

void broken(IncomingMessage& m) {
  m.kind = incomingBroken;
  m.length = 0;
  m.channel = 0;
}

// Begins the message of status byte (not real time, not F7).
void begin(IncomingReader& r, uint8_t status) {
  r.length = 0;
  if (status == sysexStart) {
    r.inSysex = true;
    r.sysexTooLong = false;
    r.buffer[r.length++] = status;
    r.runningStatus = 0;
    return;
  }
  r.inSysex = false;
  r.buffer[r.length++] = status;
  r.dataWanted = dataBytesOf(status);
  r.runningStatus = status < 0xF0 ? status : 0;
}

bool finishChannel(IncomingReader& r, IncomingMessage& m) {
  uint8_t status = r.buffer[0];
  m.length = 0;
  m.channel = status & 0x0F;
  m.program = r.length > 1 ? r.buffer[1] : 0;
  m.controller = m.program;
  m.value = r.length > 2 ? r.buffer[2] : 0;
  switch (status & 0xF0) {
    case 0xB0: m.kind = incomingControlChange; break;
    case 0xC0: m.kind = incomingProgramChange; break;
    default: m.kind = incomingOtherChannel; break;
  }
  r.length = 0;
  return true;
}

}  // namespace

void incomingReaderReset(IncomingReader& reader) {
  reader.length = 0;
  reader.inSysex = false;
  reader.sysexTooLong = false;
  reader.runningStatus = 0;
  reader.dataWanted = 0;
}

bool incomingReaderFeed(IncomingReader& r, uint8_t byte, IncomingMessage& m) {
  if (byte >= firstRealTime) return false;
  if (r.inSysex) {
    if (byte == sysexEnd) {
      if (r.length < incomingSysexLimit) r.buffer[r.length++] = byte;
      else r.sysexTooLong = true;
      classifySysex(r.buffer, r.length, r.sysexTooLong, m);
      r.inSysex = false;
      r.length = 0;
      return true;
    }
    if (byte & 0x80) {   // another status before F7: the message was cut short
      begin(r, byte);
      broken(m);
      if (r.dataWanted == 0 && !r.inSysex) r.length = 0;   // F6 and the like need nothing
      return true;
    }
    if (r.length < incomingSysexLimit - 1) r.buffer[r.length++] = byte;
    else r.sysexTooLong = true;
    return false;
  }
  if (byte == sysexEnd) {   // an end without a start
    r.length = 0;
    broken(m);
    return true;
  }
  if (byte & 0x80) {
    bool cut = r.length > 0;   // a channel message still short of data
    begin(r, byte);
    if (cut) {
      broken(m);
      return true;
    }
    if (!r.inSysex && r.dataWanted == 0) {
      finishChannel(r, m);
      return true;
    }
    return false;
  }
  // A data byte.
  if (r.length == 0) {
    if (r.runningStatus == 0) {
      broken(m);
      return true;
    }
    r.buffer[r.length++] = r.runningStatus;
    r.dataWanted = dataBytesOf(r.runningStatus);
  }
  r.buffer[r.length++] = byte;
  if (r.length - 1 < r.dataWanted) return false;
  return finishChannel(r, m);
}
