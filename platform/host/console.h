// The console of a text-mode utility: its controlling terminal (/dev/tty), apart from
// the standard streams, so that progress shows on the screen also when standard
// output is redirected. Keys are read from the terminal in raw mode, in which the
// signal keys are plain keys, except Ctrl-C, which does nothing at all; the terminal's own settings come back at
// every exit (normal end, exit(), SIGTERM, SIGHUP). Without a controlling terminal
// the text goes nowhere and no key ever arrives.
#pragma once
#include <string>

// Raw mode from now on, Ctrl-C (SIGINT) and Ctrl-\ (SIGQUIT) ignored, SIGTERM and
// SIGHUP end the program at the next well-defined point through exit().
void consoleBegin();
void consolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool consoleKeyWaiting();   // a well-defined point of the machine; never waits
// The step of a polling loop that found nothing to do: the machine idles until a
// byte or a key arrives, ten milliseconds at most (the virtual clock: advances it
// by one), and takes the interrupts that came due meanwhile.
void consoleIdle();
int consoleReadKey();   // waits for a key: its code, an extended key as 0 then its scan code

// Tests: console text is appended to sink (nullptr: the terminal again), and keys
// can be typed.
void consoleCapture(std::string* sink);
void consoleType(int code);
