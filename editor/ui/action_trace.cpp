#include "editor/ui/action_trace.h"
#include "platform/input/script_player.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

static bool settingOn(const char* name) {
  const char* setting = getenv(name);
  return setting && setting[0] && strcmp(setting, "0") != 0;
}

static bool traceOn() { return settingOn("JXP_TRACE"); }

static void traceTime() {
  if (!settingOn("JXP_TRACE_TIMES")) return;
  timespec at;
  clock_gettime(CLOCK_MONOTONIC, &at);
  fprintf(stderr, "trace at %lld us\n", (long long)at.tv_sec * 1000000 + at.tv_nsec / 1000);
}

// Every line goes to the script player, for its await steps, whether the trace is
// written or not.
void traceAction(const char* event) {
  scriptNoteTrace(event);
  if (!traceOn()) return;
  traceTime();
  fprintf(stderr, "trace: %s\n", event);
}

void traceActionNumber(const char* event, int number) {
  char line[200];
  snprintf(line, sizeof line, "%s %d", event, number);
  traceAction(line);
}
