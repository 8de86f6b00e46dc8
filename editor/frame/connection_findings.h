// What the connection check learns from the bytes that arrive while it waits, and
// the lines it reports. Pure: the dialog (connection_check.h) feeds the bytes.
#pragma once
#include <cstdint>

#include "editor/midi/incoming_messages.h"

// The check's own test message: system exclusive under the non-commercial
// manufacturer number 7D, carrying "TIMBRIX". A JX-8P reads only Roland (41)
// system exclusive and has no channel in this message, so nothing in it changes;
// when it comes back, something loops the editor's MIDI OUT to its MIDI IN.
constexpr int loopTestLength = 10;
extern const uint8_t loopTestMessage[loopTestLength];

struct ConnectionFindings {
  bool wholeTone;        // a whole-tone message arrived
  uint8_t toneChannel;   // its channel byte + 1 (1..16)
  bool programChange;    // a program change arrived
  bool garbled;          // a message cut short or broken
  bool loopBack;         // the test message came back
  bool anything;         // any byte at all (real-time bytes too)
};

void findingsReset(ConnectionFindings& findings);
// One received byte; true when the check has all it needs (a whole tone arrived).
bool findingsFeed(ConnectionFindings& findings, IncomingReader& reader, uint8_t byte);
// A reader still inside a message when the wait ends: that message was cut short.
void findingsWaitEnded(ConnectionFindings& findings, const IncomingReader& reader);

// The report, one finding a line; editorChannel 1..16. Returns the number of lines
// written (at most connectionReportLines).
constexpr int connectionReportLines = 6;
constexpr int connectionLineLength = 64;
int connectionReport(const ConnectionFindings& findings, int editorChannel,
                     char lines[connectionReportLines][connectionLineLength]);
// Whether the report offers to take the synthesizer's channel over.
bool channelDiffers(const ConnectionFindings& findings, int editorChannel);
