// The restore stream, one bank entry at a time, so the caller can show progress
// and stop between tones.
#include "editor/midi/bank_restore.h"

#include "editor/midi/mpu_port.h"
#include "editor/tone/editor_settings.h"
#include "platform/runtime/service.h"

namespace {

// The card's 16-byte transmit buffer empties within this time at the MIDI line
// rate (3125 bytes a second), so a pause counted from here is a pause on the line.
constexpr int transmitDrainMillis = 6;

void sendPaced(const uint8_t* bytes, long n, int paceMillis) {
  for (long i = 0; i < n; i++) sendByte(bytes[i]);
  waitMillis(transmitDrainMillis + paceMillis);
}

}  // namespace

void sendBankMessage(const ToneBank& bank, int slot, BankEntryPart part, int paceMillis) {
  if (mpu.noMidi || slot < 0 || slot >= bankToneCount || !bank.tones[slot].filled) return;
  uint8_t cc = jx8p::channelByte(editorSettings.midiChannel);
  uint8_t entry[bankEntrySize];
  bankEntryMessages(bank.tones[slot].values, slot, cc, entry);
  if (part == bankEntryTone)
    sendPaced(entry, wholeToneMessageSize, paceMillis);
  else
    sendPaced(entry + wholeToneMessageSize, toneNumberMessageSize, paceMillis);
}

MidiSendCounts sentMark() { return waitMidiSendOutcome(sendOutcomeWaitMillis); }

bool arrivedSinceMark(MidiSendCounts& mark) {
  MidiSendCounts now = waitMidiSendOutcome(sendOutcomeWaitMillis);
  bool arrived = !now.counted || now.delivered - mark.delivered == now.handed - mark.handed;
  mark = now;
  return arrived;
}
