// Every MIDI message the editor sends to the JX-8P, built from the tone record and
// the MIDI channel, byte by byte through sendByte.
#pragma once
#include "editor/tone/tone_record.h"

#include <cstdint>

// Kinds of the individual-parameter message.
enum IndividualParameterKind : uint16_t {
  individualToneParameter = 1,
  individualPatchParameter = 2,
  individualAfterTouch = 3
};

void sendWholeTone();                                   // slots 0..58 after syncSlotsFromImage
void sendIndividualParameter(uint16_t kind, uint16_t number);   // other kinds send nothing
void sendToneParameter(uint16_t parameter);             // slot parameter, 0..58
void sendPatchParameter(uint16_t parameter);            // slot 65 + parameter, 0..6
void sendAfterTouchMode(uint16_t value);                // patch parameter 4 = value, no slot
void sendNoteOn(uint16_t channel, uint16_t note, uint16_t velocity);          // channel 0..15
void sendControlChange(uint16_t channel, uint16_t controller, uint16_t value);
void allNotesOff(uint16_t channel);                     // controller 123 twice
void allNotesOffEverywhere();                           // channels 0..15, two passes
void transmitLoadedTone();                              // whole tone, then patch 0..6
