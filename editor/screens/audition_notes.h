// The notes the Edit Tone screen sounds by itself, so that edits are heard as they
// are made: the logo's sound check, stepped from the screen's wait instead of
// blocking it, and the audition note that Space holds until it is pressed again.
// Nothing here draws; every message goes out on the editor's MIDI channel as it
// is when the notes start, and the notes end on that channel.
#pragma once
#include <cstdint>

// One step of the sound check, soundCheckStepMillis after the one before it:
// the after-touch mode set before the note, the note (by button: left, else
// right) and the mode set after it; noSoundCheckValue where the step has none.
constexpr int noSoundCheckValue = -1;
struct SoundCheckStep {
  int8_t modeBefore;
  int8_t leftNote, rightNote;
  int8_t modeAfter;
};
constexpr int soundCheckStepCount = 6;
constexpr int soundCheckStepMillis = 700;
// The end comes one step after the last: the tone's own mode back, all notes off.
extern const SoundCheckStep soundCheckSteps[soundCheckStepCount];
// The chord the check leaves sounding at its last step, by button.
constexpr int soundCheckChordSize = 4;

// No sound check is running.
constexpr uint64_t noSoundCheckMoment = UINT64_MAX;

// Starts the sound check at now (its first step goes out at once); one already
// running ends first (mode back, notes off) and the check starts again. A held
// audition note is let go first.
void startSoundCheck(int buttons, uint64_t now);
// Sends every step whose moment has come by now, the end included.
void stepSoundCheck(uint64_t now);
// The moment of the next step, or noSoundCheckMoment.
uint64_t soundCheckNextMoment();
bool soundCheckRunning();
// Ends a running check at once: the tone's mode back, all notes off.
void stopSoundCheck();

// Space: holds the audition note when none is held, else lets it go. The note
// is the last chord of the latest sound check, or middle C before any. A
// running sound check ends first.
void toggleAuditionNote();
bool auditionNoteHeld();
// Back to middle C as the audition note: each visit of the screen starts so.
void forgetSoundCheckChord();
// Lets every note go that the screen started: the audition note (a note off for
// each of its keys) and a running sound check. Called on leaving the screen and
// before a channel change.
void releaseEditToneNotes();
