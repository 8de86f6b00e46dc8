// The connection check's findings from the received bytes, and their report lines.
#include "editor/frame/connection_findings.h"

#include <cstdio>
#include <cstring>

// The array is the complete message, F0h and F7h included: 1 + 1 + 7 letters + 1 = 10 bytes, which
// loopTestLength must match.
const uint8_t loopTestMessage[loopTestLength] = {0xF0, 0x7D, 'T', 'I', 'M', 'B', 'R', 'I', 'X', 0xF7};

void findingsReset(ConnectionFindings& f) { f = ConnectionFindings{false, 0, false, false, false, false}; }

// The reader keeps the unfinished message between calls, so the same one must be passed for the
// whole wait. Findings add up: a garbled message or a loop noticed early stays noted when a tone
// follows.
bool findingsFeed(ConnectionFindings& f, IncomingReader& reader, uint8_t byte) {
  // Set before the reader judges the byte, so that the report can tell silence from data that held
  // nothing useful.
  f.anything = true;
  IncomingMessage m;
  if (!incomingReaderFeed(reader, byte, m)) return false;
  switch (m.kind) {
    case incomingWholeTone:
      f.wholeTone = true;
      // The channel byte counts from 0 and the editor from 1: byte 0 becomes channel 1, byte 15
      // channel 16.
      f.toneChannel = uint8_t(m.channel + 1);
      return true;
    case incomingProgramChange:
      f.programChange = true;
      break;
    case incomingBroken:
      f.garbled = true;
      break;
    case incomingOtherSysex:
      // The length is compared first, so memcmp sees only messages of exactly the test's size.
      if (m.length == loopTestLength && memcmp(m.bytes, loopTestMessage, loopTestLength) == 0) f.loopBack = true;
      break;
    default:
      break;
  }
  return false;
}

void findingsWaitEnded(ConnectionFindings& f, const IncomingReader& reader) {
  if (reader.length > 0) f.garbled = true;
}

bool channelDiffers(const ConnectionFindings& f, int editorChannel) {
  // toneChannel is 0 until a tone arrives and would differ from every editor channel; wholeTone
  // guards against that.
  return f.wholeTone && f.toneChannel != editorChannel;
}

int connectionReport(const ConnectionFindings& f, int editorChannel,
                     char lines[connectionReportLines][connectionLineLength]) {
  int n = 0;
  // Writes the next line and advances n, cutting text to 63 characters. It does not check n, so a
  // new finding must keep the total within connectionReportLines.
  auto line = [&](const char* text) { snprintf(lines[n++], connectionLineLength, "%s", text); };
  if (f.wholeTone) {
    line("Tone received: cable, interface, SYSTEM EXCLUSIVE on");
    if (f.toneChannel == editorChannel)
      snprintf(lines[n++], connectionLineLength, "JX-8P on channel %d, the editor's channel", f.toneChannel);
    else
      snprintf(lines[n++], connectionLineLength, "JX-8P on channel %d, the editor on %d", f.toneChannel,
               editorChannel);
  } else if (f.programChange) {
    line("Program change only: JX-8P SYSTEM EXCLUSIVE is off");
  }
  if (f.garbled) line("A message cut short or garbled: cable or interface");
  if (f.loopBack) line("The editor's test bytes came back: a MIDI THRU loop");
  // The checklist appears only when no other line was written, so the longest reports have four
  // lines: tone (2), garbled and loop, or this heading with its three hints.
  if (!f.anything || (!f.wholeTone && !f.programChange && !f.garbled && !f.loopBack)) {
    line(f.anything ? "No tone or program change arrived. Check:" : "Nothing arrived. Check:");
    line("- JX-8P MIDI OUT to the interface's MIDI IN");
    line("- the host port above is the JX-8P's interface");
    line("- a tone button pressed on the JX-8P within 15 s");
  }
  return n;
}
