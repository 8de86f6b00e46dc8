// TIMBRIX, the JX-8P tone editor: program entry.
#include "editor/frame/main_menu.h"
#include "editor/frame/settings.h"
#include "editor/frame/startup.h"
#include "editor/frame/tone_folder.h"
#include "editor/frame/user_folders.h"
#include "editor/midi/mpu_port.h"
#include "editor/tone/synth_messages.h"
#include "platform/host/machine_start.h"
#include "platform/runtime/textscreen.h"
#include <string>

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
  initSettings();
  removeLeftoverTemporaryFiles();
  ensureToneFolder();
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
