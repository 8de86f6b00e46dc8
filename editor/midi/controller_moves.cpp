// Control changes read as the moves of knobs, 14-bit pairs joined.
#include "editor/midi/controller_moves.h"

namespace {

bool isChannelMessage(IncomingKind kind) {
  return kind == incomingControlChange || kind == incomingProgramChange || kind == incomingOtherChannel;
}

}  // namespace

int controllerStep(const ControllerMove& move, int steps) {
  const long parts = move.fine ? fineValueTop + 1L : coarseValueTop + 1L;
  // Multiplies before dividing to keep the fraction. With 5 steps, a 7-bit 64 gives 320 / 128 = 2
  // and the top value 127 gives 635 / 128 = 4, the last step.
  return int(long(move.value) * steps / parts);
}

void controllerReaderReset(ControllerReader& reader) {
  for (int c = 0; c < midiChannels; c++) {
    reader.coarse[c] = -1;
    reader.coarseValue[c] = 0;
  }
}

bool controllerMoveOf(ControllerReader& reader, const IncomingMessage& m, ControllerMove& move,
                      const KnobMap& learnt) {
  if (!isChannelMessage(m.kind)) return false;
  const int channel = m.channel & 0x0F;
  const int coarseBefore = reader.coarse[channel];
  // Cleared before anything else is decided, so a coarse part can join only the next channel
  // message. Other kinds have returned above and leave it waiting.
  reader.coarse[channel] = -1;
  if (m.kind != incomingControlChange) return false;
  const int controller = m.controller;
  if (coarseBefore >= 0 && controller == coarseBefore + controllerFineOffset &&
      knobTargetOf(learnt, channel, controller) < 0) {
    // Coarse 2 and fine 5 join as 2 * 128 + 5 = 261.
    move = {uint8_t(channel), uint8_t(coarseBefore), true,
            uint16_t(reader.coarseValue[channel] << 7 | (m.value & 0x7F))};
    return isKnobController(coarseBefore);
  }
  if (controller < coarseControllers) {
    // Remembered even for a controller that is no knob, so that its fine part is recognised and
    // passed over with it.
    reader.coarse[channel] = int8_t(controller);
    reader.coarseValue[channel] = uint8_t(m.value & 0x7F);
  }
  if (!isKnobController(controller)) return false;
  move = {uint8_t(channel), uint8_t(controller), false, uint16_t(m.value & 0x7F)};
  return true;
}
