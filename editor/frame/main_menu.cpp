// The main menu's picture, its hit test and the MIDI CHANNEL button.
#include "editor/frame/main_menu.h"

#include "editor/ui/action_trace.h"
#include "editor/screens/channel_mismatch.h"
#include "editor/tone/editor_settings.h"
#include "editor/frame/link_state_text.h"
#include "editor/frame/midi_input_notice.h"
#include "editor/frame/version.h"
#include "editor/midi/synth_messages.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/synth_follower.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/machine/machine.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"

#include <cstdio>
#include <cstring>

// Draws the main menu, finds the button under a point and keeps the MIDI line and the channel
// number up to date. One table gives the boxes and captions to both drawing and hit test, so a
// button moved here moves in both. The MIDI line's text is held in linkStateShown: drawMainMenu
// fills and paints it, and watchLinkState later compares fresh text against it and repaints only
// on a difference. The blanks that open a resting caption are the gap its hot letters fill, so
// caption, blanks and hotX must be changed together.
const MainMenuButton mainMenuButtons[mainMenuButtonCount] = {
  {{40, 180, 310, 230}, "  O A D  TONE", "L O A D  TONE", 175, 202, "L", {67, 0}},
  {{330, 180, 600, 230}, "  A V E  TONE", "S A V E  TONE", 475, 202, "S", {367, 0}},
  {{40, 250, 310, 300}, "  D I T  TONE", "E D I T  TONE", 175, 272, "E", {69, 0}},
  {{330, 250, 600, 300}, "  E W  TONE", "N E W  TONE", 475, 272, "N", {385, 0}},
  {{40, 320, 310, 370}, "  E T  TONE", "G E T  TONE", 175, 342, "G", {85, 0}},
  {{330, 320, 600, 370}, " IDI CHANNEL", "MIDI CHANNEL", 445, 342, "M", {349, 0}},
  {{40, 390, 310, 440}, " ELP /  NFOS", "HELP / INFOS", 175, 412, "HI", {75, 205}},
  {{330, 390, 600, 440}, "  U I T", "Q U I T", 475, 412, "Q", {423, 0}},
  {{0, 0, 639, 479}, "", "", 0, 0, "", {0, 0}},
};

// Every text of the menu is embossed, in the small stroked font, centred.
static const EmbossStyle captionAtRest = {9, colourLightGreen, colourDarkGrey, colourGreen};
static const EmbossStyle hotLetter = {9, colourYellow, colourDarkGrey, colourBrown};
static const EmbossStyle captionPressed = {9, colourLightGrey, colourDarkGrey, colourGreen};
static const EmbossStyle channelAtRest = {9, colourLightCyan, colourDarkGrey, colourCyan};
static const EmbossStyle channelPressed = {9, colourLightGrey, colourDarkGrey, colourCyan};
static const EmbossStyle titleStyle = {12, colourLightCyan, colourDarkGrey, colourCyan};
static const EmbossStyle subtitleStyle = {7, colourWhite, colourDarkGrey, colourLightGrey};
static const EmbossStyle synthNameStyle = {7, colourWhite, colourDarkGrey, colourBlack};

// The MIDI line: the second line of the subtitle panel, cleared inside the groove
// below the subtitle's pixels.
static const EmbossStyle linkStateStyle = {7, colourWhite, colourDarkGrey, colourLightGrey};
constexpr int linkStateX = 320, linkStateY = 140;
constexpr int linkStateClearLeft = 44, linkStateClearTop = 128, linkStateClearRight = 596,
              linkStateClearBottom = 161;
static char linkStateShown[linkStateTextLength];
static char linkStateTraced[linkStateTextLength];
static uint64_t linkStateReadAt;
constexpr uint64_t linkStatePollMillis = 1000;

// 596 - 44 - 8 = 544 pixels; centred on 320, the middle of the cleared area, the widest text keeps
// 4 pixels free on either side.
constexpr int linkStateMaxWidth = linkStateClearRight - linkStateClearLeft - 8;

// A port name too long for the panel loses its end to "...".
static void fitLinkState(char text[linkStateTextLength]) {
  // The width depends on the font in force, so the line's own style is set before measuring.
  setTextStyle(fontSmall, linkStateStyle.size);
  size_t length = strlen(text);
  if (textWidth(text) <= linkStateMaxWidth) return;
  // Each round drops one more character and writes the dots over the last three left: "ABCDEFGH"
  // becomes "ABCD...", then "ABC...". The text never grows, so the buffer suffices, and the
  // shortest result is one character with its dots.
  while (length > 4) {
    length--;
    snprintf(text + length - 3, 4, "...");
    if (textWidth(text) <= linkStateMaxWidth) return;
  }
}

static MidiInputNotice inputNotice;

static void currentLinkState(char text[linkStateTextLength]) {
  MidiInputSeen seen = {followerEchoHeardAt(), receivedBytesLost()};
  // In NO MIDI mode the notice is not consulted at all. Otherwise a standing notice has already
  // filled text, and the cable's state is asked for only when there is none.
  if (mpu.noMidi || !midiInputNoticeText(inputNotice, seen, platformMillis(), text))
    linkStateText(machineMidiStatus(), mpu.noMidi != 0, text);
  fitLinkState(text);
}

// The trace names each text once, when it first shows.
static void traceLinkState() {
  if (strcmp(linkStateTraced, linkStateShown) == 0) return;
  snprintf(linkStateTraced, sizeof linkStateTraced, "%s", linkStateShown);
  // "midi line " takes 10 characters, so the 16 extra bytes hold it in front of the longest text.
  char event[linkStateTextLength + 16];
  snprintf(event, sizeof event, "midi line %s", linkStateShown);
  traceAction(event);
}

