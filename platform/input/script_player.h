// Scripted input: a line-based script (docs/scripting.md) typed and clicked into
// the program through the keyboard buffer and the mouse model, step by step from
// platformService as each step's time comes. JXP_SCRIPT=<file> loads one at the
// first service step; JXP_SCRIPT_IDLE_EXIT=<ms> (default 20000) ends a program
// that keeps polling after the script is done with exit code 99.
#pragma once
#include <cstdint>
#include <string>

// Replaces any script. False with "line N: reason" in error when a line is bad
// (nothing is loaded then).
bool scriptLoadText(const char* text, std::string& error);
bool scriptLoadFile(const char* path, std::string& error);
void scriptStop();               // no script any more (tests)
bool scriptRunning();            // a script is loaded and has steps left
int scriptStepsLeft();
// A line of the program's trace (what JXP_TRACE=1 writes after "trace: "), written
// or not: an "await trace" step waiting for a text in it lets the script go on.
void scriptNoteTrace(const char* line);
// The program looked for a key and found none: it waits for input ("await input").
void scriptNoteKeyWait();
void scriptSetIdleExit(int ms);  // tests; normally JXP_SCRIPT_IDLE_EXIT

// Runs the steps that are due. True when any step ran.
bool scriptServiceStep();
// When the next step is due (program clock); UINT64_MAX without one.
uint64_t scriptNextStepAt();
