// The Save Tone dialog: a full screen of character keys on which the user composes
// a file name of up to eight characters, by mouse or by typing, and saves the tone
// under it in the sysex directory. The purpose says which flag a successful save
// sets, so that the caller can go on with the action it warned about.
#include "editor/screens/save_tone_dialog.h"

#include "editor/ui/action_trace.h"
#include "editor/tone/editor_settings.h"
#include "editor/tone/tone_folder.h"
#include "editor/screens/save_key_table.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/tone_bank.h"
#include "editor/tone/tone_files.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/host/files.h"
#include "platform/video/graphics.h"
#include "platform/host/replacing_file.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int overwriteDeclinedMillis = 200;

constexpr EmbossStyle titleStyle = {12, colourLightCyan, colourDarkGrey, colourCyan};
constexpr EmbossStyle buttonStyle = {8, colourLightGreen, colourDarkGrey, colourGreen};
constexpr EmbossStyle buttonPressedStyle = {8, colourLightGrey, colourDarkGrey, colourGreen};
constexpr EmbossStyle keyStyle = {7, colourWhite, colourDarkGrey, colourLightGrey};
constexpr EmbossStyle nameStyle = {12, colourYellow, colourDarkGrey, colourBrown};
constexpr EmbossStyle proposalTakenStyle = {12, colourLightRed, colourDarkGrey, colourRed};

// The dialog's state while it runs; nothing of it outlives one opening.
struct SaveDialog {
  char name[saveNameMax + 1];
  char proposal[saveNameMax + 1];
  bool armed;
  bool finished;
  bool newBank;   // the file is a new bank, not the tone
  const ToneBank* bank;   // saveBankDialog: the file is this bank, not the tone
};
char savedPath[sizeof editorSettings.sysexDir + saveNameMax + 5];
const char* const newBankProposal = "NEWBANK";
// What the dialog writes: the tone, a new bank of cleared tones, or a given bank.
enum SavedThing { savingTone, savingNewBank, savingGivenBank };
const ToneBank* givenBank = nullptr;        // saveBankDialog's, for its one opening
const char* givenProposal = newBankProposal;

// The dialog's messages in the name panel: small red letters with a dark shadow.
constexpr int messageLineY = 350;
constexpr int failureLineY = 338;   // a failure and its reason below it
constexpr int reasonLineY = 364;
void panelMessage(const char* text, int y = messageLineY) {
  drawShadowText(320, y, text, colourLightRed, colourDarkGrey, fontSmall, 6, justifyCentreH, justifyCentreV);
}

void drawCancelButton(int, int pressed) {
  drawOutlinedPanel(4, 430, 316, 475, pressed);
  drawEmbossedCentred("CANCEL", 160, 451, pressed ? buttonPressedStyle : buttonStyle);
}

void drawSaveButton(bool pressed) {
  drawOutlinedPanel(322, 430, 634, 475, pressed);
  if (!pressed) drawEmbossedCentred("S A V E", 480, 451, buttonStyle);   // blank while saving
}

void blankNamePanel() { drawOutlinedPanel(4, 300, 634, 400, panelRaised); }

void drawName(const SaveDialog& dialog, const EmbossStyle& style) {
  char text[saveNameMax + 5];
  snprintf(text, sizeof text, "%s.SYX", dialog.name);
  blankNamePanel();
  drawEmbossedCentred(text, 320, 340, style);
}

void drawCharKey(const SaveKey& k) {
  char text[2] = {k.ch, 0};
  drawOutlinedPanel(k.box.left, k.box.top, k.box.left + 100, k.box.top + 26, panelRaised);
  drawEmbossedCentred(text, k.box.left + 50, k.box.top + (k.ch == '_' ? 7 : 12), keyStyle);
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
  drawShadowText(322, 413, hint, colourLightCyan, colourDarkGrey, fontSmall, size, justifyCentreH, justifyCentreV);
}

void drawDialogScreen(const SaveDialog& dialog) {
  drawGreyPage(0);
  drawOutlinedPanel(40, 10, 600, 65, panelRaised);
  drawEmbossedCentred(dialog.bank ? "S A V E  B A N K" : dialog.newBank ? "N E W  B A N K" : "S A V E  T O N E", 320, 30,
                      titleStyle);
  drawCancelButton(0, panelRaised);
  drawSaveButton(false);
  blankNamePanel();
  drawHint();
  for (int k = 0; k < saveCharKeyCount; k++) drawCharKey(saveKeyTable[k]);
  drawOutlinedPanel(428, 266, 634, 292, panelRaised);
  drawEmbossedCentred(dialog.proposal, 531, 277, keyStyle);
  drawEmbossedCentred(".SYX", 320, 340, nameStyle);
}

// A changed name is drawn with the pointer out of the way.
void showName(const SaveDialog& dialog, const EmbossStyle& style) {
  mouseHide();
  drawName(dialog, style);
  mouseShow();
}

