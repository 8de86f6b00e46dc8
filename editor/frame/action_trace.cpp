/*
 * Prints events to standard error while JXP_TRACE asks for it. Both functions look the variable up
 * afresh at each call, so no set-up call or stored state is needed.
 */
#include "editor/frame/action_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static bool traceOn() {
  const char* setting = getenv("JXP_TRACE");
  return setting && setting[0] && strcmp(setting, "0") != 0;
}

void traceAction(const char* event) {
  if (traceOn()) fprintf(stderr, "trace: %s\n", event);
}

void traceActionNumber(const char* event, int number) {
  if (traceOn()) fprintf(stderr, "trace: %s %d\n", event, number);
}
