// The main menu's loop and its eight actions, with the warnings that guard an
// unsaved tone and the flags that carry the answers between the screens.
#include "editor/frame/main_menu.h"

#include "editor/frame/action_trace.h"
#include "editor/frame/get_tone.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_tone.h"
#include "editor/screens/help_pages.h"
#include "editor/screens/load_tone_browser.h"
#include "editor/screens/save_tone_dialog.h"
#include "editor/tone/synth_messages.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/presentation/presenter.h"

#include <cctype>

int menuKey = ' ';
int menuMouseX = 0, menuMouseY = 0, menuMouseButtons = 0;

static void pressButton(int index) {
  const MainMenuButton& b = mainMenuButtons[index];
  mouseHide();
  drawPanel(b.x1, b.y1, b.x2, b.y2, 1, 7, 1);
  drawEmbossedText(b.pressedCaption, b.captionX, b.captionY, fontSmall, 9, 7, 8, 2, justifyCentreH);
  traceActionNumber("press", index);
  waitMillis(250);
}

static void redrawMenu() {
  clearScreen();
  drawMainMenu();
}

static void recentrePointer() { mouseSetPos(320, 240); }

static char warningAnswer(const char* prompt) { return static_cast<char>(toupper(showDataLossWarning(prompt))); }

static void runEditToneScreen() {
  traceAction("edit tone");
  editToneScreen();
}

static void loadToneAction() {
  pressButton(menuLoadTone);
  if (toneModified) {
    char answer = warningAnswer("C(ancel), S(ave), L(oad Tone)");
    if (answer == 'S') {
      // The load goes ahead only when the dialog really saved the tone; a save
      // that was cancelled leaves confirmLoad as it finds it.
      confirmLoad = 0;
      traceAction("save tone dialog l");
      saveToneDialog('l');
    } else {
      confirmLoad = answer == 'L';
    }
  } else {
    confirmLoad = 1;
  }
  if (confirmLoad) {
    traceAction("load tone browser");
    loadToneBrowser();
    redrawMenu();
    recentrePointer();
    confirmNew = 0;
    toneModified = 0;
  } else {
    redrawMenu();
    recentrePointer();
  }
  mouseShow();
}

static void saveToneAction() {
  pressButton(menuSaveTone);
  traceAction("save tone dialog a");
  saveToneDialog('a');
  redrawMenu();
  recentrePointer();
  mouseShow();
}

// Opening the Edit Tone screen does not touch toneModified: edits made on an
// earlier visit stay unsaved until they are saved, so a later NEW, LOAD, GET or
// QUIT still warns about them.
static void editToneAction() {
  mouseHide();
  confirmLoad = 1;
  pressButton(menuEditTone);
  runEditToneScreen();
  redrawMenu();
  mouseShow();
}

static void newToneAction() {
  mouseHide();
  confirmNew = 0;
  pressButton(menuNewTone);
  if (toneModified) {
    char answer = warningAnswer("C(ancel), S(ave), N(ew Tone)");
    if (answer == 'S') {
      traceAction("save tone dialog n");
      saveToneDialog('n');
    } else if (answer == 'N') {
      confirmNew = 1;
    } else {
      confirmNew = 0;
    }
  } else {
    confirmNew = 1;
  }
  if (confirmNew) {
    clearTone();
    if (!mpu.noMidi) sendWholeTone();
    runEditToneScreen();
  }
  redrawMenu();
  mouseShow();
}

static void getToneAction() {
  pressButton(menuGetTone);
  if (toneModified) {
    confirmLoad = 0;
    char answer = warningAnswer("C(ancel), S(ave), G(et Tone)");
    if (answer == 'S') {
      traceAction("save tone dialog l");
      saveToneDialog('l');
      redrawMenu();
    } else if (answer == 'G') {
      confirmLoad = 1;
    } else {
      confirmLoad = 0;
    }
  } else {
    confirmLoad = 1;
  }
  if (confirmLoad && !mpu.noMidi) {
    traceAction("get tone");
    getToneFromSynth();
  }
  redrawMenu();
  recentrePointer();
  mouseShow();
}

static void midiChannelAction() {
  mouseHide();
  changeMidiChannel();
  mouseShow();
}

static void helpAction() {
  bool full = menuKey == ' ' ? menuMouseButtons == 1 : toupper(menuKey) != 'I';
  pressButton(menuHelpInfos);
  clearScreen();
  traceAction(full ? "help full" : "help info");
  showHelp(full);
  redrawMenu();
  mouseShow();
}

static void quitAction() {
  pressButton(menuQuit);
  if (confirmLoad && !toneModified) {
    confirmQuit = 1;
  } else {
    char answer = warningAnswer("C(ancel), S(ave), Q(uit)");
    if (answer == 'S') {
      traceAction("save tone dialog q");
      saveToneDialog('q');
    } else if (answer == 'Q') {
      confirmQuit = 1;
    } else {
      confirmQuit = 0;
    }
  }
  if (!confirmQuit) {
    redrawMenu();
    recentrePointer();
    mouseShow();
  }
}

int menuActionForKey(int key) {
  if (translateKey(key) == keyCodeF1) return menuHelpInfos;
  switch (toupper(key)) {
    case 'L': return menuLoadTone;
    case 'S': return menuSaveTone;
    case 'E': return menuEditTone;
    case 'N': return menuNewTone;
    case 'G': return menuGetTone;
    case 'M': return menuMidiChannel;
    case 'H':
    case 'I': return menuHelpInfos;
    case 'Q': return menuQuit;
    default: return menuNone;
  }
}

int menuActionForMouse(int x, int y, int buttons) {
  if (buttons != 1 && buttons != 2) return menuNone;
  return hitMainMenu(x, y);
}

void runMenuAction(int action) {
  switch (action) {
    case menuLoadTone: loadToneAction(); break;
    case menuSaveTone: saveToneAction(); break;
    case menuEditTone: editToneAction(); break;
    case menuNewTone: newToneAction(); break;
    case menuGetTone: getToneAction(); break;
    case menuMidiChannel: midiChannelAction(); break;
    case menuHelpInfos: helpAction(); break;
    case menuQuit: quitAction(); break;
    default: break;
  }
}

void runMainMenu() {
  while (!confirmQuit) {
    if (takeCloseRequest()) {
      // The window's close button is QUIT, with its warning when the tone is
      // unsaved. Other screens leave the request pending until they return here.
      traceAction("close request");
      menuKey = ' ';
      menuMouseButtons = 0;
      runMenuAction(menuQuit);
      continue;
    }
    menuKey = keyWaiting() ? readKey() : ' ';
    mouseShow();
    mouseRead(menuMouseX, menuMouseY, menuMouseButtons);
    int action = menuNone;
    if (menuKey != ' ') {
      action = menuActionForKey(menuKey);
    } else if (menuMouseButtons != 0) {
      action = menuActionForMouse(menuMouseX, menuMouseY, menuMouseButtons);
    } else {
      continue;
    }
    runMenuAction(action);
  }
}
