// The tone's edit history: steps of changed slots, packed small so that a long
// session of edits costs little memory.
//
// A step's changes are stored in one of two ways, whichever is shorter: as pairs of
// slot number and difference, or, for steps that change many slots (RANDOM, CLEAR),
// as a bit mask of the changed slots followed by their differences in slot order.
// A difference is the exclusive-or of the old and new value: one byte while both
// values fit in a byte (every value the editor makes), two bytes otherwise.
#include "editor/tone/tone_history.h"

#include <cstring>

ToneHistory toneHistory;

namespace {

constexpr uint32_t wholeToneBit = 1u << 31;
constexpr uint32_t maskEncodingBit = 1u << 30;
constexpr uint32_t wideBit = 1u << 29;
constexpr uint32_t offsetBits = wideBit - 1;
constexpr int maskBytes = (toneRecordSize + 7) / 8;

// Grows a vector by an eighth at a time, so its spare room stays small.
template <typename T>
void makeRoom(std::vector<T>& v, size_t more) {
  if (v.size() + more <= v.capacity()) return;
  v.reserve(v.size() + more + v.size() / 8 + 64);
}

uint32_t stepStart(uint32_t step) { return toneHistory.steps[step] & offsetBits; }

uint32_t stepEnd(uint32_t step) {
  return step + 1 < toneHistory.steps.size() ? stepStart(step + 1) : uint32_t(toneHistory.changes.size());
}

// Drops the steps from the position on: a new step replaces what could be redone.
void dropRedoSteps() {
  ToneHistory& h = toneHistory;
  if (h.position >= h.steps.size()) return;
  h.changes.resize(stepStart(h.position));
  h.steps.resize(h.position);
  if (h.savedPosition > int64_t(h.position)) h.savedPosition = -1;
}

void appendStep(ToneStepKind kind, const uint8_t* slots, const uint16_t* differences, int count) {
  ToneHistory& h = toneHistory;
  bool wide = false;
  for (int i = 0; i < count; i++) wide = wide || differences[i] > 0xFF;
  int differenceBytes = wide ? 2 : 1;
  bool mask = maskBytes + count * differenceBytes < count * (1 + differenceBytes);
  size_t bytes = size_t(count) * differenceBytes + (mask ? maskBytes : count);

  makeRoom(h.changes, bytes);
  makeRoom(h.steps, 1);
  uint32_t header = uint32_t(h.changes.size());
  if (kind == stepWholeTone) header |= wholeToneBit;
  if (mask) header |= maskEncodingBit;
  if (wide) header |= wideBit;
  h.steps.push_back(header);

  if (mask) {
    uint8_t bits[maskBytes] = {};
    for (int i = 0; i < count; i++) bits[slots[i] / 8] |= uint8_t(1 << (slots[i] % 8));
    h.changes.insert(h.changes.end(), bits, bits + maskBytes);
  }
  for (int i = 0; i < count; i++) {
    if (!mask) h.changes.push_back(slots[i]);
    h.changes.push_back(uint8_t(differences[i] & 0xFF));
    if (wide) h.changes.push_back(uint8_t(differences[i] >> 8));
  }
}

// Applies one step's differences to the slots and the baseline (the same either
// way: undo and redo are both an exclusive-or) and lists the slots it changed.
void applyStep(uint32_t step, ToneRevision& revision) {
  ToneHistory& h = toneHistory;
  uint32_t header = h.steps[step];
  bool mask = header & maskEncodingBit;
  bool wide = header & wideBit;
  const uint8_t* p = h.changes.data() + stepStart(step);
  const uint8_t* end = h.changes.data() + stepEnd(step);
  const uint8_t* bits = p;
  if (mask) p += maskBytes;

  revision.wholeTone = header & wholeToneBit;
  revision.count = 0;
  int maskSlot = 0;
  while (p < end) {
    int slot;
    if (mask) {
      while (!(bits[maskSlot / 8] & (1 << (maskSlot % 8)))) maskSlot++;
      slot = maskSlot++;
    } else {
      slot = *p++;
    }
    uint16_t difference = *p++;
    if (wide) difference = uint16_t(difference | (*p++ << 8));
    tone.slots[slot] = int16_t(uint16_t(tone.slots[slot]) ^ difference);
    h.baseline[slot] = tone.slots[slot];
    revision.slots[revision.count++] = uint8_t(slot);
  }
}

}  // namespace

void startToneHistory(uint8_t modified) {
  ToneHistory& h = toneHistory;
  h.changes.clear();
  h.steps.clear();
  h.position = 0;
  memcpy(h.baseline, tone.slots, sizeof h.baseline);
  memcpy(h.reference, tone.slots, sizeof h.reference);
  h.savedPosition = 0;
  h.savedModified = modified;
  h.comparing = false;
}

bool recordToneStep(ToneStepKind kind) {
  ToneHistory& h = toneHistory;
  if (h.comparing) return false;
  uint8_t slots[toneRecordSize];
  uint16_t differences[toneRecordSize];
  int count = 0;
  for (int i = 0; i < toneRecordSize; i++) {
    if (tone.slots[i] == h.baseline[i]) continue;
    slots[count] = uint8_t(i);
    differences[count++] = uint16_t(tone.slots[i]) ^ uint16_t(h.baseline[i]);
  }
  if (count == 0) return false;
  dropRedoSteps();
  appendStep(kind, slots, differences, count);
  h.position = uint32_t(h.steps.size());
  memcpy(h.baseline, tone.slots, sizeof h.baseline);
  return true;
}

void markToneSaved() {
  ToneHistory& h = toneHistory;
  recordToneStep(stepValues);
  h.savedPosition = h.position;
  h.savedModified = 0;
  memcpy(h.reference, h.baseline, sizeof h.reference);
}

bool undoToneStep(ToneRevision& revision) {
  ToneHistory& h = toneHistory;
  if (h.comparing) return false;
  recordToneStep(stepValues);
  if (h.position == 0) return false;
  h.position--;
  applyStep(h.position, revision);
  return true;
}

bool redoToneStep(ToneRevision& revision) {
  ToneHistory& h = toneHistory;
  if (h.comparing) return false;
  recordToneStep(stepValues);
  if (h.position >= h.steps.size()) return false;
  applyStep(h.position, revision);
  h.position++;
  return true;
}

bool toneIsAtSavedPoint() {
  ToneHistory& h = toneHistory;
  return h.savedPosition == int64_t(h.position) && memcmp(tone.slots, h.reference, sizeof h.reference) == 0;
}

void beginCompare() {
  ToneHistory& h = toneHistory;
  if (h.comparing) return;
  recordToneStep(stepValues);
  memcpy(tone.slots, h.reference, sizeof h.reference);
  h.comparing = true;
}

void endCompare() {
  ToneHistory& h = toneHistory;
  if (!h.comparing) return;
  memcpy(tone.slots, h.baseline, sizeof h.baseline);
  h.comparing = false;
}

size_t toneHistoryBytes() {
  const ToneHistory& h = toneHistory;
  return h.changes.capacity() + h.steps.capacity() * sizeof(uint32_t);
}
