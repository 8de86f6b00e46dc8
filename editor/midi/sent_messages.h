// What the editor sent lately, so that a message coming back on its input (a MIDI
// THRU loop, a soft thru, MIDI OUT wired to MIDI IN) can be told from one the
// synthesizer sent. Every system-exclusive message sendByte puts out is kept as a
// fingerprint with the moment its last byte went to the interface. Pure: the moments
// are given.
#pragma once
#include <cstdint>

// Messages kept: at the line rate about 13 s of tone-parameter messages, more than a
// held key or a drag sends while the screen does not look at its input.
constexpr int sentMessagesKept = 4096;

void sentMessagesReset();
// Every byte as it goes out (real-time bytes stand anywhere and are passed over).
void sentMessagesNoteByte(uint8_t byte, uint64_t nowMillis);

// How long after it was sent a message of length bytes may still arrive back: its
// way out on the line, its way in again (a hardware loop repeats it at the line
// rate), and a second for the host both ways: under JACK one period out, one in and
// the thru's own, a few tens of milliseconds each, but a server on a busy machine
// misses periods and holds its clients' events for hundreds of milliseconds. The
// synthesizer's own message is taken for an echo only when it is byte for byte one
// the editor sent this shortly before (its panel set to the very value the editor
// just sent): rare, and it then carries a value the editor had itself.
uint64_t echoDelayMillis(int length);

// Whether bytes[0..length) is a message the editor sent at or after since that has not
// come back yet; if so it counts as come back. Of equal messages the earliest comes
// back first.
bool sentMessageCameBack(const uint8_t* bytes, int length, uint64_t since);
