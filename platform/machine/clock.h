// Clocks and waits. The real clock reads the host's local time; the virtual clock
// (JXP_CLOCK=virtual, or useVirtualClock in tests) moves only when the program
// waits, so scripted runs and tests never wait in real time.
#pragma once
#include <cstdint>

struct TimeOfDay { int hour, minute, second, hundredths; };

TimeOfDay timeOfDay();
uint32_t tickCount();            // 18.2 Hz ticks since midnight
uint64_t monotonicMillis();      // for deadlines and frame pacing
uint64_t monotonicMicros();      // the same clock in microseconds, for pacing finer than a millisecond

void useVirtualClock(int hour, int minute, int second, int hundredths);  // restarts it
void useRealClock();             // back to the host clock (tests)
bool virtualClockActive();
void advanceVirtualClock(int ms);

// For the platform's own waits: the idle step of a polling loop (sleep about a
// millisecond, or advance the virtual clock by one) and the host's steady clock,
// which frame pacing follows even under the virtual clock.
void idleOneMilli();
uint64_t hostMonotonicMillis();   // real milliseconds, whichever clock is in use
// monotonicMillis as the platform reads it for itself: not a look of the program.
uint64_t platformMillis();
uint64_t platformMicros();        // the same in microseconds (the virtual clock's whole milliseconds)
// True when the program read a clock (timeOfDay, tickCount, monotonicMillis or -Micros) since
// the last call: only then can passing time change what it does next.
bool programClockLooked();
