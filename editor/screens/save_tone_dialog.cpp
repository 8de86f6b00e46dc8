// The Save Tone dialog: a full screen of character keys on which the user composes
// a file name of up to eight characters, by mouse or by typing, and saves the tone
// under it in the sysex directory. The purpose letter says which flag a successful
// save sets, so that the caller can go on with the action it warned about.
#include "editor/screens/save_tone_dialog.h"

#include "editor/frame/action_trace.h"
#include "editor/frame/editor_settings.h"
#include "editor/frame/tone_folder.h"
#include "editor/screens/save_key_table.h"
#include "editor/tone/tone_files.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "platform/replacing_file.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int buttonPressMillis = 250;
constexpr int overwriteDeclinedMillis = 200;

struct TextStyle {
  int size, highlight, shadow, face;
};
constexpr TextStyle titleStyle = {12, 11, 8, 3};
constexpr TextStyle buttonStyle = {8, 10, 8, 2};
constexpr TextStyle buttonPressedStyle = {8, 7, 8, 2};
constexpr TextStyle keyStyle = {7, 15, 8, 7};
constexpr TextStyle nameStyle = {12, 14, 8, 6};
constexpr TextStyle proposalTakenStyle = {12, 12, 8, 4};

// The dialog's state while it runs; nothing of it outlives one opening.
struct SaveDialog {
  char name[saveNameMax + 1];
  char proposal[saveNameMax + 1];
  bool armed;
  bool finished;
};
SaveDialog dialog;

void emboss(const char* text, int x, int y, const TextStyle& s) {
  drawEmbossedText(text, x, y, fontSmall, s.size, s.highlight, s.shadow, s.face, justifyCentreH);
}

// The dialog's messages in the name panel: small red letters with a dark shadow.
constexpr int messageLineY = 350;
constexpr int failureLineY = 338;   // a failure and its reason below it
constexpr int reasonLineY = 364;
void panelMessage(const char* text, int y = messageLineY) {
  drawShadowText(320, y, text, 12, 8, fontSmall, 6, justifyCentreH, justifyCentreV);
}

void drawCancelButton(bool pressed) {
  drawPanel(4, 430, 316, 475, pressed, 7, 1);
  emboss("CANCEL", 160, 451, pressed ? buttonPressedStyle : buttonStyle);
}

void drawSaveButton(bool pressed) {
  drawPanel(322, 430, 634, 475, pressed, 7, 1);
  if (!pressed) emboss("S A V E", 480, 451, buttonStyle);   // blank while saving
}

void blankNamePanel() { drawPanel(4, 300, 634, 400, 0, 7, 1); }

void drawName(const TextStyle& style) {
  char text[saveNameMax + 5];
  snprintf(text, sizeof text, "%s.SYX", dialog.name);
  blankNamePanel();
  emboss(text, 320, 340, style);
}

void drawCharKey(const SaveKey& k) {
  char text[2] = {k.ch, 0};
  drawPanel(k.x1, k.y1, k.x1 + 100, k.y1 + 26, 0, 7, 1);
  emboss(text, k.x1 + 50, k.y1 + (k.ch == '_' ? 7 : 12), keyStyle);
}

// The hint under the name panel, size 6 where the small font's letters leave it
// room on the screen, else the largest size that keeps it whole.
void drawHint() {
  const char* hint = "Mouse buttons: LEFT to select char, RIGHT to erase the last char.";
  int size = 6;
  for (; size > 1; size--) {
    setTextStyle(fontSmall, size);
    if (textWidth(hint) <= 630) break;
  }
  drawShadowText(322, 413, hint, 11, 8, fontSmall, size, justifyCentreH, justifyCentreV);
}

void drawDialogScreen() {
  setBackgroundColour(0);
  clearScreen();
  setFillColour(7);
  fillBar(0, 0, 639, 479);
  setColour(15);
  drawRectangle(0, 0, 639, 479);
  drawPanel(40, 10, 600, 65, 0, 7, 1);
  emboss("S A V E  T O N E", 320, 30, titleStyle);
  drawCancelButton(false);
  drawSaveButton(false);
  blankNamePanel();
  drawHint();
  for (int k = 0; k < saveCharKeyCount; k++) drawCharKey(saveKeyTable[k]);
  drawPanel(428, 266, 634, 292, 0, 7, 1);
  emboss(dialog.proposal, 531, 277, keyStyle);
  emboss(".SYX", 320, 340, nameStyle);
}

// A changed name is drawn with the pointer out of the way.
void showName(const TextStyle& style) {
  mouseHide();
  drawName(style);
  mouseShow();
}

void waitForButtonsUp() {
  int x, y, buttons;
  mouseRead(x, y, buttons);
  while (buttons != 0) {
    platformService(true);
    mouseRead(x, y, buttons);
  }
}

