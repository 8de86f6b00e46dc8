// Where an outgoing MIDI event goes in a JACK period: at once at the first free
// frame, or at the first frame not before the moment asked, never before an event
// written earlier in the period, and held for the next period when its moment lies
// there.
#include "platform/host/private/jack_placement.h"
#include <gtest/gtest.h>

namespace {

constexpr uint64_t start = 5000000;
const JackPeriodTimes even{start, start + 20000, 1000};           // 20 us a frame
const JackPeriodTimes common{start, start + 21333, 1024};         // 1024 frames at 48 kHz
const JackPeriodTimes timeless{start, start, 1024};               // JACK told nothing useful

struct PlaceCase {
  const char* what;
  JackPeriodTimes period;
  uint64_t wantedAt;   // 0: at once
  uint32_t earliestFrame;
  bool inThisPeriod;
  uint32_t frame;
  uint64_t atMicros;
};

const PlaceCase placeCases[] = {
    {"at once, the first event", even, 0, 0, true, 0, start},
    {"at once, behind an event at frame 300", even, 0, 300, true, 300, start + 6000},
    {"a moment before the period: at once", even, start - 7000, 0, true, 0, start},
    {"a moment on a frame", even, start + 200, 0, true, 10, start + 200},
    {"a moment between frames: the frame after it", even, start + 201, 0, true, 11, start + 220},
    {"a moment before an earlier event: after it", even, start + 200, 40, true, 40, start + 800},
    {"a moment within the last frame's time: next period", even, start + 19999, 0, false, 0, 0},
    {"a moment at the next period", even, start + 20000, 0, false, 0, 0},
    {"the last frame", even, start + 19980, 0, true, 999, start + 19980},
    {"1024 frames: never before the moment", common, start + 10000, 0, true, 481, start + 10021},
    {"1024 frames: the last frame", common, start + 21310, 0, true, 1023, start + 21313},
    {"1024 frames: beyond the last frame", common, start + 21320, 0, false, 0, 0},
    {"no span: at once", timeless, start + 10000, 7, true, 7, start},
};

TEST(JackPlacement, EachEventGoesAtTheFirstFrameItMay) {
  for (const PlaceCase& c : placeCases) {
    JackEventPlace place = placeJackEvent(c.period, c.wantedAt, c.earliestFrame);
    EXPECT_EQ(c.inThisPeriod, place.inThisPeriod) << c.what;
    if (!c.inThisPeriod || !place.inThisPeriod) continue;
    EXPECT_EQ(c.frame, place.frame) << c.what;
    EXPECT_EQ(c.atMicros, place.atMicros) << c.what;
    EXPECT_LT(place.frame, c.period.frames) << c.what;
  }
}

// Spaced messages handed over a pause apart reach the port that far apart (to a
// frame), whatever the period: each at its hand-over plus one period.
TEST(JackPlacement, SpacedMessagesKeepTheirDistanceAtAnyPeriod) {
  for (uint32_t frames : {64u, 256u, 1024u}) {
    uint64_t period = uint64_t(frames) * 1000000 / 48000;
    uint64_t handed[] = {start + 3, start + 3 + 71440, start + 3 + 71440 + 53520};
    uint64_t at[3];
    size_t placed = 0;
    for (uint64_t p = start; placed < 3; p += period) {
      JackPeriodTimes times{p, p + period, frames};
      uint32_t last = 0;
      while (placed < 3 && handed[placed] < p) {   // handed over before this period ran
        JackEventPlace place = placeJackEvent(times, handed[placed] + period, last);
        if (!place.inThisPeriod) break;
        last = place.frame;
        at[placed++] = place.atMicros;
      }
    }
    for (size_t i = 1; i < 3; i++) {
      int64_t distance = int64_t(at[i] - at[i - 1]), asked = int64_t(handed[i] - handed[i - 1]);
      EXPECT_NEAR(asked, distance, 1000000.0 / 48000 + 1) << frames << " frames, message " << i;
    }
  }
}

}  // namespace
