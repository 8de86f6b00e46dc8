// Messages that bring the synthesizer back in line with the tone in memory.
#include "editor/midi/revision_messages.h"

#include "editor/midi/mpu_port.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/tone_record.h"

namespace {

// Turns changed slots into messages: tone and patch slots one by one, or the whole-tone message
// with the changed patch settings after it.
bool isPatchSlot(int slot) { return slot >= firstPatchSlot && slot < firstPatchSlot + patchValueCount; }

}  // namespace

void sendToneRevision(const ToneRevision& revision) {
  if (mpu.noMidi) return;
  if (revision.wholeTone) {
    // sendWholeTone begins by refilling the slots from the image, so the changed slots have to be
    // in the image first.
    syncImageFromSlots();
    sendWholeTone();
  }
  for (int i = 0; i < revision.count; i++) {
    int slot = revision.slots[i];
    if (slot <= lastToneParameterSlot && !revision.wholeTone) sendToneParameter(uint16_t(slot));
    if (isPatchSlot(slot)) sendPatchParameter(uint16_t(slot - firstPatchSlot));
  }
}

void sendCompleteTone() {
  if (mpu.noMidi) return;
  syncImageFromSlots();
  transmitLoadedTone();
}
