// Sleeping until something can happen. The main thread's idle waits end at their
// deadline, when another thread brings input (a host MIDI port's receive thread
// calls idleWake after storing bytes), when a watched descriptor (a terminal) has
// input, or, while a window is open, when its display connection has input. The models note
// the moments their state changes by itself (a transmit slot that frees), so a
// program polling for them is woken then. All times are the host's milliseconds
// (hostMonotonicMillis); under the virtual clock nothing waits in real time.
#pragma once
#include <cstdint>

void idleWake();   // any thread; cheap while the main thread is not asleep

// Main thread: the waits of the platform. True when woken before the deadline.
bool idleWaitUntil(uint64_t deadlineMs, int watchFd = -1);
void idleNoteChangeAt(uint64_t hostMs);   // the earliest such moment bounds the next wait
uint64_t idleNextChange();                // that moment, UINT64_MAX when none was noted

// While a window is open the wait also watches its display connection. queued
// tells whether events were already read from it and wait in a queue (then the
// wait does not sleep); inputSeen is set when the connection had input.
struct IdleWindowWatch {
  int fd = -1;
  bool (*queued)() = nullptr;
  bool inputSeen = false;
};
void idleWatchWindow(IdleWindowWatch* watch);   // nullptr: no window
