// Termination requests (SIGTERM, SIGHUP) for programs that must put their state back
// before they end. The signal only leaves a mark; the program ends with exit() at the
// next well-defined point of the machine (every port access, clock read, key check),
// so its exit hooks run on the main thread and never in the middle of a signal.
#pragma once

void terminationSignalsCatch();   // from now on SIGTERM and SIGHUP end at the next point
void terminationCheck();          // a well-defined point: exit(128 + signal) if one came
