// The messages the editor sends the JX-8P, their bytes as jx8p/messages writes them.
#include "editor/midi/synth_messages.h"

#include "editor/midi/mpu_port.h"
#include "editor/midi/paced_messages.h"
#include "editor/tone/editor_settings.h"
#include "editor/tone/tone_record.h"
#include "jx8p/messages.h"

// Builds each message in a local buffer and hands it over whole to sendPacedMessage, so that it
// waits out a pause asked for earlier. Tone and patch values are read from tone.slots at the
// moment of sending, and the system-exclusive messages take their channel from editorSettings.
// Notes and control changes take a channel counted from 0 from their caller instead.
static const uint16_t patchAfterTouch = 4;
static const uint16_t controllerAllNotesOff = 123;

static uint8_t channelByte() { return jx8p::channelByte(editorSettings.midiChannel); }

// A whole message, after the pause a message before it asked for.
static void sendBytes(const uint8_t* bytes, size_t n) { sendPacedMessage(bytes, n, 0); }

// The image is the source here: a change made only in the slots has to be copied into the image
// before this call, or the refill drops it.
void sendWholeTone() {
  syncSlotsFromImage();
  uint8_t values[toneValueCount];
  for (int i = 0; i < toneValueCount; i++) values[i] = sysexDataByte(static_cast<uint16_t>(tone.slots[i]));
  uint8_t message[jx8p::wholeToneLength];
  jx8p::writeWholeTone(values, channelByte(), message);
  sendBytes(message, sizeof message);
}

void sendIndividualParameter(uint16_t kind, uint16_t number) {
  uint8_t level;
  uint16_t value;
  if (kind == individualToneParameter) {
    if (number >= toneRecordSize) return;
    level = jx8p::levelTone;
    value = static_cast<uint16_t>(tone.slots[number]);
  } else if (kind == individualPatchParameter) {
    if (firstPatchSlot + number >= toneRecordSize) return;
    level = jx8p::levelPatch;
    value = static_cast<uint16_t>(tone.slots[firstPatchSlot + number]);
  } else if (kind == individualAfterTouch) {
    level = jx8p::levelPatch;
    // number arrives holding the mode, so it must move to value before the parameter number takes
    // its place.
    value = number;
    number = patchAfterTouch;
  } else {
    return;
  }
  const uint8_t pair[2] = {sysexDataByte(number), sysexDataByte(value)};
  uint8_t message[jx8p::headerLength + 3];
  // writeParameters fills message and returns the length to send.
  sendBytes(message, jx8p::writeParameters(level, pair, 1, channelByte(), message));
}

// Numbers beyond the tone record send nothing.
void sendToneParameter(uint16_t parameter) { sendIndividualParameter(individualToneParameter, parameter); }
void sendPatchParameter(uint16_t parameter) { sendIndividualParameter(individualPatchParameter, parameter); }

void sendAfterTouchMode(uint16_t value) { sendIndividualParameter(individualAfterTouch, value); }

// Channel 3 gives status 0x93. Velocity 0 acts as a note off by the MIDI standard, which is how
// the audition notes are ended.
void sendNoteOn(uint16_t channel, uint16_t note, uint16_t velocity) {
  const uint8_t message[3] = {uint8_t(0x90 + (channel & 0x0F)), uint8_t(note & 0xFF), uint8_t(velocity & 0xFF)};
  sendBytes(message, sizeof message);
}

void sendControlChange(uint16_t channel, uint16_t controller, uint16_t value) {
  const uint8_t message[3] = {uint8_t(0xB0 + (channel & 0x0F)), uint8_t(controller & 0xFF), uint8_t(value & 0xFF)};
  sendBytes(message, sizeof message);
}

void allNotesOff(uint16_t channel) {
  if (mpu.noMidi) return;
  sendControlChange(channel, controllerAllNotesOff, 0);
  sendControlChange(channel, controllerAllNotesOff, 0);
}

void allNotesOffEverywhere() {
  if (mpu.noMidi) return;
  // The channels are the inner loop, so a channel gets its repeat only after all 16 have had their
  // first message.
  for (int pass = 0; pass < 2; pass++)
    for (uint16_t n = 0; n < 16; n++) sendControlChange(n, controllerAllNotesOff, 0);
}

void transmitLoadedTone() {
  if (mpu.noMidi) {
    // Without MIDI the slots are still refilled from the image, as sendWholeTone does on the other
    // path.
    syncSlotsFromImage();
    return;
  }
  sendWholeTone();
  for (uint16_t p = 0; p <= 6; p++) sendPatchParameter(p);
}
