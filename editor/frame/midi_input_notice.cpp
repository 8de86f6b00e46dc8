/*
 * Chooses the notice to show, a THRU loop before lost bytes, and keeps the loss count between
 * calls in the caller's notice.
 */
#include "editor/frame/midi_input_notice.h"

#include <cstdio>

namespace {

// 0 stands for never; a moment 9999 ms old is still recent, one 10000 ms old is not.
bool recent(uint64_t at, uint64_t now) { return at != 0 && now - at < midiNoticeShownMillis; }

}  // namespace

bool midiInputNoticeText(MidiInputNotice& notice, const MidiInputSeen& seen, uint64_t now,
                         char text[linkStateTextLength]) {
  if (seen.bytesLost > notice.lostCounted) {
    notice.lostCounted = seen.bytesLost;
    notice.lostGrewAt = now;
  }
  if (recent(seen.echoHeardAt, now)) {
    snprintf(text, linkStateTextLength, "MIDI THRU loop: the editor hears itself");
    return true;
  }
  if (recent(notice.lostGrewAt, now)) {
    snprintf(text, linkStateTextLength, "MIDI input too fast: %llu bytes lost", (unsigned long long)notice.lostCounted);
    return true;
  }
  return false;
}
