// Received MIDI bytes joined into whole messages, as the synthesizer sends them:
// its whole tone, individual tone parameters (the layouts of jx8p/messages.h) and
// program changes, and the control changes of the knobs and faders of a controller.
// Real-time bytes (F8..FF) may stand anywhere and are passed over. A message that a
// status byte breaks off, data bytes that belong to no message, and a Roland tone
// message of the wrong length count as broken. Pure: no port is touched.
#pragma once
#include <cstddef>
#include <cstdint>

#include "jx8p/messages.h"

enum IncomingKind {
  incomingWholeTone,        // bytes: the whole 67-byte message
  incomingToneParameters,   // bytes: the message; pairs from byte 7 to the F7
  incomingProgramChange,    // channel, program
  incomingControlChange,    // channel, controller, value
  incomingOtherSysex,       // a complete system-exclusive message of another kind
  incomingOtherChannel,     // any other channel message, or a system common message
  incomingBroken,           // cut short, garbled, or a stray data byte
};

constexpr int wholeToneMessageLength = jx8p::wholeToneLength;
// The longest system-exclusive message kept whole; a longer one is read to its end
// and reported as another kind.
constexpr int incomingSysexLimit = 256;

struct IncomingMessage {
  IncomingKind kind;
  uint8_t channel;   // 0..15 of a channel message or a Roland message's channel byte
  uint8_t program;   // of a program change
  uint8_t controller, value;   // of a control change
  uint8_t bytes[incomingSysexLimit];
  int length;        // bytes held (system-exclusive messages)
};

struct IncomingReader {
  uint8_t buffer[incomingSysexLimit];
  int length;           // bytes of the message being read
  bool inSysex;
  bool sysexTooLong;
  uint8_t runningStatus;   // 0 when none
  int dataWanted;          // data bytes the running status takes
};

void incomingReaderReset(IncomingReader& reader);
// Feeds one byte; true when it completed a message (or showed one broken), which
// is then in message. A status byte that breaks off a message is kept as the start
// of the next one, so it yields the broken one now and its own message later.
bool incomingReaderFeed(IncomingReader& reader, uint8_t byte, IncomingMessage& message);
