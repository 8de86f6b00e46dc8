// What the main menu's MIDI line says about the editor's input, in place of the
// cable's state while it stands: the editor's own messages coming back (a MIDI THRU
// loop), or received bytes that could not be kept (more came than the editor could
// read). Each stands while it happens and midiNoticeShownMillis after, so that it
// can be seen; the cable's state comes back when it stops.
#pragma once
#include "editor/frame/link_state_text.h"

#include <cstdint>

constexpr uint64_t midiNoticeShownMillis = 10000;

struct MidiInputSeen {
  uint64_t echoHeardAt;     // the last own message that came back, 0: none ever
  uint64_t bytesLost;       // received bytes lost so far
};

struct MidiInputNotice {
  uint64_t lostCounted;     // bytesLost when last looked at
  uint64_t lostGrewAt;      // when it last grew
};

// True when a notice stands at now; its text is then in text. Moments are
// platformMillis; notice keeps what the loss was when last seen.
bool midiInputNoticeText(MidiInputNotice& notice, const MidiInputSeen& seen, uint64_t now,
                         char text[linkStateTextLength]);
