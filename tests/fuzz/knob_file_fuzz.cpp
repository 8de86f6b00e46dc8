// Fuzz target: any KNOBS.TXT, and the same bytes as MIDI input read for knobs.
// Reading the file never crashes; every knob it keeps moves a knob's target from a
// controller that can be a knob, no controller twice; what is written back reads
// back as the same knobs with nothing skipped. The bytes read as MIDI give only
// moves of knob controllers, their values within their range.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/midi/controller_moves.h"
#include "editor/midi/incoming_messages.h"
#include "editor/tone/knob_map.h"
#include "editor/tone/knob_targets.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  KnobMap map;
  std::vector<std::string> problems;
  knobFileParse(text, map, problems);
  std::set<std::pair<int, int>> controllers;
  for (int slot = 0; slot < toneRecordSize; slot++) {
    const KnobMapping& m = map.bySlot[slot];
    if (!m.used) continue;
    check(isKnobTarget(slot));
    check(isKnobController(m.controller) && m.channel < 16);
    check(!m.fine || m.controller < coarseControllers);
    check(controllers.insert({m.channel, m.controller}).second);
  }
  KnobMap back;
  knobFileParse(knobFileText(map), back, problems);
  check(problems.empty());
  check(knobFileText(back) == knobFileText(map));

  IncomingReader reader;
  incomingReaderReset(reader);
  ControllerReader knobs;
  controllerReaderReset(knobs);
  IncomingMessage m;
  ControllerMove move;
  for (size_t i = 0; i < size; i++) {
    if (!incomingReaderFeed(reader, data[i], m) || !controllerMoveOf(knobs, m, move, map)) continue;
    check(isKnobController(move.controller) && move.channel < 16);
    check(move.value <= (move.fine ? fineValueTop : coarseValueTop));
    check(controllerStep(move, 25) >= 0 && controllerStep(move, 25) < 25);
  }
  return 0;
}
