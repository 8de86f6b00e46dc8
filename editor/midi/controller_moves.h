// The knobs and faders of a MIDI controller, as their control changes tell them. A
// controller that sends 14-bit values sends a pair for each move: its coarse part on
// controller n (0..31), then its fine part on n + 32 straight after it on the same
// channel; the pair counts as one controller, n, with both parts. Controllers that
// are no knob are passed over: those the JX-8P sends itself (1, the modulation lever,
// with its fine part 33, and 64, the hold pedal), the bank select (0, 32) and
// parameter-number selects (98..101) that come before other messages, and the
// channel mode messages (120..127; the editor's own all notes off among them). Pure:
// no port is touched.
#pragma once
#include <cstdint>

#include "editor/midi/incoming_messages.h"
#include "editor/tone/knob_map.h"

constexpr int midiChannels = 16;
constexpr int coarseValueTop = 127;
constexpr int fineValueTop = 16383;

struct ControllerMove {
  uint8_t channel;      // 0..15
  uint8_t controller;   // 0..119; of a pair, its coarse number
  bool fine;            // both parts of a pair: value 0..16383; else 0..127
  uint16_t value;
};

// The value of a move as a part of its whole range, in steps out of steps
// (0..steps - 1), so that every step takes an equal part.
int controllerStep(const ControllerMove& move, int steps);

struct ControllerReader {
  // Per channel: the coarse controller its last message was, -1 when it was none,
  // and that part's value, so that a fine part straight after it joins it.
  int8_t coarse[midiChannels];
  uint8_t coarseValue[midiChannels];
};

void controllerReaderReset(ControllerReader& reader);
// Every message read, in the order they came (a message on the channel between
// the two parts keeps them apart). True when it moved a knob: the coarse part of
// a pair moves it at once, as a 7-bit controller, and the fine part after it
// again, with both parts. A controller 32..63 that learnt has as a knob of its own
// is that knob, never the fine part of the one 32 below, even straight after it
// (two knobs turned together).
bool controllerMoveOf(ControllerReader& reader, const IncomingMessage& message, ControllerMove& move,
                      const KnobMap& learnt);
