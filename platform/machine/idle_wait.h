// Sleeping until something can happen. The main thread's idle waits end at their
// deadline, when another thread brings input (a host MIDI port's receive thread
// calls idleWake after storing bytes), when a watched descriptor (a terminal) has
// input, or, while a window is open, when the window has events. The models note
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

// While a window is open its events come through its own wait; idleWake then ends
// that wait with waker (from any thread). nullptr waiter: back to the descriptors.
using IdleWaiter = void (*)(int timeoutMs);
using IdleWaker = void (*)();
void idleUseWaiter(IdleWaiter waiter, IdleWaker waker);
