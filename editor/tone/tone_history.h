// The edit history of the tone in memory. Every user action that changed the tone
// is one step holding only the slots it changed, so undo and redo walk the steps
// back and forth. The history also keeps the tone as it was last loaded, fetched or
// saved: the tone the compare switch plays, and the point an undo can bring back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/tone/tone_record.h"

// How a step changed the tone: single values, or the whole tone at once (RANDOM, CLEAR).
enum ToneStepKind : uint8_t { stepValues = 0, stepWholeTone = 1 };

struct ToneHistory {
  // The changes of every step, one step after another. A change is the slot and the
  // exclusive-or of its old and new value, so one record serves undo and redo.
  std::vector<uint8_t> changes;
  // Per step: where its changes start, with its kind and encoding in the top bits.
  std::vector<uint32_t> steps;
  uint32_t position;                    // steps before it are done; from it on they can be redone
  int16_t baseline[toneRecordSize];     // the tone as the last step left it
  int64_t savedPosition;                // the position of the saved tone; -1 once no step leads back
  uint8_t savedModified;                // toneModified at that point (a fetched tone is unsaved)
  int16_t reference[toneRecordSize];    // the tone as last loaded, fetched or saved
  bool comparing;                       // the reference tone is in the slots, the edited one in baseline
};

extern ToneHistory toneHistory;

// What one undo or redo changed: the slots in ascending order, and whether the step
// replaced the whole tone.
struct ToneRevision {
  bool wholeTone;
  int count;
  uint8_t slots[toneRecordSize];
};

// A tone was loaded, fetched or made new: the history starts empty from the tone in
// memory, which becomes the saved point and the compare tone. modified is
// toneModified as that action leaves it.
void startToneHistory(uint8_t modified);

// Ends a user action: the slots that differ from the baseline become one step, and
// any steps that could have been redone are gone. False when nothing changed, and
// while comparing (the slots then hold the compare tone, not an edit).
bool recordToneStep(ToneStepKind kind);

// The tone was saved: it becomes the saved point and the compare tone.
void markToneSaved();

// Walk one step back or forward, changing the slots. A change not yet recorded is
// recorded first, so undo takes exactly it back and redo then has nothing to do.
// False (and nothing changed) at either end of the history.
bool undoToneStep(ToneRevision& revision);
bool redoToneStep(ToneRevision& revision);

// The slots hold the saved tone again, reached through the steps themselves.
bool toneIsAtSavedPoint();

// Compare: the slots take the reference tone, the edited one waits in the baseline;
// endCompare puts it back. Both do nothing when already in that state.
void beginCompare();
void endCompare();

// The memory the history holds beyond its fixed part, in bytes.
size_t toneHistoryBytes();
