// GET TONE: the dump utility receives the synthesizer's current tone into a
// hand-over file, and the first whole-tone message in it becomes the tone.
#include "editor/frame/get_tone.h"
#include "editor/tone/editor_settings.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/tone_files.h"
#include "editor/tone/tone_folder.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/runtime/child_program.h"
#include "platform/host/files.h"
#include "platform/video/graphics.h"
#include "platform/runtime/textscreen.h"

#include <cstdio>
#include <string>

namespace {

// The environment variable in which the dump utility takes settings for the run
// a calling program starts (lines of its settings file, separated by blanks): the
// two programs share nothing but this and the hand-over file.
constexpr char utilitySettingsVariable[] = "JXP_SYXDUMP_SETTINGS";

// The utility's settings for the editor's own card: the MPU-401 at the editor's
// base, polled as the editor polls it; the rest are the utility's own.
std::string utilitySettingsOfOurCard() {
  char text[80];
  snprintf(text, sizeof text, "%s=Interface=MPU Port=0x%X Irq=-1", utilitySettingsVariable,
           unsigned(uint16_t(editorSettings.mpuBase)));
  return text;
}

}  // namespace

void getToneFromSynth() {
  toneFetchBegun();
  drawOutlinedPanel(40, 180, 600, 440, panelRaised);

  char handOverPath[300];
  snprintf(handOverPath, sizeof handOverPath, "%sgetsysex.syx", editorSettings.sysexDir);
  char parameterText[304];
  snprintf(parameterText, sizeof parameterText, " %s", handOverPath);

  int mode = currentGraphicsMode();
  suspendGraphics();
  textClear();
  clearTone();
  // The utility receives only into a name that does not exist yet, and only into
  // a folder that does (when it cannot be made, the utility says why).
  if (fileExists(handOverPath)) deleteFile(handOverPath);
  ensureToneFolder();

  // The editor installs no interrupt handlers of its own; the child starts with
  // the default signal handling (child_program.cpp). A failure of the child (a
  // non-zero exit code) keeps its console on the screen until a key.
  // It gets the settings of the editor's card, so that it listens where the editor
  // does from its very first run on.
  bool started = runChildProgram(editorSettings.utilityPath, parameterText, {utilitySettingsOfOurCard()});

  if (!started) {
    char line[300];
    snprintf(line, sizeof line, "%s not found !", editorSettings.utilityPath);
    textClear();
    textWriteLine(line);
    textWriteLine("");
    textWriteLine("Please press a key to return to TIMBRIX ...");
    textWaitKey(false);   // the key stays for the main menu
  } else if (lastChildExitCode() != 0) {
    // The utility's console says what went wrong: it stays until the user has
    // read it. The key is taken, it is no command for the main menu.
    textWriteLine("");
    textWriteLine("Please press a key to return to TIMBRIX ...");
    textWaitKey(true);
  }
  if (started && fileExists(handOverPath)) {
    extractToneFromDump(handOverPath);
    toneFetched();
    syncSlotsFromImage();
    deleteFile(handOverPath);
  }
  startToneHistory(editorState.toneModified);
  reenterGraphics(mode);
}
