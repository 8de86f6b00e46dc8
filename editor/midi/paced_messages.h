// Whole messages through sendByte, each able to ask for a pause after it that is
// silence on a real MIDI line: the synthesizer gets that long to act on it (store
// a tone in memory) before the next message arrives. Every message the editor
// sends as a whole goes through here, so none cuts into the pause of the one
// before it.
//
// The pause counts from when the message has gone out on a line behind the host
// port (an interface's, at 31 250 baud): from when it reached the port plus its own
// time on the line (machineMidiSendCounts' lineFreeAtMicros), not from when the
// emulated card's own line was through with it. The card hands a message to the
// host port when its last byte is written, so everything before the last byte is
// written at once and the last byte waits for the pause before it to end. A message
// after a pause is spaced: it reaches the port a constant delay after its hand-over
// (a JACK period), at the frame of that moment, so the hand-over is made that much
// before the pause is over, the message reaches the port the moment it is, and no
// pause is longer than asked, whatever the period. A message after none goes at once.
#pragma once
#include <cstddef>
#include <cstdint>

// Sends message[0..size) on the editor's MPU-401, keeping the pause the message
// before it asked for, and asks for pauseMillis (0: none) after it. Gives the
// moment (monotonicMillis' clock) the message was handed over; 0 in NO MIDI mode,
// where nothing is sent.
uint64_t sendPacedMessage(const uint8_t* message, size_t size, int pauseMillis);

// The longest wait for what became of the messages sent (a JACK period as a rule):
// a server that has not told by then does not answer. The pause after such a
// message counts from its hand-over.
constexpr int sendOutcomeWaitMillis = 1000;
