// The restore stream, one bank entry at a time, so the caller can show progress
// and stop between tones.
#include "editor/midi/bank_restore.h"

#include "editor/midi/mpu_port.h"
#include "editor/midi/paced_messages.h"
#include "editor/tone/editor_settings.h"
#include "platform/runtime/service.h"

uint64_t sendBankMessage(const ToneBank& bank, int slot, BankEntryPart part, int paceMillis) {
  if (mpu.noMidi || slot < 0 || slot >= bankToneCount || !bank.tones[slot].filled) return 0;
  uint8_t cc = jx8p::channelByte(editorSettings.midiChannel);
  uint8_t entry[bankEntrySize];
  // Both messages are built on each call, the whole tone first, so the tone-number message begins
  // at wholeToneMessageSize.
  bankEntryMessages(bank.tones[slot].values, slot, cc, entry);
  if (part == bankEntryTone) return sendPacedMessage(entry, wholeToneMessageSize, paceMillis);
  return sendPacedMessage(entry + wholeToneMessageSize, toneNumberMessageSize, paceMillis);
}

MidiSendCounts sentMark() { return waitMidiSendOutcome(sendOutcomeWaitMillis); }

bool arrivedSinceMark(MidiSendCounts& mark) {
  MidiSendCounts now = waitMidiSendOutcome(sendOutcomeWaitMillis);
  // Compares growth since the mark, not totals, so an older loss is not counted again: handed 10
  // to 12 and delivered 9 to 11 is 2 against 2, arrived.
  bool arrived = !now.counted || now.delivered - mark.delivered == now.handed - mark.handed;
  mark = now;
  return arrived;
}
