// RANDOM and CLEAR of the Edit Tone screen. Both replace the whole tone and send it;
// while the tone holds unsaved changes they first ask in the centre box whether to
// cancel, save first or go on.
#include "editor/screens/random_clear_tone.h"

#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/save_tone_dialog.h"
#include "editor/tone/editor_state.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"

namespace {

constexpr int vcaLevel = 41;
constexpr int vcfCutoff = 34;
constexpr int audibleMinimum = 64;

void promptText(const char* text, int x, int y, int size, int highlight, int face) {
  drawEmbossedText(text, x, y, fontSmall, size, highlight, colourDarkGrey, face, justifyCentreH);
}

// The random tone's generator: xorshift32, seeded from the time of day each time a
// tone is made.
uint32_t randomState = 1;

void seedFromTimeOfDay() {
  TimeOfDay t = timeOfDay();
  uint32_t hundredths = uint32_t(((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths);
  // Spread the seed over all 32 bits so that nearby times start far apart; never 0.
  uint32_t s = hundredths * 2654435761u ^ 0x9E3779B9u;
  randomState = s ? s : 1;
}

uint32_t nextRandom() {
  uint32_t x = randomState;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  randomState = x;
  return x;
}

// Uniform over 0..125: draws at or above the largest multiple of 126 are thrown
// away, so every value is equally likely.
int randomParameterValue() {
  const uint32_t span = 126;
  const uint32_t limit = 0xFFFFFFFFu - 0xFFFFFFFFu % span;
  uint32_t r;
  do r = nextRandom();
  while (r >= limit);
  return int(r % span);
}

void makeRandomTone() {
  seedFromTimeOfDay();
  for (int i = firstToneParameterSlot; i <= lastToneParameterSlot; i++)
    tone.slots[i] = int16_t(randomParameterValue());
  for (int i = 0; i < toneNameLength; i++) tone.slots[i] = ' ';
  tone.slots[dco1TuneSlot] = 64;       // "0"
  tone.slots[dco2TuneSlot] = 64;       // "0"
  tone.slots[dco2FineTuneSlot] = 64;   // "+0"
  tone.slots[firstPatchSlot] = 96;     // patch settings as a new tone has them
  for (int i = firstPatchSlot + 1; i <= firstPatchSlot + 5; i++) tone.slots[i] = 0;
  tone.slots[firstPatchSlot + 6] = 64;
  // Never a silent tone: the amplifier and the filter are at least half open.
  if (tone.slots[vcaLevel] < audibleMinimum) tone.slots[vcaLevel] = audibleMinimum;
  if (tone.slots[vcfCutoff] < audibleMinimum) tone.slots[vcfCutoff] = audibleMinimum;
  syncImageFromSlots();
  if (!mpu.noMidi) sendWholeTone();
}

}  // namespace

void askReplaceTone(const char* title) {
  newAnswered(false);
  drawCentreDialogBox();
  promptText(title, 330, 164, 6, 11, 3);
  promptText("W A R N I N G:", 319, 219, 7, 12, 4);
  promptText("ALL DATA WILL BE LOST!!!", 319, 259, 6, 12, 4);
  promptText("C(ancel), S(ave), N(ew Tone)", 320, 289, 6, 12, 4);
  traceAction(title);
  // Only a key typed while the box is up answers it.
  discardWaitingKeys();
  // An extended key cancels as a whole.
  int answer = readWholeKey();
  if (answer == 's' || answer == 'S') {
    saveToneDialog(saveBeforeNew);
    clearScreen();
    drawEditScreen(editScreenWhole);
    drawControl(controlNormalLook, screenEditTone, controlAll);
    return;
  }
  newAnswered(answer == 'n' || answer == 'N');
  restoreCentreArea();
}

namespace {

// The button pressed, then the prompt when the tone is unsaved; true when the tone
// may be replaced.
bool mayReplaceTone(int button, const char* title) {
  clickButton(drawButton, button);
  if (editorState.toneModified)
    askReplaceTone(title);
  else
    newAnswered(true);
  return editorState.confirmNew;
}

}  // namespace

void randomToneAction() {
  if (mayReplaceTone(controlRandom, "R A N D O M I Z E R")) {
    makeRandomTone();
    toneRandomised();
  }
  drawControl(controlNormalLook, screenEditTone, controlAll);
  mouseShow();
}

void clearToneAction() {
  if (mayReplaceTone(controlClear, "C L E A R  T O N E")) {
    clearTone();
    if (!mpu.noMidi) sendWholeTone();
    toneCleared();
    drawControl(controlNormalLook, screenEditTone, controlAll);
  }
  mouseShow();
}
