// Reading KNOBS.TXT at start.
#include "editor/frame/knob_startup.h"

#include <string>

#include "editor/tone/knob_map.h"
#include "editor/ui/action_trace.h"
#include "platform/runtime/textscreen.h"

void readKnobFileAtStart() {
  // When readKnobFile returns false nothing is written, not even the empty line at the end.
  if (!readKnobFile()) return;
  std::string said = std::string(knobFileName) + ": " + std::to_string(knobCount(knobMap)) + " knobs";
  textWriteLine(said.c_str());
  // Each problem goes both to the screen and to the trace, where scripted runs can see it.
  for (const std::string& problem : knobFileProblems) {
    std::string line = std::string(knobFileName) + " " + problem + " - skipped";
    textWriteLine(line.c_str());
    traceAction(("knob file " + problem).c_str());
  }
  textWriteLine("");
}
