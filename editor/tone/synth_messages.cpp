// Roland system-exclusive and channel messages for the JX-8P.
#include "editor/tone/synth_messages.h"
#include "editor/tone/jx8p_protocol.h"
#include "editor/frame/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "editor/tone/tone_record.h"

// Builds outgoing MIDI messages and passes them on byte by byte through sendByte, taking tone
// values from tone.slots and the sysex channel from editorSettings. Single parameters go through
// sendIndividualParameter, which puts one number-value pair between the seven bytes of sendHeader
// and sysexEnd. Note and controller messages take their channel from the caller instead.
static const uint16_t patchAfterTouch = 4;
static const uint16_t controllerAllNotesOff = 123;

// midiChannel counts from 1: channel 1 goes out as 0, channel 16 as 15.
static uint8_t channelByte() { return static_cast<uint8_t>((editorSettings.midiChannel - 1) & 0x0F); }

static void sendHeader(uint8_t operation, uint8_t level) {
  sendByte(sysexStart);
  sendByte(rolandId);
  sendByte(operation);
  sendByte(channelByte());
  sendByte(jx8pFormat);
  sendByte(level);
  sendByte(groupOne);
}

void sendWholeTone() {
  // The image wins here: a change held only in the slots must go through syncImageFromSlots before
  // this call.
  syncSlotsFromImage();
  sendHeader(operationAllParameters, levelTone);
  for (int i = 0; i < toneValueCount; i++) sendByte(sysexDataByte(static_cast<uint16_t>(tone.slots[i])));
  sendByte(sysexEnd);
}

void sendIndividualParameter(uint16_t kind, uint16_t number) {
  uint8_t level;
  uint16_t value;
  if (kind == individualToneParameter) {
    if (number >= toneRecordSize) return;
    level = levelTone;
    value = static_cast<uint16_t>(tone.slots[number]);
  } else if (kind == individualPatchParameter) {
    if (firstPatchSlot + number >= toneRecordSize) return;
    level = levelPatch;
    value = static_cast<uint16_t>(tone.slots[firstPatchSlot + number]);
  } else if (kind == individualAfterTouch) {
    level = levelPatch;
    // For after-touch the caller's number is the value itself, so it must be saved before number
    // becomes the parameter index.
    value = number;
    number = patchAfterTouch;
  } else {
    return;
  }
  sendHeader(operationParameterPairs, level);
  sendByte(sysexDataByte(number));
  sendByte(sysexDataByte(value));
  sendByte(sysexEnd);
}

// Numbers beyond the tone record send nothing.
void sendToneParameter(uint16_t parameter) { sendIndividualParameter(individualToneParameter, parameter); }
void sendPatchParameter(uint16_t parameter) { sendIndividualParameter(individualPatchParameter, parameter); }

void sendAfterTouchMode(uint16_t value) { sendIndividualParameter(individualAfterTouch, value); }

void sendNoteOn(uint16_t channel, uint16_t note, uint16_t velocity) {
  if (mpu.noMidi) return;
  sendByte(0x90 + (channel & 0x0F));
  sendByte(note & 0xFF);
  sendByte(velocity & 0xFF);
}

void sendControlChange(uint16_t channel, uint16_t controller, uint16_t value) {
  if (mpu.noMidi) return;
  sendByte(0xB0 + (channel & 0x0F));
  sendByte(controller & 0xFF);
  sendByte(value & 0xFF);
}

void allNotesOff(uint16_t channel) {
  if (mpu.noMidi) return;
  sendControlChange(channel, controllerAllNotesOff, 0);
  sendControlChange(channel, controllerAllNotesOff, 0);
}

void allNotesOffEverywhere() {
  if (mpu.noMidi) return;
  for (int pass = 0; pass < 2; pass++)
    for (uint16_t n = 0; n < 16; n++) sendControlChange(n, controllerAllNotesOff, 0);
}

void transmitLoadedTone() {
  if (mpu.noMidi) {
    // sendWholeTone, which otherwise refills the slots, is not reached in this mode, so the loaded
    // image is copied to them here.
    syncSlotsFromImage();
    return;
  }
  sendWholeTone();
  // The whole-tone message stops at slot 58, so the seven patch settings follow one by one.
  for (uint16_t p = 0; p <= 6; p++) sendPatchParameter(p);
}