// A key read as the dialog's answer; an extended key counts as one key, its scan
// code is not left behind to be typed into the name.
int readOneKey() {
  int key = readKey();
  if (key == 0) readKey();
  return key;
}

void appendChar(char ch) {
  size_t n = strlen(dialog.name);
  if (n < saveNameMax) {
    dialog.name[n] = ch;
    dialog.name[n + 1] = 0;
  }
  showName(nameStyle);
  dialog.armed = true;
  waitForButtonsUp();
}

void eraseLastChar() {
  size_t n = strlen(dialog.name);
  if (n > 0) dialog.name[n - 1] = 0;
  showName(nameStyle);
  if (dialog.name[0] == 0) dialog.armed = false;
}

void takeProposal() {
  strcpy(dialog.name, dialog.proposal);
  showName(proposalTakenStyle);
  dialog.armed = dialog.name[0] != 0;
  waitForButtonsUp();
}

void cancel() {
  mouseHide();
  drawCancelButton(true);
  waitMillis(buttonPressMillis);
  dialogCancelled = 1;
}

// Back to composing after a save that did not happen; the pointer comes back with
// the next poll.
void raiseSaveButton() {
  drawSaveButton(false);
  waitMillis(overwriteDeclinedMillis);
}

void save(char purpose) {
  if (!dialog.armed) return;
  mouseHide();
  drawSaveButton(true);
  char fileName[saveNameMax + 5];
  snprintf(fileName, sizeof fileName, "%s.syx", dialog.name);
  char path[sizeof editorSettings.sysexDir + sizeof fileName];
  snprintf(path, sizeof path, "%s%s", editorSettings.sysexDir, fileName);

  if (fileExists(path)) {
    blankNamePanel();
    panelMessage("FILE EXISTS!!! ESC to CANCEL, O to OVERWRITE!");
    int answer = readOneKey();
    blankNamePanel();
    if (answer != 'O' && answer != 'o') {
      raiseSaveButton();
      return;
    }
  }

  char saving[32];
  snprintf(saving, sizeof saving, "Saving... %s", fileName);
  blankNamePanel();
  emboss(saving, 320, 340, nameStyle);
  waitMillis(buttonPressMillis);
  if (!ensureToneFolder() || !saveToneFile(path)) {
    // Nothing was written and any old file is as it was: say so and why, and stay,
    // so the user can pick another name or cancel with the tone still unsaved.
    char failed[64];
    snprintf(failed, sizeof failed, "SAVE FAILED!!! %s could not be written.", fileName);
    blankNamePanel();
    panelMessage(failed, failureLineY);
    panelMessage(lastFileError(), reasonLineY);
    char trace[160];
    snprintf(trace, sizeof trace, "save failed: %s", lastFileError());
    traceAction(trace);
    raiseSaveButton();
    return;
  }

  dialog.finished = true;
  toneModified = 0;
  if (purpose == 'n') confirmNew = 1;
  if (purpose == 'q') confirmQuit = 1;
  if (purpose == 'l') confirmLoad = 1;
}

void act(int entry, char purpose) {
  if (entry < 0) return;
  const SaveKey& k = saveKeyTable[entry];
  switch (k.meaning) {
    case saveKeyChar: appendChar(k.ch); break;
    case saveKeyProposal: takeProposal(); break;
    case saveKeyCancel: cancel(); break;
    case saveKeySave: save(purpose); break;
    case saveKeyNothing: break;
  }
}

}  // namespace

void saveToneDialog(char purpose) {
  confirmNew = 0;
  confirmQuit = 0;
  syncImageFromSlots();
  dialog = SaveDialog{};
  buildSaveProposal(dialog.proposal);
  mouseHide();
  drawDialogScreen();

  while (!dialog.finished && !dialogCancelled) {
    int key, x, y, buttons;
    pollInput(key, x, y, buttons);
    mouseShow();
    if (key == 0) {
      readKey();   // an extended key's scan code must not be typed as a letter
      key = ' ';
    }
    if (!isFileNameKey(key) && buttons == 0) continue;

    int upper = fileNameUpper(key);
    if (isFileNameChar(upper)) {
      appendChar(char(upper));
      buttons = 0;   // appendChar waited for the buttons to come up
    } else if (key == keyBackspace) {
      eraseLastChar();
    } else if (key == keyEsc) {
      cancel();
    } else if (key == keyEnter) {
      save(purpose);
    } else if (buttons == 1) {
      act(hitSaveKey(x, y), purpose);
      mouseRead(x, y, buttons);
    }

    if (buttons == 2 && y < 430 && !dialog.finished && !dialogCancelled) {
      eraseLastChar();
      waitForButtonsUp();
    }
  }

  // A save sets the flags its purpose asks for; a dialog left without one leaves
  // toneModified and confirmLoad as they were, so the caller's warning still holds.
  if (dialog.finished) {
    toneModified = 0;
    confirmLoad = 1;
  }
  dialogCancelled = 0;
}
