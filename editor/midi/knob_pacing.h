// How fast the synthesizer gets what the knobs change. A knob sends a control
// change for every step it turns, hundreds a second, and each would be a
// parameter message of 10 bytes, 3.2 ms on the MIDI line: a fast sweep would fill
// the line for seconds and the JX-8P would lag behind the hand. So each parameter
// goes out at most once a knobParameterMillis, always with the value it has when it
// goes (the last one the knob set, so a sweep ends exactly where the knob stopped),
// and the knobs' messages together at most once a knobLineGapMillis: knobs turned
// together take turns, one parameter after another, and a key or a drag of the
// user's own still finds the line free for its message. Pure: the moments are
// given (monotonicMillis).
#pragma once
#include <cstdint>

#include "editor/tone/tone_record.h"

// 50 messages a second a parameter: a sweep of the whole range in 200 ms reaches
// the synthesizer in about eleven steps, each heard.
constexpr uint64_t knobParameterMillis = 20;
// One parameter message is 3.2 ms on the line; with 5 ms between them the knobs
// take at most 64 % of it.
constexpr uint64_t knobLineGapMillis = 5;
constexpr uint64_t noKnobMoment = UINT64_MAX;

struct KnobPacer {
  bool pending[toneRecordSize];        // the slot changed since its message went
  bool sentOnce[toneRecordSize];
  uint64_t sentAt[toneRecordSize];     // the moment its last message went
  bool lineUsed;
  uint64_t lineUsedAt;                 // the moment the knobs' last message went
  int turn;                            // where the next look for a pending slot begins
};

void knobPacerReset(KnobPacer& pacer);
// The slot's value changed: its message is due.
void knobPacerMark(KnobPacer& pacer, int slot);
// The slot whose message may go now, the next in turn after the last one that
// went; it counts as sent at now. False when none may go yet.
bool knobPacerTake(KnobPacer& pacer, uint64_t now, int& slot);
// The moment the next message may go; noKnobMoment when none is due.
uint64_t knobPacerNextMoment(const KnobPacer& pacer);
bool knobPacerAnyPending(const KnobPacer& pacer);
// A pending slot regardless of the pace, taken as sent at now (before the screen
// closes, so that no change is left behind). False when none is pending.
bool knobPacerTakeAny(KnobPacer& pacer, uint64_t now, int& slot);
