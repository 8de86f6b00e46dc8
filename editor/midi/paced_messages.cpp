// The pause after a message, kept before the next one reaches the host port.
#include "editor/midi/paced_messages.h"

#include "editor/midi/mpu_port.h"
#include "platform/machine/clock.h"
#include "platform/machine/machine.h"
#include "platform/runtime/service.h"

namespace {

// The pause the last message asked for, still to be kept.
struct PendingPause {
  bool asked = false;
  uint64_t handedAtMicros = 0;   // when that message was handed over
  uint64_t micros = 0;           // how long the line stays silent after it
};

PendingPause pending;

// Until the next message, handed over now and spaced, reaches the port the moment
// the line behind it has been silent for the pause since it sent the message
// before. Where it is free is known once that message's outcome is (a JACK period
// as a rule); a cable that cannot tell counts from the hand-over. False: no pause
// was pending.
bool keepPendingPause() {
  if (!pending.asked) return false;
  pending.asked = false;
  MidiSendCounts counts = waitMidiSendOutcome(sendOutcomeWaitMillis);
  uint64_t lineFree = counts.lineFreeAtMicros > pending.handedAtMicros ? counts.lineFreeAtMicros : pending.handedAtMicros;
  uint64_t reachesPort = lineFree + pending.micros;
  waitUntilMicros(reachesPort > counts.spacedDelayMicros ? reachesPort - counts.spacedDelayMicros : 0);
  return true;
}

}  // namespace

// The moments are read as the platform reads its clock, not as a look of the
// program at it (which would change how long its next idle step sleeps).
uint64_t sendPacedMessage(const uint8_t* message, size_t size, int pauseMillis) {
  if (mpu.noMidi || size == 0) return 0;
  for (size_t i = 0; i + 1 < size; i++) sendByte(message[i]);
  if (keepPendingPause()) machineMidiSpaceNextMessage();
  sendByte(message[size - 1]);
  uint64_t handed = platformMicros();
  if (pauseMillis > 0) pending = {true, handed, uint64_t(pauseMillis) * 1000};
  return handed / 1000;
}
