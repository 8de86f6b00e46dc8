// The sound check as a small state machine, and the held audition note.
#include "editor/screens/audition_notes.h"

#include "editor/midi/mpu_port.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/editor_settings.h"
#include "editor/tone/tone_record.h"

// Plays a timed row of notes and after-touch modes, and separately holds a chord until it is
// toggled off. startSoundCheck sends the first step, and the caller must then keep calling
// stepSoundCheck, with soundCheckNextMoment telling when. Starting a check also stores its notes
// as the chord that toggleAuditionNote plays. The last two steps carry no note: they change the
// mode under the four notes already sounding.
const SoundCheckStep soundCheckSteps[soundCheckStepCount] = {
    {1, 60, 60, noSoundCheckValue},
    {noSoundCheckValue, 64, 63, 2},
    {4, 67, 68, noSoundCheckValue},
    {1, 72, 72, noSoundCheckValue},
    {2, noSoundCheckValue, noSoundCheckValue, noSoundCheckValue},
    {4, noSoundCheckValue, noSoundCheckValue, noSoundCheckValue},
};

namespace {

constexpr int middleC = 60;
constexpr uint16_t auditionVelocity = 127;
constexpr uint16_t noteOffVelocity = 0;

struct SoundCheck {
  bool running;
  bool left;               // played with the left button
  int nextStep;            // soundCheckStepCount: the end
  uint64_t nextMoment;
  uint16_t channel;        // 0..15
  uint16_t toneMode;       // the tone's own after-touch mode, sent at the end
};

// Channel and keys are copies taken when the notes start, so the note offs match them even if the
// chord or the setting has changed since. A held note and a running check exclude each other, as
// starting either ends the other.
struct AuditionNote {
  bool held;
  uint16_t channel;
  int count;
  uint8_t keys[soundCheckChordSize];
};

SoundCheck check = {false, true, 0, noSoundCheckMoment, 0, 0};
AuditionNote audition = {false, 0, 0, {}};
// The chord of the latest sound check; none played yet: middle C alone.
int chordCount = 1;
uint8_t chord[soundCheckChordSize] = {middleC};

uint16_t editorChannel() { return uint16_t(editorSettings.midiChannel - 1); }

void sendStep(const SoundCheckStep& s) {
  if (s.modeBefore != noSoundCheckValue) sendAfterTouchMode(uint16_t(s.modeBefore));
  int note = check.left ? s.leftNote : s.rightNote;
  if (note != noSoundCheckValue) sendNoteOn(check.channel, uint16_t(note), auditionVelocity);
  if (s.modeAfter != noSoundCheckValue) sendAfterTouchMode(uint16_t(s.modeAfter));
}

// The notes end on the channel kept at the start, but the mode goes out on the channel set now, so
// a check has to end before the channel changes.
void endSoundCheck() {
  sendAfterTouchMode(check.toneMode);
  allNotesOff(check.channel);
  check.running = false;
  check.nextMoment = noSoundCheckMoment;
}

void keepChord(bool left) {
  chordCount = 0;
  for (const SoundCheckStep& s : soundCheckSteps) {
    int note = left ? s.leftNote : s.rightNote;
    if (note != noSoundCheckValue && chordCount < soundCheckChordSize) chord[chordCount++] = uint8_t(note);
  }
}

void letAuditionGo() {
  if (!audition.held) return;
  for (int i = 0; i < audition.count; i++)
    if (!mpu.noMidi) sendNoteOn(audition.channel, audition.keys[i], noteOffVelocity);
  audition.held = false;
}

}  // namespace

void startSoundCheck(int buttons, uint64_t now) {
  letAuditionGo();
  // Must come before the fields below are overwritten, since ending needs the old channel and
  // mode.
  if (check.running) endSoundCheck();
  check.running = true;
  check.left = buttons == 1;
  check.nextStep = 0;
  check.nextMoment = now;
  check.channel = editorChannel();
  check.toneMode = uint16_t(tone.slots[patchAfterTouchSlot] & 0xFF);
  keepChord(check.left);
  stepSoundCheck(now);
}

void stepSoundCheck(uint64_t now) {
  while (check.running && now >= check.nextMoment) {
    if (check.nextStep == soundCheckStepCount) {
      endSoundCheck();
      return;
    }
    sendStep(soundCheckSteps[check.nextStep++]);
    // Counts from the planned moment, not from now, so a late call catches up without drift.
    // Started at 10000 and next called at 12200, it sends the steps due at 10700, 11400 and 12100,
    // then waits for 12800.
    check.nextMoment += soundCheckStepMillis;
  }
}

uint64_t soundCheckNextMoment() { return check.running ? check.nextMoment : noSoundCheckMoment; }

bool soundCheckRunning() { return check.running; }

void stopSoundCheck() {
  if (check.running) endSoundCheck();
}

void toggleAuditionNote() {
  if (audition.held) {
    letAuditionGo();
    return;
  }
  // Goes before the new notes, because the check ends with all notes off, which would silence
  // them.
  stopSoundCheck();
  if (mpu.noMidi) return;
  audition.held = true;
  audition.channel = editorChannel();
  audition.count = chordCount;
  for (int i = 0; i < chordCount; i++) {
    audition.keys[i] = chord[i];
    sendNoteOn(audition.channel, chord[i], auditionVelocity);
  }
}

bool auditionNoteHeld() { return audition.held; }

void forgetSoundCheckChord() {
  chordCount = 1;
  chord[0] = middleC;
}

void releaseEditToneNotes() {
  stopSoundCheck();
  letAuditionGo();
}
