// Writing one event to the sequencer from a client that never blocks. The write
// fails with -EAGAIN or -ENOMEM while there is no room for it on the way (a
// receiving program's full input pool, a MIDI interface's full output buffer):
// it is tried again for a moment, and given up after that.
#pragma once
#include <functional>

constexpr int alsaRetryMicros = 4000;      // the most the program's thread sleeps waiting for room
constexpr int alsaRetryStepMicros = 250;   // between two tries

// Whether a write's result says there was no room for the event just now.
bool alsaNoRoom(int result);

// write()'s result, calling it again after pause(alsaRetryStepMicros) while it
// finds no room, for at most alsaRetryMicros in all. A write that reached several
// receivers may have reached some of them before it failed: only one with a single
// receiver (mayRepeat) is tried again, so that nobody gets a message twice.
int alsaWriteRetried(const std::function<int()>& write, bool mayRepeat, const std::function<void(int)>& pause);
