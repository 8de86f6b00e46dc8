// The knobs' messages paced per parameter and over the line, in turns.
#include "editor/midi/knob_pacing.h"

namespace {

uint64_t slotFreeAt(const KnobPacer& p, int slot) {
  // The flag is needed because a sentAt of 0 could also be a real moment.
  return p.sentOnce[slot] ? p.sentAt[slot] + knobParameterMillis : 0;
}

uint64_t lineFreeAt(const KnobPacer& p) { return p.lineUsed ? p.lineUsedAt + knobLineGapMillis : 0; }

void taken(KnobPacer& p, int slot, uint64_t now) {
  p.pending[slot] = false;
  p.sentOnce[slot] = true;
  p.sentAt[slot] = now;
  p.lineUsed = true;
  p.lineUsedAt = now;
  // The next search starts just past this slot, so one that is marked constantly cannot keep the
  // others waiting.
  p.turn = (slot + 1) % toneRecordSize;
}

}  // namespace

void knobPacerReset(KnobPacer& pacer) { pacer = KnobPacer{}; }

void knobPacerMark(KnobPacer& pacer, int slot) {
  if (slot >= 0 && slot < toneRecordSize) pacer.pending[slot] = true;
}

bool knobPacerTake(KnobPacer& p, uint64_t now, int& slot) {
  if (now < lineFreeAt(p)) return false;
  for (int n = 0; n < toneRecordSize; n++) {
    int s = (p.turn + n) % toneRecordSize;
    // A slot still inside its own pause keeps its pending mark and lets the slots after it go
    // first.
    if (!p.pending[s] || now < slotFreeAt(p, s)) continue;
    taken(p, s, now);
    slot = s;
    return true;
  }
  return false;
}

uint64_t knobPacerNextMoment(const KnobPacer& p) {
  uint64_t next = noKnobMoment;
  for (int s = 0; s < toneRecordSize; s++)
    if (p.pending[s] && slotFreeAt(p, s) < next) next = slotFreeAt(p, s);
  if (next == noKnobMoment) return next;
  uint64_t line = lineFreeAt(p);
  // Both limits must have passed, so the later one counts: a slot sent at 100 is free at 120, but
  // a line last used at 118 gives 123.
  return line > next ? line : next;
}

bool knobPacerAnyPending(const KnobPacer& p) {
  for (bool pending : p.pending)
    if (pending) return true;
  return false;
}

bool knobPacerTakeAny(KnobPacer& p, uint64_t now, int& slot) {
  for (int s = 0; s < toneRecordSize; s++) {
    if (!p.pending[s]) continue;
    // Recorded like a paced message, so later calls to knobPacerTake wait from this moment.
    taken(p, s, now);
    slot = s;
    return true;
  }
  return false;
}
