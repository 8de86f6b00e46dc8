// Starting another program and waiting for it, as a DOS program does with its
// child: the editor's window becomes the child's terminal meanwhile.
//
// The child runs directly (never through a shell) under a pseudo-terminal of
// 80 x 25, so that it finds a real terminal for its output, its /dev/tty and its
// raw-mode key reading. What it writes goes to the text console (text_console.h;
// to standard output when no presenter is open), keys typed in the window, on the
// editor's terminal or by a script go to it, and the caller waits until it ends.
#pragma once
#include <string>
#include <vector>

// The host file a program name stands for, empty when there is none. The name is
// taken as given, each component matched without regard to letter case, relative
// to the current directory; a name ending in ".EXE" or ".COM" (any case) also
// finds the program without that ending. A relative name that is not found there
// is looked up the same way in ownDir, a host directory ending in "/".
// Only executable regular files count.
std::string findProgramIn(const char* name, const std::string& ownDir);
// As findProgramIn, with ownDir the directory of the running program itself.
std::string findProgram(const char* name);

// A DOS command tail cut into arguments: split at blanks and tabs, runs of them
// counting as one; no quoting.
std::vector<std::string> splitCommandTail(const char* parameterText);

// Runs the program with the arguments of parameterText and waits for its end
// (also an end by a signal); the exit code is not reported. The child's
// environment is the caller's with JXP_MACHINE set to the machine as this
// program resolved it (so both use the same host MIDI ports), and without the
// script player's and the virtual clock's variables, which belong to this
// program only: the child talks to real MIDI ports in real time. While waiting
// the virtual clock, when in use, moves with real time. False when the program
// was not found or could not be started. extraEnvironment ("NAME=VALUE" each) is
// added for the child only, in place of the caller's variables of those names.
//
// A key typed while the child runs normally ends it (the dump utility stops
// waiting at any key). A child that is still there childCancelMillis after the
// first key typed for it gets SIGTERM, and SIGKILL childKillMillis later, so that
// a child that hangs can always be left with a key.
bool runChildProgram(const char* program, const char* parameterText,
                     const std::vector<std::string>& extraEnvironment = {});
constexpr int childCancelMillis = 3000;
constexpr int childKillMillis = 2000;
// How the latest child of runChildProgram ended: its exit code, or 128 + the
// signal that ended it; 0 when none ran.
int lastChildExitCode();
