// The main menu's loop and its eight actions, with the warnings that guard an
// unsaved tone and the flags that carry the answers between the screens.
#include "editor/frame/main_menu.h"

#include "editor/frame/connection_check.h"
#include "editor/frame/get_tone.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/channel_mismatch.h"
#include "editor/screens/data_loss_warning.h"
#include "editor/screens/edit_tone.h"
#include "editor/screens/help_pages.h"
#include "editor/screens/load_tone_browser.h"
#include "editor/screens/save_tone_dialog.h"
#include "editor/midi/synth_messages.h"
#include "editor/screens/synth_follower.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/video/graphics.h"
#include "platform/runtime/service.h"

#include <cctype>

// A menu button stays pressed: the screen it leads to replaces the menu.
static void drawPressedButton(int index, int) {
  const MainMenuButton& b = mainMenuButtons[index];
  drawOutlinedPanel(b.box, panelPressed);
  drawEmbossedText(b.pressedCaption, b.captionX, b.captionY, fontSmall, 9, colourLightGrey, colourDarkGrey, colourGreen,
                   justifyCentreH);
  traceActionNumber("press", index);
}

static void pressMenuButton(int index) { pressButton(drawPressedButton, index); }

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

// Before LOAD and GET: the warning when the tone is unsaved, answered by goAhead,
// by S (the Save Tone dialog first) or by anything else (cancel). The load goes
// ahead only when the dialog really saved the tone: a save that was cancelled
// leaves confirmLoad false. True when the Save Tone dialog ran.
static bool askBeforeLoading(const char* prompt, char goAhead) {
  if (!editorState.toneModified) {
    loadAnswered(true);
    return false;
  }
  loadAnswered(false);
  char answer = warningAnswer(prompt);
  if (answer != 'S') {
    loadAnswered(answer == goAhead);
    return false;
  }
  traceAction("save tone dialog l");
  saveToneDialog(saveBeforeLoad);
  return true;
}

static void loadToneAction() {
  pressMenuButton(menuLoadTone);
  askBeforeLoading("C(ancel), S(ave), L(oad Tone)", 'L');
  if (editorState.confirmLoad) {
    traceAction("load tone browser");
    loadToneBrowser();
    redrawMenu();
    recentrePointer();
    toneLoaded();
  } else {
    redrawMenu();
    recentrePointer();
  }
  mouseShow();
}

static void saveToneAction() {
  pressMenuButton(menuSaveTone);
  traceAction("save tone dialog a");
  saveToneDialog(saveForItself);
  redrawMenu();
  recentrePointer();
  mouseShow();
}

// Opening the Edit Tone screen does not touch toneModified: edits made on an
// earlier visit stay unsaved until they are saved, so a later NEW, LOAD, GET or
// QUIT still warns about them.
static void editToneAction() {
  mouseHide();
  loadAnswered(true);
  pressMenuButton(menuEditTone);
  runEditToneScreen();
  redrawMenu();
  mouseShow();
}

static void newToneAction() {
  mouseHide();
  newAnswered(false);
  pressMenuButton(menuNewTone);
  if (editorState.toneModified) {
    char answer = warningAnswer("C(ancel), S(ave), N(ew Tone)");
    if (answer == 'S') {
      traceAction("save tone dialog n");
      saveToneDialog(saveBeforeNew);
    } else {
      newAnswered(answer == 'N');
    }
  } else {
    newAnswered(true);
  }
  if (editorState.confirmNew) {
    clearTone();
    startToneHistory(editorState.toneModified);
    if (!mpu.noMidi) sendWholeTone();
    runEditToneScreen();
  }
  redrawMenu();
  mouseShow();
}

static void getToneAction() {
  pressMenuButton(menuGetTone);
  if (askBeforeLoading("C(ancel), S(ave), G(et Tone)", 'G')) redrawMenu();
  if (editorState.confirmLoad && !mpu.noMidi) {
    traceAction("get tone");
    getToneFromSynth();
  }
  redrawMenu();
  recentrePointer();
  mouseShow();
}

