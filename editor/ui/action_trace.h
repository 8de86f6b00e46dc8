// A trace of what the main menu starts, for scripted runs that want to see which
// way an action went. With JXP_TRACE set (to anything but "0" or empty) each
// event is one line "trace: <event>" on standard error; otherwise nothing. With
// JXP_TRACE_TIMES set as well, each event's line is preceded by "trace at N us",
// N being the host's steady clock (CLOCK_MONOTONIC) in microseconds, so that a
// test can time an event against what a peer did.
#pragma once

void traceAction(const char* event);
void traceActionNumber(const char* event, int number);   // "trace: <event> <number>"
