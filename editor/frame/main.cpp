// TIMBRIX, the JX-8P tone editor: program entry.
#include "editor/frame/knob_startup.h"
#include "editor/frame/main_menu.h"
#include "editor/frame/settings.h"
#include "editor/frame/startup.h"
#include "editor/frame/user_folders.h"
#include "editor/midi/mpu_port.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/tone_folder.h"
#include "platform/host/machine_start.h"
#include "platform/runtime/textscreen.h"
#include <string>

// Brings the program up in stages, from the machine through settings, tone folder and editor state
// to graphics, then stays in the menu loop until quitting. The editor shuts down before the
// machine stops, and its code becomes the exit code.
int main(int argc, char** argv) {
  editorPlaces.asked = takeUserFoldersSwitch(argc, argv);
  programArgCount = argc;
  programArgs = argv;
  std::string machineError;
  if (!machineStart("TIMBRIX", machineError)) {
    textWriteLine(machineError.c_str());
    return 1;
  }

  resetMidiInputQueue();
  // Parses the argument list stored above; an unknown switch ends the program in here.
  initSettings();
  removeLeftoverTemporaryFiles(editorPlaces.settingsFile.c_str());
  ensureToneFolder();
  readKnobFileAtStart();
  allNotesOffEverywhere();
  initEditorState();
  checkMouse();
  startGraphics();
  openMainMenu();

  runMainMenu();

  int code = shutDownEditor();
  machineStop();
  return code;
}