static void drawLinkStateLine() {
  setFillColour(colourLightGrey);
  // Wiped first, since a shorter text would leave the ends of a longer one standing on both sides.
  fillBar(linkStateClearLeft, linkStateClearTop, linkStateClearRight, linkStateClearBottom);
  drawEmbossedCentred(linkStateShown, linkStateX, linkStateY, linkStateStyle);
  traceLinkState();
}

// The line is looked at on the platform's clock, which is no look of the program's:
// so the menu at rest sleeps its long slices and sees a change within about a second
// and a quarter.
void watchLinkState() {
  uint64_t now = platformMillis();
  if (now - linkStateReadAt < linkStatePollMillis) return;
  // Stamped before the comparison, so an unchanged text also waits a full second for its next
  // look.
  linkStateReadAt = now;
  char text[linkStateTextLength];
  currentLinkState(text);
  if (strcmp(text, linkStateShown) == 0) return;
  snprintf(linkStateShown, sizeof linkStateShown, "%s", text);
  traceLinkState();
  mouseHide();
  drawLinkStateLine();
  mouseShow();
}

static void drawHotLetters(const MainMenuButton& button) {
  // Stops at the string's end or after two letters: "" draws nothing, "L" one letter, "HI" both,
  // each at its own hotX.
  for (int i = 0; i < 2 && button.hotLetters[i]; i++) {
    char letter[2] = {button.hotLetters[i], 0};
    drawEmbossedCentred(letter, button.hotX[i], button.captionY, hotLetter);
  }
}

// Drawn apart from the caption because it changes; x 575 lies right of the caption, still inside
// the button's box, which ends at 600.
static void drawChannelNumber(const EmbossStyle& style) {
  char number[8];
  snprintf(number, sizeof number, "%d", editorSettings.midiChannel);
  drawEmbossedCentred(number, 575, 342, style);
}

void drawMainMenu() {
  mouseHide();
  drawGreyPage(1);

  drawOutlinedPanel(40, 25, 600, 75, panelRaised);
  drawGroove(40, 90, 600, 165);
  drawLogo(55, 38, logoAtRest);
  drawLogo(500, 38, logoAtRest);

  char title[32];
  snprintf(title, sizeof title, "TIMBRIX %s", programVersion);
  drawEmbossedCentred(title, 320, 45, titleStyle);
  drawEmbossedCentred("Sound Editor for the              Synthesizer", 320, 112, subtitleStyle);
  // The synthesizer's name goes into the gap of the line above in its own colours. Both strings
  // are centred on the same point and padded with blanks to line up, so a change to one needs the
  // same change in the other.
  drawEmbossedCentred("                     ROLAND JX-8P            ", 320, 112, synthNameStyle);
  // Written straight into linkStateShown and stamped with the time, so that watchLinkState
  // compares with what is on the screen and waits a second before its first look. The page is
  // freshly painted, so nothing needs wiping.
  currentLinkState(linkStateShown);
  linkStateReadAt = platformMillis();
  drawEmbossedCentred(linkStateShown, linkStateX, linkStateY, linkStateStyle);
  traceLinkState();

  // Stops before menuBackground: that entry's box is the whole screen, and a panel drawn for it
  // would cover the menu.
  for (int i = 0; i < menuBackground; i++) {
    const MainMenuButton& b = mainMenuButtons[i];
    drawOutlinedPanel(b.box, panelRaised);
  }
  for (int i = 0; i < menuBackground; i++) {
    const MainMenuButton& b = mainMenuButtons[i];
    drawEmbossedCentred(b.restCaption, b.captionX, b.captionY, captionAtRest);
    drawHotLetters(b);
  }
  drawChannelNumber(channelAtRest);
  drawMismatchLine(mismatchOnMainMenu);
  mouseShow();
}

// The full-screen entry has to stay last in the table, or it would win over the buttons. (100,
// 200) gives 0, the LOAD button; (320, 100) lies in no button and gives 8.
int hitMainMenu(int x, int y) {
  return hitTable(mainMenuButtons, mainMenuButtonCount, x, y, mainMenuButtonCount);
}

// The new panel covers the whole button, so caption and number are drawn again in both states. The
// pressed caption is complete in one colour; only the resting one needs its hot letters added.
static void drawMidiChannelButton(int pressed) {
  const MainMenuButton& b = mainMenuButtons[menuMidiChannel];
  drawOutlinedPanel(b.box, pressed);
  if (pressed) {
    drawEmbossedCentred(b.pressedCaption, b.captionX, b.captionY, captionPressed);
    drawChannelNumber(channelPressed);
  } else {
    drawEmbossedCentred(b.restCaption, b.captionX, b.captionY, captionAtRest);
    drawHotLetters(b);
    drawChannelNumber(channelAtRest);
  }
}

void changeMidiChannel(const InputEvent& e) {
  // Must come before the channel is changed, or notes sounding on the old channel would not be the
  // ones silenced.
  allNotesOffEverywhere();
  bool down = e.key == noKey && e.buttons == 2;
  // Reckoned as int, so that the step outside the range can be seen before it is stored: 1 down
  // gives 0, which becomes 16, and 16 up gives 17, which becomes 1.
  int channel = editorSettings.midiChannel + (down ? -1 : 1);
  if (channel == 0) channel = 16;
  if (channel == 17) channel = 1;
  editorSettings.midiChannel = static_cast<uint8_t>(channel);
  traceActionNumber("midi channel", channel);
  drawMidiChannelButton(panelPressed);
  waitMillis(buttonPressMillis);
  drawMidiChannelButton(panelRaised);
}