static void connectionCheckAction() {
  mouseHide();
  connectionCheck();
  redrawMenu();
  mouseShow();
}

// What the synthesizer sent while the menu waited, in the order it came: a whole
// tone is taken as GET TONE takes it and shown on the Edit Tone screen (which
// follows what comes after it); parameters change the tone in memory, as the Edit
// Tone screen's controls would show them.
static void followSynthInMenu() {
  IncomingMessage m;
  while (followerNext(m)) {
    if (m.kind == incomingToneParameters) {
      if (onEditorChannel(m)) takeArrivedParameters(m);
      continue;
    }
    bool warned = false;
    if (takeArrivedTone(m, warned)) {
      editToneAction();
    } else if (warned) {
      redrawMenu();
      mouseShow();
    }
  }
  if (followerInputLeft()) idleNextMomentAt(platformMillis());   // the next look comes at once
}

// U while the channel mismatch line shows: the synthesizer's channel becomes the
// editor's, as the connection check's U makes it.
static void takeSynthChannelAction() {
  if (!takeSynthChannel()) return;
  redrawMenu();
  mouseShow();
}

static void midiChannelAction(const InputEvent& e) {
  mouseHide();
  changeMidiChannel(e);
  mouseShow();
}

static void helpAction(const InputEvent& e) {
  bool full = e.key == noKey ? e.buttons == 1 : toupper(e.key) != 'I';
  pressMenuButton(menuHelpInfos);
  clearScreen();
  traceAction(full ? "help full" : "help info");
  showHelp(full);
  redrawMenu();
  mouseShow();
}

static void quitAction() {
  pressMenuButton(menuQuit);
  if (editorState.confirmLoad && !editorState.toneModified) {
    quitAnswered(true);
  } else {
    char answer = warningAnswer("C(ancel), S(ave), Q(uit)");
    if (answer == 'S') {
      traceAction("save tone dialog q");
      saveToneDialog(saveBeforeQuit);
    } else {
      quitAnswered(answer == 'Q');
    }
  }
  if (!editorState.confirmQuit) {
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
    case 'T': return menuConnectionCheck;
    case 'U': return menuTakeSynthChannel;
    default: return menuNone;
  }
}

int menuActionForMouse(int x, int y, int buttons) {
  if (buttons != 1 && buttons != 2) return menuNone;
  return hitMainMenu(x, y);
}

void runMenuAction(int action, const InputEvent& e) {
  switch (action) {
    case menuLoadTone: loadToneAction(); break;
    case menuSaveTone: saveToneAction(); break;
    case menuEditTone: editToneAction(); break;
    case menuNewTone: newToneAction(); break;
    case menuGetTone: getToneAction(); break;
    case menuMidiChannel: midiChannelAction(e); break;
    case menuHelpInfos: helpAction(e); break;
    case menuQuit: quitAction(); break;
    case menuConnectionCheck: connectionCheckAction(); break;
    case menuTakeSynthChannel: takeSynthChannelAction(); break;
    default: break;
  }
}

void runMainMenu() {
  while (!editorState.confirmQuit) {
    if (takeCloseRequest()) {
      // The window's close button is QUIT, with its warning when the tone is
      // unsaved. Other screens leave the request pending until they return here.
      traceAction("close request");
      runMenuAction(menuQuit, InputEvent{noKey, 0, 0, 0});
      followerForget();
      continue;
    }
    InputEvent e = pollEvent();
    mouseShow();
    int action = menuNone;
    if (e.key != noKey) {
      action = menuActionForKey(e.key);
    } else if (e.buttons != 0) {
      action = menuActionForMouse(e.x, e.y, e.buttons);
    } else {
      watchLinkState();
      followSynthInMenu();
      watchMismatchLine(mismatchOnMainMenu);
      continue;
    }
    runMenuAction(action, e);
    // What arrived meanwhile was meant for another screen; the Edit Tone screen
    // follows the synthesizer itself up to its last moment.
    if (action != menuEditTone) followerForget();
  }
}
