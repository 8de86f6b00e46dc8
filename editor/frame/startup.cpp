/*
 * Takes the editor from the text screen into graphics and back out. Shared state starts with a
 * cleared tone, the display is checked while messages can still go to the text screen, and only
 * then is graphics mode entered. A driver or display failure ends the process through
 * leaveProgram, whereas a normal shutdown hands an exit code back to its caller.
 */
#include "editor/frame/startup.h"

#include "editor/frame/main_menu.h"
#include "editor/frame/settings.h"
#include "editor/frame/version.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"
#include "platform/machine/machine.h"
#include "platform/runtime/textscreen.h"
#include "platform/presentation/graphics_mode.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void leaveProgram(int code) {
  // exit does not return, so the machine has to be stopped first.
  machineStop();
  exit(code);
}

void initEditorState() {
  editorStarted();
  clearTone();
  // Takes the modified flag as the calls above leave it, so it stays last.
  startToneHistory(editorState.toneModified);
}

void checkMouse() {
  if (mouseDetect()) return;
  textWriteLine("No MOUSE driver found! Mouse support disabled.");
  textWriteLine("Press any key to continue...");
  textWaitKey(false);
}

static void failWith(const char* message, int code) {
  std::string line = std::string(message) + graphicsErrorText();
  textWriteLine(line.c_str());
  leaveProgram(code);
}

void startGraphics() {
  // The first failure skips the remaining registrations, so no later one comes between it and the
  // error text failWith reads.
  bool registered = registerDisplayDriver(driverCga) && registerDisplayDriver(driverEgaVga);
  for (int font = fontTriplex; registered && font <= fontGothic; font++) registered = registerStrokeFont(font);
  if (!registered) failWith("GFX Initialisation Failure: ", 1);

  int adapter = detectAdapter();
  if (adapter != adapterVga && adapter != adapterMcga && adapter != adapter8514) {
    textWriteLine("TIMBRIX needs a VGA or compatible graphics device!");
    if (graphicsErrorText()[0]) textWriteLine(graphicsErrorText());   // what the host said of its display
    leaveProgram(0);
  }
  textWriteLine("TIMBRIX loading...");
  waitMillis(500);
  if (!enterGraphics()) failWith("Graphics init error: ", 1);
}

void openMainMenu() {
  clearScreen();
  drawMainMenu();
  mouseSetXRange(1, 639);
  mouseSetYRange(1, 479);
  mouseSetPos(320, 240);
  traceAction("main menu ready");
}

int shutDownEditor() {
  mouseHide();
  writeSettingsFile();
  closeGraphics();
  textClear();
  char farewell[64];
  snprintf(farewell, sizeof farewell, "Thank you for using TIMBRIX, %s", programVersion);
  textWriteLine(farewell);
  return 0;
}
