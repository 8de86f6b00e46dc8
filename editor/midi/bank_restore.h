// Restoring a bank into the synthesizer's memory: each tone as its whole-tone
// message followed by its tone-number message with the write request, paced so
// that the synthesizer has stored one tone before the next arrives.
#pragma once
#include "editor/midi/paced_messages.h"
#include "editor/tone/tone_bank.h"
#include "platform/machine/midi_link.h"

constexpr int defaultBankPaceMillis = 50;   // the least pause after every message
constexpr int bankPaceLimit = 5000;          // the longest pause the setting takes

enum BankEntryPart { bankEntryTone = 0, bankEntryNumber = 1 };

// Sends one of slot's two messages on the editor's channel through the MPU-401,
// with a pause of paceMillis after it on the line (editor/midi/paced_messages.h:
// the next message waits for it). Gives the moment (monotonicMillis' clock) it was
// handed to the host port. An empty slot sends nothing (0). In NO MIDI mode
// nothing is sent and nothing waited.
uint64_t sendBankMessage(const ToneBank& bank, int slot, BankEntryPart part, int paceMillis);
// Whether what was sent reached the host port (its peer): the cable's counts at a
// mark, taken once what was sent before it has its outcome (sentMark), and
// whether every message sent since arrived (arrivedSinceMark: waits for their
// outcome, a JACK period as a rule, and moves the mark on). A cable that cannot
// tell counts as arrived; a message whose outcome is still unknown after
// sendOutcomeWaitMillis (a server that does not answer) counts as lost.
MidiSendCounts sentMark();
bool arrivedSinceMark(MidiSendCounts& mark);