void appendChar(SaveDialog& dialog, char ch) {
  size_t n = strlen(dialog.name);
  if (n < saveNameMax) {
    dialog.name[n] = ch;
    dialog.name[n + 1] = 0;
  }
  showName(dialog, nameStyle);
  dialog.armed = true;
  waitButtonsUp();
}

void eraseLastChar(SaveDialog& dialog) {
  size_t n = strlen(dialog.name);
  if (n > 0) dialog.name[n - 1] = 0;
  showName(dialog, nameStyle);
  if (dialog.name[0] == 0) dialog.armed = false;
}

void takeProposal(SaveDialog& dialog) {
  strcpy(dialog.name, dialog.proposal);
  showName(dialog, proposalTakenStyle);
  dialog.armed = dialog.name[0] != 0;
  waitButtonsUp();
}

void cancel() {
  pressButton(drawCancelButton, 0);
  dialogCancel();
}

// Back to composing after a save that did not happen; the pointer comes back with
// the next poll.
void raiseSaveButton() {
  drawSaveButton(false);
  waitMillis(overwriteDeclinedMillis);
}

// The tone written under the name; the flags follow when the dialog closes.
void save(SaveDialog& dialog) {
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
    int answer = readWholeKey();   // an extended key is one key, typed into nothing
    blankNamePanel();
    if (answer != 'O' && answer != 'o') {
      raiseSaveButton();
      return;
    }
  }

  char saving[32];
  snprintf(saving, sizeof saving, "Saving... %s", fileName);
  blankNamePanel();
  drawEmbossedCentred(saving, 320, 340, nameStyle);
  waitMillis(buttonPressMillis);
  bool written = ensureToneFolder() &&
                 (dialog.bank      ? saveBankMessages(path, *dialog.bank)
                  : dialog.newBank ? createEmptyBank(path, uint8_t((editorSettings.midiChannel - 1) & 0x0F))
                                   : saveToneFile(path));
  if (!written) {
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
  snprintf(savedPath, sizeof savedPath, "%s", path);
}

void act(SaveDialog& dialog, int entry) {
  if (entry < 0) return;
  const SaveKey& k = saveKeyTable[entry];
  switch (k.meaning) {
    case saveKeyChar: appendChar(dialog, k.ch); break;
    case saveKeyProposal: takeProposal(dialog); break;
    case saveKeyCancel: cancel(); break;
    case saveKeySave: save(dialog); break;
    case saveKeyNothing: break;
  }
}

void runSaveDialog(SavedThing thing, SavePurpose purpose) {
  savedPath[0] = '\0';
  SaveDialog dialog{};
  dialog.newBank = thing != savingTone;
  dialog.bank = thing == savingGivenBank ? givenBank : nullptr;
  if (dialog.newBank) {
    snprintf(dialog.proposal, sizeof dialog.proposal, "%s", dialog.bank ? givenProposal : newBankProposal);
  } else {
    answersWithdrawn();
    syncImageFromSlots();
    buildSaveProposal(dialog.proposal);
  }
  mouseHide();
  drawDialogScreen(dialog);

  while (!dialog.finished && !editorState.dialogCancelled) {
    // An extended key's scan code must not be typed as a letter.
    InputEvent e = pollEventWholeKey();
    mouseShow();
    if (!isFileNameKey(e.key) && e.buttons == 0) continue;

    int upper = fileNameUpper(e.key);
    if (isFileNameChar(upper)) {
      appendChar(dialog, char(upper));
      e.buttons = 0;   // appendChar waited for the buttons to come up
    } else if (e.key == keyBackspace) {
      eraseLastChar(dialog);
    } else if (e.key == keyEsc) {
      cancel();
    } else if (e.key == keyEnter) {
      save(dialog);
    } else if (e.buttons == 1) {
      act(dialog, hitSaveKey(e.x, e.y));
      mouseRead(e.x, e.y, e.buttons);
    }

    if (e.buttons == 2 && e.y < 430 && !dialog.finished && !editorState.dialogCancelled) {
      eraseLastChar(dialog);
      waitButtonsUp();
    }
  }

  // A save sets the flags its purpose asks for; a dialog left without one leaves
  // toneModified and confirmLoad as they were, so the caller's warning still holds.
  if (dialog.finished && !dialog.newBank) {
    toneSaved(purpose);
    markToneSaved();
  }
  dialogClosed();
}

}  // namespace

const char* savedFilePath() { return savedPath; }

void saveToneDialog(SavePurpose purpose) { runSaveDialog(savingTone, purpose); }

void saveNewBankDialog() { runSaveDialog(savingNewBank, saveForItself); }

void saveBankDialog(const ToneBank& bank, const char* proposal) {
  givenBank = &bank;
  givenProposal = proposal;
  runSaveDialog(savingGivenBank, saveForItself);
  givenBank = nullptr;
  givenProposal = newBankProposal;
}
