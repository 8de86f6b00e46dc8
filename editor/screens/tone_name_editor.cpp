// The Tone name editor: a box over the Edit Tone screen in which the user builds a
// new name of up to ten characters from on-screen keys or the keyboard, or takes
// over the old name without its spaces. OK stores the name in the tone's ten name
// slots and sends each character; Esc leaves the name as it was. The box alone
// (toneNameBox) names a bank's tone on the bank page.
#include "editor/screens/tone_name_editor.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_control_rects.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/patch_control_rects.h"
#include "editor/screens/tone_name_keys.h"
#include "editor/screens/tone_undo.h"
#include "editor/tone/editor_state.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"
#include <cstring>

namespace {

constexpr int nameLength = toneNameLength;
constexpr int closeMillis = 250;
constexpr int noNameKey = '~';   // not a tone name character, so it stands for no key

// One run of the editor.
struct NameEditor {
  char oldName[nameLength];        // the name the proposal is made of
  char newName[nameLength + 1];    // what the user has built so far
  char proposal[nameLength + 1];   // the old name without its spaces
  char buffer[nameLength];         // what OK stores, always ten characters
  bool finished;
  bool followsToneUndo;            // Ctrl+Z and Ctrl+Y change the tone in memory (Edit Tone)
};

void takeToneName(char* name) {
  for (int i = 0; i < toneNameLength; i++) name[i] = char(tone.slots[i] & 0xFF);
}

bool inToneNameChars(char ch) { return ch != 0 && strchr(toneNameChars, ch) != nullptr; }

void buildProposal(NameEditor& editor) {
  int n = 0;
  for (int i = 0; i < toneNameLength; i++) {
    char ch = editor.oldName[i];
    if (ch != ' ' && inToneNameChars(ch)) editor.proposal[n++] = ch;
  }
  editor.proposal[n] = 0;
}

// The field with the old name, which a click takes over as the new name.
void drawProposal(NameEditor& editor) {
  drawOutlinedPanel(315, 262, 478, 289, panelRaised);
  buildProposal(editor);
  drawEmbossedText(editor.proposal, 397, 272, fontSmall, 7, colourWhite, colourDarkGrey, colourLightGrey,
                   justifyCentreH);
}

void drawBox() {
  drawCentreBoxOutline();
  drawControlFrame(screenPatchSetup, 9, panelRaised, panelGrey, panelPlain);   // OK, where the Patch setup dialog has it
  setFillColour(colourBlack);
  floodFill(163, 152, 7);            // the box stays black
  setColour(colourWhite);
  drawRectangle(165, 155, 485, 175);   // the title bar's frame
}

void drawOkLabel() {
  drawShadowText(465, 320, "OK", colourLightCyan, colourDarkGrey, fontSmall, 4, justifyCentreH, justifyTop);
}

void drawCharKeys() {
  for (int k = 0; k < nameCharKeyCount; k++) {
    int c = k % nameKeyColumns, r = k / nameKeyColumns;
    int x = 171 + 24 * c, y = 181 + 27 * r;
    drawOutlinedPanel(x, y, x + 19, y + 22, panelRaised);
    char text[2] = {nameKeyTable[k].ch, 0};
    drawEmbossedText(text, x + 10, text[0] == '_' ? y + 8 : y + 9, fontSmall, 7, colourWhite, colourDarkGrey,
                     colourLightGrey, justifyCentreH);
  }
}

void drawNewName(const NameEditor& editor) {
  drawNameField();
  drawEmbossedText(editor.newName, 310, 322, fontSmall, 8, colourYellow, colourDarkGrey, colourBrown, justifyCentreH);
}

void append(NameEditor& editor, char ch) {
  size_t n = strlen(editor.newName);
  if (n < nameLength) {
    editor.newName[n] = ch;
    editor.newName[n + 1] = 0;
  }
  drawNewName(editor);
  waitButtonsUp();
}

void eraseLast(NameEditor& editor) {
  size_t n = strlen(editor.newName);
  if (n > 0) editor.newName[n - 1] = 0;
  drawNewName(editor);
}

void takeProposal(NameEditor& editor) {
  strcpy(editor.newName, editor.proposal);
  drawNewName(editor);
  waitButtonsUp();
}

void accept(NameEditor& editor) {
  drawNewName(editor);
  editor.finished = true;
  size_t n = strlen(editor.newName);
  for (size_t i = 0; i < n; i++) editor.buffer[i] = normaliseChar(editor.newName[i]);
}

void cancel() {
  waitMillis(closeMillis);
  dialogCancel();
}

void actOnNameKey(NameEditor& editor, int hit) {
  if (hit == nameKeyNone) return;
  if (hit == nameKeyOk) {
    accept(editor);
  } else if (hit == nameKeyProposal) {
    takeProposal(editor);
  } else {
    append(editor, nameKeyTable[hit].ch);
  }
}

void openEditor(NameEditor& editor) {
  mouseHide();
  drawBox();
  drawEmbossedText("T O N E   N A M E", 330, 164, fontSmall, 6, colourYellow, colourDarkGrey, colourBrown,
                   justifyCentreH);
  drawOkLabel();
  drawCharKeys();
  drawProposal(editor);
  drawNameField();
  memset(editor.buffer, ' ', sizeof editor.buffer);
  drawShadowText(322, 300, "The RIGHT Mouse button erases the last character.", colourLightCyan, colourDarkGrey,
                 fontSmall, 4, justifyCentreH, justifyCentreV);
  mouseSetXRange(150, 490);
  mouseSetYRange(150, 350);
  mouseSetPos(320, 240);
  mouseShow();
  // The click that opened the editor (on a name cell) may still be held, with the
  // pointer now over a key: only a click made from here on counts.
  waitButtonsUp();
}

// One poll: a key (or no key) and the mouse, acted on when either means something.
void poll(NameEditor& editor) {
  // A typed space is a key here; an extended key is none, its scan code read so
  // that it is not typed as a letter.
  int key = wholeKeyIfWaiting(noNameKey);
  if (key == 0) key = noNameKey;
  InputEvent e{key, 0, 0, 0};
  mouseShow();
  mouseRead(e.x, e.y, e.buttons);
  // Ctrl+Z and Ctrl+Y take back or bring back a change of the tone, such as an
  // earlier name, which the proposal then offers.
  if (editor.followsToneUndo && (key == keyCtrlZ || key == keyCtrlY)) {
    mouseHide();
    if (undoUnderDialog(key == keyCtrlY) >= 0) {
      takeToneName(editor.oldName);
      drawProposal(editor);
    }
    mouseShow();
    return;
  }
  if (!isToneNameKey(key) && e.buttons == 0) return;
  mouseHide();
  char upper = char(toneNameUpper(key));
  if (inToneNameChars(upper)) {
    append(editor, upper);
  } else if (key == keyBackspace) {
    eraseLast(editor);
  } else if (key == keyEsc) {
    cancel();
  } else if (key == keyEnter) {
    accept(editor);
  } else if (e.buttons == 1) {
    actOnNameKey(editor, hitNameKey(e.x, e.y));
  } else if (e.buttons == 2) {
    eraseLast(editor);
    waitButtonsUp();
  }
}

// Runs the box until OK or Esc and shows its OK pressed; the pointer may go
// anywhere again afterwards. True after OK.
bool runBox(NameEditor& editor) {
  openEditor(editor);
  while (!editor.finished && !editorState.dialogCancelled) poll(editor);
  mouseHide();
  drawControlFrame(screenPatchSetup, 9, panelPressed, panelGrey, panelPlain);
  drawOkLabel();
  waitMillis(closeMillis);
  mouseSetXRange(0, 639);
  mouseSetYRange(0, 479);
  return editor.finished;
}

void closeEditor(const NameEditor& editor, bool cancelled) {
  nameEditorClosed();
  setFillColour(colourBlack);
  fillBar(160, 150, 490, 350);
  const Box& logo = editControlRects[controlLogo];
  drawLogo(logo.left + 9, logo.top + 13, logoAtRest);
  for (int i = 0; i < redrawUnderDialogCount; i++) drawControl(controlNormalLook, screenEditTone, redrawUnderDialog[i]);
  if (!cancelled) {
    for (int i = 0; i < toneNameLength; i++) {
      tone.slots[i] = int16_t(uint8_t(editor.buffer[i]));
      clearNameCellRing(i);
      drawControl(controlNormalLook, screenEditTone, i);
      if (!mpu.noMidi) sendToneParameter(uint16_t(i));
    }
  }
  drawEditScreen(editScreenUnderDialog);
  // The static texts just drawn again reach into the tracks beside them, where the
  // knobs had cleared them: draw every control once more so that the screen is
  // exactly as it was, apart from the new name.
  drawControl(controlNormalLook, screenEditTone, controlAll);
  mouseShow();
}

}  // namespace

void drawNameField() {
  setColour(colourWhite);
  drawRectangle(171, 310, 440, 340);
  setFillColour(colourBlack);
  floodFill(173, 312, 15);
  setFillColour(colourLightGrey);
  floodFill(173, 312, 15);
}

void toneNameEditor() {
  NameEditor editor{};
  editor.followsToneUndo = true;
  answersWithdrawn();
  syncImageFromSlots();
  takeToneName(editor.oldName);
  bool named = runBox(editor);
  closeEditor(editor, !named);
}

bool toneNameBox(const char* oldName, char* name) {
  NameEditor editor{};
  memcpy(editor.oldName, oldName, sizeof editor.oldName);
  bool named = runBox(editor);
  dialogClosed();
  if (named) memcpy(name, editor.buffer, sizeof editor.buffer);
  return named;
}
