// The synthesizer's channel as its messages tell it, and the line that says so
// while it is not the editor's.
#include "editor/screens/channel_mismatch.h"

#include "editor/ui/action_trace.h"
#include "editor/tone/editor_settings.h"
#include "editor/midi/synth_messages.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/video/graphics.h"

#include <cctype>
#include <cstdio>
#include <cstring>

void synthChannelTold(SynthChannel& synth, const IncomingMessage& m) {
  if (m.kind == incomingWholeTone || m.kind == incomingProgramChange || m.kind == incomingToneParameters)
    synth.heard = uint8_t(m.channel + 1);
}

bool channelsDisagree(const SynthChannel& synth, int editorChannel) {
  return synth.heard != 0 && synth.heard != editorChannel;
}

int channelAfterTakeOver(const SynthChannel& synth, int editorChannel) {
  return channelsDisagree(synth, editorChannel) ? synth.heard : editorChannel;
}

void mismatchLineText(const SynthChannel& synth, int editorChannel, char key, char text[mismatchLineLength]) {
  snprintf(text, mismatchLineLength, "JX-8P sends on channel %d, the editor uses %d: press %c to use %d", synth.heard,
           editorChannel, key, synth.heard);
}

namespace {

// Where each screen has room for the line: a strip its picture leaves empty, cleared
// to the screen's background before the line is drawn anew.
struct MismatchPlace {
  char key;
  int clearLeft, clearTop, clearRight, clearBottom;
  int background;
  void (*draw)(const char* text);
};

// The main menu: below the buttons, embossed in the hot letters' colours.
constexpr int menuLineX = 320, menuLineY = 460;
const EmbossStyle menuLineStyle = {5, colourYellow, colourDarkGrey, colourBrown};
void drawOnMainMenu(const char* text) { drawEmbossedCentred(text, menuLineX, menuLineY, menuLineStyle); }

// Edit Tone: between the TUNE boxes and the captions of the middle row, in the
// colours of the COMPARE label, in the size of the section titles.
constexpr int editLineX = 227, editLineTop = 142;
constexpr int editLineColour = colourYellow, editLineShadow = colourBlack, editLineSize = 4;
void drawOnEditTone(const char* text) {
  drawShadowText(editLineX, editLineTop, text, editLineColour, editLineShadow, fontSmall, editLineSize, justifyCentreH,
                 justifyTop);
  // As the screen's own picture leaves the drawing state.
  setTextStyle(fontSmall, 2);
  setColour(colourLightGrey);
}

const MismatchPlace places[] = {
    {'U', 4, 444, 635, 476, 7, drawOnMainMenu},      // mismatchOnMainMenu
    {'J', 0, 138, 453, 152, 8, drawOnEditTone},      // mismatchOnEditTone
};

SynthChannel synth = {0};
char shown[mismatchLineLength];    // what the screen shows now; empty for nothing
char traced[mismatchLineLength];   // what the trace last named

void wantedText(MismatchScreen screen, char text[mismatchLineLength]) {
  text[0] = 0;
  if (channelsDisagree(synth, editorSettings.midiChannel))
    mismatchLineText(synth, editorSettings.midiChannel, places[screen].key, text);
}

// The trace names each text once when it first shows, and the line's going.
void traceLine() {
  if (strcmp(traced, shown) == 0) return;
  snprintf(traced, sizeof traced, "%s", shown);
  char event[mismatchLineLength + 24];
  snprintf(event, sizeof event, "mismatch line %s", shown[0] ? shown : "gone");
  traceAction(event);
}

}  // namespace

void synthMessageHeard(const IncomingMessage& m) { synthChannelTold(synth, m); }

void synthToneFoundOn(int channel) { synth.heard = uint8_t(channel); }

bool channelMismatchShown() { return channelsDisagree(synth, editorSettings.midiChannel); }

bool isTakeChannelKey(MismatchScreen screen, int key) {
  return key > 0 && key < 128 && toupper(key) == places[screen].key;
}

bool takeSynthChannel() {
  int channel = channelAfterTakeOver(synth, editorSettings.midiChannel);
  if (channel == editorSettings.midiChannel) return false;
  allNotesOffEverywhere();   // with the old channel, as the MIDI CHANNEL button does
  editorSettings.midiChannel = uint8_t(channel);
  traceActionNumber("midi channel", channel);
  return true;
}

void drawMismatchLine(MismatchScreen screen) {
  wantedText(screen, shown);
  if (shown[0]) places[screen].draw(shown);
  traceLine();
}

void watchMismatchLine(MismatchScreen screen) {
  char text[mismatchLineLength];
  wantedText(screen, text);
  if (strcmp(text, shown) == 0) return;
  const MismatchPlace& place = places[screen];
  mouseHide();
  setFillColour(place.background);
  fillBar(place.clearLeft, place.clearTop, place.clearRight, place.clearBottom);
  snprintf(shown, sizeof shown, "%s", text);
  if (shown[0]) place.draw(shown);
  mouseShow();
  traceLine();
}
