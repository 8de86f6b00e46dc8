// The Tone name editor: a box over the Edit Tone screen in which the user builds a
// new name of up to ten characters from on-screen keys or the keyboard, or takes
// over the old name without its spaces. OK stores the name in the tone's ten name
// slots and sends each character; Esc leaves the name as it was.
#include "editor/screens/tone_name_editor.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_control_rects.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/patch_control_rects.h"
#include "editor/screens/tone_name_keys.h"
#include "editor/tone/synth_messages.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/presentation/presenter.h"
#include <cstring>

namespace {

constexpr int nameLength = 10;
constexpr int closeMillis = 250;
constexpr int noKey = '~';   // not a tone name character, so it stands for no key

// One run of the editor.
struct NameEditor {
  char newName[nameLength + 1];    // what the user has built so far
  char proposal[nameLength + 1];   // the old name without its spaces
  char buffer[nameLength];         // what OK stores, always ten characters
  bool finished;
};

NameEditor editor;

bool inToneNameChars(char ch) { return ch != 0 && strchr(toneNameChars, ch) != nullptr; }

void buildProposal() {
  int n = 0;
  for (int i = 0; i < nameLength; i++) {
    char ch = char(tone.slots[i] & 0xFF);
    if (ch != ' ' && inToneNameChars(ch)) editor.proposal[n++] = ch;
  }
  editor.proposal[n] = 0;
}

void drawBox() {
  drawCentreBoxOutline();
  drawControlFrame(2, 9, 0, 7, 0);   // OK, where the Patch setup dialog has it
  setFillColour(0);
  floodFill(163, 152, 7);            // the box stays black
  setColour(15);
  drawRectangle(165, 155, 485, 175);   // the title bar's frame
}

void drawOkLabel() { drawShadowText(465, 320, "OK", 11, 8, fontSmall, 4, justifyCentreH, justifyTop); }

void drawCharKeys() {
  for (int k = 0; k < nameCharKeyCount; k++) {
    int c = k % nameKeyColumns, r = k / nameKeyColumns;
    int x = 171 + 24 * c, y = 181 + 27 * r;
    drawPanel(x, y, x + 19, y + 22, 0, 7, 1);
    char text[2] = {nameKeyTable[k].ch, 0};
    drawEmbossedText(text, x + 10, text[0] == '_' ? y + 8 : y + 9, fontSmall, 7, 15, 8, 7, justifyCentreH);
  }
}

void drawNewName() {
  drawNameField();
  drawEmbossedText(editor.newName, 310, 322, fontSmall, 8, 14, 8, 6, justifyCentreH);
}

void waitForButtonsUp() {
  int x, y, buttons;
  mouseRead(x, y, buttons);
  while (buttons != 0) {
    dosReleaseTimeSlice();
    mouseRead(x, y, buttons);
  }
}

void append(char ch) {
  size_t n = strlen(editor.newName);
  if (n < nameLength) {
    editor.newName[n] = ch;
    editor.newName[n + 1] = 0;
  }
  drawNewName();
  waitForButtonsUp();
}

void eraseLast() {
  size_t n = strlen(editor.newName);
  if (n > 0) editor.newName[n - 1] = 0;
  drawNewName();
}

void takeProposal() {
  strcpy(editor.newName, editor.proposal);
  drawNewName();
  waitForButtonsUp();
}

void accept() {
  drawNewName();
  editor.finished = true;
  size_t n = strlen(editor.newName);
  for (size_t i = 0; i < n; i++) editor.buffer[i] = normaliseChar(editor.newName[i]);
}

void cancel() {
  waitMillis(closeMillis);
  dialogCancelled = 1;
}

void actOnNameKey(int hit) {
  if (hit == nameKeyNone) return;
  if (hit == nameKeyOk) {
    accept();
  } else if (hit == nameKeyProposal) {
    takeProposal();
  } else {
    append(nameKeyTable[hit].ch);
  }
}

void openEditor() {
  mouseHide();
  drawBox();
  drawEmbossedText("T O N E   N A M E", 330, 164, fontSmall, 6, 14, 8, 6, justifyCentreH);
  drawOkLabel();
  confirmNew = 0;
  confirmQuit = 0;
  syncImageFromSlots();
  drawCharKeys();
  drawPanel(315, 262, 478, 289, 0, 7, 1);
  drawNameField();
  buildProposal();
  drawEmbossedText(editor.proposal, 397, 272, fontSmall, 7, 15, 8, 7, justifyCentreH);
  memset(editor.buffer, ' ', sizeof editor.buffer);
  drawShadowText(322, 300, "The RIGHT Mouse button erases the last character.", 11, 8, fontSmall, 4,
                 justifyCentreH, justifyCentreV);
  mouseSetXRange(150, 490);
  mouseSetYRange(150, 350);
  mouseSetPos(320, 240);
  mouseShow();
}

// One poll: a key (or no key) and the mouse, acted on when either means something.
void poll() {
  int key = noKey;
  if (keyWaiting()) {
    key = readKey();
    if (key == 0) {
      readKey();   // an extended key's scan code must not be typed as a letter
      key = noKey;
    }
  }
  int x, y, buttons;
  mouseShow();
  mouseRead(x, y, buttons);
  if (!isToneNameKey(key) && buttons == 0) return;
  mouseHide();
  char upper = char(toneNameUpper(key));
  if (inToneNameChars(upper)) {
    append(upper);
  } else if (key == keyBackspace) {
    eraseLast();
  } else if (key == keyEsc) {
    cancel();
  } else if (key == keyEnter) {
    accept();
  } else if (buttons == 1) {
    actOnNameKey(hitNameKey(x, y));
  } else if (buttons == 2) {
    eraseLast();
    waitForButtonsUp();
  }
}

// A name character drawn at its size reaches one row above its cell's panel, into
// the black ring between the panel and the cell's frame, where drawing the next
// character does not erase it: clear the ring before the new name goes in.
void clearNameCellRing(int cell) {
  const ControlRect& r = editControlRects[cell];
  int keep = getColour();
  setColour(0);
  drawRectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
  setColour(keep);
}

void closeEditor(bool cancelled) {
  toneModified = 1;
  dialogCancelled = 0;
  mouseHide();
  drawControlFrame(2, 9, 1, 7, 0);
  drawOkLabel();
  waitMillis(closeMillis);

  setFillColour(0);
  fillBar(160, 150, 490, 350);
  const ControlRect& logo = editControlRects[controlLogo];
  drawLogo(logo.left + 9, logo.top + 13, 1);
  for (int i = 0; i < redrawUnderDialogCount; i++) drawControl(16, 1, redrawUnderDialog[i]);
  if (!cancelled) {
    for (int i = 0; i < nameLength; i++) {
      tone.slots[i] = int16_t(uint8_t(editor.buffer[i]));
      clearNameCellRing(i);
      drawControl(16, 1, i);
      if (!mpu.noMidi) sendToneParameter(uint16_t(i));
    }
  }
  drawEditScreen(2);
  // The static texts just drawn again reach into the tracks beside them, where the
  // knobs had cleared them: draw every control once more so that the screen is
  // exactly as it was, apart from the new name.
  drawControl(16, 1, controlAll);
  mouseSetXRange(0, 639);
  mouseSetYRange(0, 479);
  mouseShow();
}

}  // namespace

void drawNameField() {
  setColour(15);
  drawRectangle(171, 310, 440, 340);
  setFillColour(0);
  floodFill(173, 312, 15);
  setFillColour(7);
  floodFill(173, 312, 15);
}

void toneNameEditor() {
  editor = NameEditor{};
  openEditor();
  while (!editor.finished && !dialogCancelled) poll();
  closeEditor(!editor.finished);
}
