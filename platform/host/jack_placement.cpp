#include "platform/host/private/jack_placement.h"

namespace {

// The moment of a frame of the period, rounded up to the microsecond.
uint64_t frameMoment(const JackPeriodTimes& period, uint32_t frame) {
  uint64_t span = period.nextMicros - period.startMicros;
  return period.startMicros + (frame * span + period.frames - 1) / period.frames;
}

}  // namespace

JackEventPlace placeJackEvent(const JackPeriodTimes& period, uint64_t wantedAtMicros, uint32_t earliestFrame) {
  JackEventPlace place;
  place.frame = earliestFrame;
  // Times that say nothing (no span): every event at once.
  if (period.frames == 0 || period.nextMicros <= period.startMicros) {
    place.atMicros = period.startMicros;
    return place;
  }
  if (wantedAtMicros > period.startMicros) {
    if (wantedAtMicros >= period.nextMicros) {
      place.inThisPeriod = false;
      return place;
    }
    // The first frame whose moment is not before the one asked.
    uint64_t span = period.nextMicros - period.startMicros;
    uint64_t frame = ((wantedAtMicros - period.startMicros) * period.frames + span - 1) / span;
    if (frame >= period.frames) {
      place.inThisPeriod = false;
      return place;
    }
    if (frame > place.frame) place.frame = static_cast<uint32_t>(frame);
  }
  place.atMicros = frameMoment(period, place.frame);
  return place;
}
