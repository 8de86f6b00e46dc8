// Where in a JACK period an outgoing MIDI event goes. Every event of a period is
// written at a frame of it; a peer (a synthesizer, an interface) takes the frame as
// the event's moment. A message sent at once goes at the first frame still free; a
// spaced message (one whose moment of hand-over was chosen, as after a pause) goes
// at the frame of its hand-over plus a constant delay, so that spaced messages reach
// the port as far apart as they were handed over, whatever the period's length.
#pragma once
#include <cstdint>

// One period as its process thread sees it, on the program's clock (microseconds):
// the moment of its first frame and that of the next period's first frame.
struct JackPeriodTimes {
  uint64_t startMicros = 0;
  uint64_t nextMicros = 0;
  uint32_t frames = 0;
};

struct JackEventPlace {
  bool inThisPeriod = true;   // false: its moment is at or beyond the next period; it waits for it
  uint32_t frame = 0;
  uint64_t atMicros = 0;      // the frame's moment, never before the one asked
};

// wantedAtMicros: the moment asked (hand-over plus the delay); 0: at once.
// earliestFrame: the frame of the event written last in this period (0: none yet),
// before which no event may go. A moment already past goes at earliestFrame.
JackEventPlace placeJackEvent(const JackPeriodTimes& period, uint64_t wantedAtMicros, uint32_t earliestFrame);
