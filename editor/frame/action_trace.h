// A trace of what the main menu starts, for scripted runs that want to see which
// way an action went. With JXP_TRACE set (to anything but "0" or empty) each
// event is one line "trace: <event>" on standard error; otherwise nothing.
#pragma once

void traceAction(const char* event);
void traceActionNumber(const char* event, int number);   // "trace: <event> <number>"
