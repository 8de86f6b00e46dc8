// The texts of the five help pages, in drawing order. The 8x8 font is monospaced
// (8 pixels a character), so the leading spaces of a line put its words behind a
// heading or an overlay drawn in the same row, and the overlays fill gaps left in
// the lines. A ` stands where an apostrophe is meant.
#include "editor/screens/help_page_parts.h"
#include "editor/ui/colours.h"

namespace {

// Main menu, first half: LOAD TONE, SAVE TONE, EDIT TONE.
const PageText page1Texts[] = {
    {90, styleHeading, 6, colourLightCyan, colourCyan, "TIMBRIX - MAIN MENU 1/2"},
    {130, styleHeading, 5, colourLightGreen, colourGreen, "LOAD TONE"},
    {235, styleHeading, 5, colourLightGreen, colourGreen, "SAVE TONE"},
    {320, styleHeading, 5, colourLightGreen, colourGreen, "EDIT TONE"},
    {130, styleLine, 1, colourBlack, 0, "           Shows *.SYX in the directory (-p[dir]). Click file to load."},
    {145, styleLine, 1, colourBlack, 0, "           The        are TIMBRIX 2.x files, the     ed files are"},
    {145, styleLine, 1, colourBlack, 0, "                                                 gray"},
    {160, styleLine, 1, colourBlack, 0, "           from earlier versions of TIMBRIX or other MIDI SysEx data."},
    {180, styleLine, 1, colourBlack, 0, "                            to see other 66 files."},
    {200, styleLine, 1, colourBlack, 0, "                            to return to the main menu."},
    {215, styleLine, 1, colourBlack, 0, "                            searches every tone, finds tones alike."},
    {235, styleLine, 1, colourBlack, 0, "           Click or type character buttons to `compose` the filename."},
    {255, styleLine, 1, colourBlack, 0, "                saves tone *including* patch settings."},
    {275, styleLine, 1, colourBlack, 0, "           CANCEL does not save anything and recalls the main menu."},
    {320, styleLine, 1, colourBlack, 0, "           Click and hold LEFT button over    to move sliders up/down."},
    {340, styleLine, 1, colourBlack, 0, "           Click LEFT or RIGHT button over    to switch values."},
    // Knob icons in the gaps of the two lines above: a slider knob, a switch knob.
    {310, styleKnob, 0, colourLightBlue, 0, ""},
    {330, styleKnob, 0, colourLightRed, 0, ""},
    {360, styleLine, 1, colourBlack, 0, "             Do the same for `TUNE`, `FINE TUNE` and `NAME`."},
    {385, styleLine, 1, colourBlack, 0, "                 opens a menu for the patch settings."},
    {405, styleLine, 1, colourBlack, 0, "                 brings you back to the main menu."},
    {425, styleLine, 1, colourBlack, 0, "                 shows the keyboard shortcuts."},
    {145, styleOverlay, 1, colourWhite, 0, "               relief"},
    {180, styleOverlay, 1, colourLightGreen, 0, "           NEXT / PREV PAGE"},
    {200, styleOverlay, 1, colourLightGreen, 0, "           CANCEL / OK"},
    {215, styleOverlay, 1, colourLightGreen, 0, "           A: LIBRARY"},
    {255, styleOverlay, 1, colourLightGreen, 0, "           SAVE"},
    {275, styleOverlay, 1, colourLightGreen, 0, "           CANCEL"},
    {385, styleOverlay, 1, colourLightGreen, 0, "           PATCH"},
    {425, styleOverlay, 1, colourLightGreen, 0, "           HELP"},
    {405, styleOverlay, 1, colourLightGreen, 0, "           MENU"},
};

// Main menu, second half.
const PageText page2Texts[] = {
    {90, styleHeading, 6, colourLightCyan, colourCyan, "TIMBRIX - MAIN MENU 2/2"},
    {150, styleHeading, 5, colourLightGreen, colourGreen, "GET TONE"},
    {205, styleHeading, 5, colourLightGreen, colourGreen, "NEW TONE"},
    {260, styleHeading, 5, colourLightGreen, colourGreen, "MIDI CHANNEL"},
    {320, styleHeading, 5, colourLightGreen, colourGreen, "HELP / INFOS"},
    {370, styleHeading, 5, colourLightGreen, colourGreen, "QUIT"},
    {150, styleLine, 1, colourBlack, 0, "               After clicking this, press a Tone button on"},
    {165, styleLine, 1, colourBlack, 0, "               your JX-8P to transmit the params to the PC."},
    {205, styleLine, 1, colourBlack, 0, "               Here, TIMBRIX will clear all Tone parameters "},
    {220, styleLine, 1, colourBlack, 0, "               and jump to the EDIT TONE shell."},
    {260, styleLine, 1, colourBlack, 0, "               Select the MIDI Channel to be used from TIMBRIX."},
    {275, styleLine, 1, colourBlack, 0, "               (Use LEFT / RIGHT mouse buttons)"},
    {320, styleLine, 1, colourBlack, 0, "               You are just reading it... "},
    {370, styleLine, 1, colourBlack, 0, "               Don`t forget to save your bombastic sounds!!!"},
};

// Hints and tips.
const PageText page3Texts[] = {
    {100, styleHeading, 5, colourWhite, colourBlack, "You made a new tone, but you can`t hear it?"},
    {125, styleLine, 1, colourBlack, 0, "* The VCA Level and the VCF Cutoff must be greater than 0,"},
    {140, styleLine, 1, colourBlack, 0, "  same for the main volume or the Output Level switch."},
    {160, styleLine, 1, colourBlack, 0, "* Attack and Decay times (ADSR) are too long."},
    {190, styleHeading, 5, colourWhite, colourBlack, "You don`t get the Tone, but you have already selected it?"},
    {205, styleHeading, 5, colourWhite, colourBlack, "Does the Synthesizer not get the Tone you send?"},
    {230, styleLine, 1, colourBlack, 0, "* The SYSTEM EXCLUSIVE Mode (MIDI Param. 26) is off. Turn it ON."},
    {245, styleLine, 1, colourBlack, 0, "  Only by doing this, the JX-8P is able to recognize"},
    {260, styleLine, 1, colourBlack, 0, "  the MIDI System Exclusive Data from your PC or to send"},
    {275, styleLine, 1, colourBlack, 0, "  the choosen Tones or Parameters to your computer."},
    {295, styleLine, 1, colourBlack, 0, "* Before you want to get a special tone from the synth,"},
    {310, styleLine, 1, colourBlack, 0, "  You must choose another one. The JX-8P does not send"},
    {325, styleLine, 1, colourBlack, 0, "  the actual tone twice, so if the tone is activated,"},
    {340, styleLine, 1, colourBlack, 0, "  you cannot re-choose it to send the parameters to your PC."},
    {370, styleHeading, 5, colourWhite, colourBlack,
     "Suddenly, a note is played continously, even if the pedal is switched."},
    {395, styleLine, 1, colourBlack, 0, "* In the main menu, select another MIDI Channel and go back to the old."},
    {410, styleLine, 1, colourBlack, 0, "  When MIDI Channel is changed, TIMBRIX sends the ALL NOTES OFF message."},
};

// A first sound, step by step.
const PageText page4Texts[] = {
    {90, styleHeading, 5, colourYellow, colourBrown, "Now how to make a sound ...  (`NEW TONE` in the main menu)"},
    {120, styleLine, 1, colourBlack, 0, "* Pull up VCF Cutoff, VCA Level and Mixer (DCO-1)."},
    {145, styleLine, 1, colourBlack, 0, "* Switch VCA Mode to GATE, DCO-1 to 16\" and Square WAVEFORM."},
    {170, styleLine, 1, colourBlack, 0, "* Hit a low key (between C0 and C1)."},
    {195, styleLine, 1, colourBlack, 0, "* Then switch DCO-2 to 16\" and Square WAVEFORM, too."},
    {220, styleLine, 1, colourBlack, 0, "* Raise Mixer (DCO-2) and change FINE DETUNE (DCO-2)"},
    {235, styleLine, 1, colourBlack, 0, "  to about +/- 10"},
    {260, styleLine, 1, colourBlack, 0, "* Then Switch CHORUS to 1."},
    {275, styleLine, 1, colourBlack, 0, "  (Best results if have full Stereo sound)."},
    {292, styleLine, 1, colourBlack, 0, "* The value you set shows above the TIMBRIX logo."},
    {310, styleLine, 1, colourBlack, 0, "* Now raise VCF LFO to 60 and LFO Rate to 50"},
    {325, styleLine, 1, colourBlack, 0, "  and switch the LFO to Sine WAVEFORM"},
    {350, styleLine, 1, colourBlack, 0, "* At least Lower the VCF Cutoff to 50."},
    {380, styleHeading, 5, colourWhite, colourLightGrey, "  Does it not sound like the Laserswords in Star Wars?"},
    {410, styleLine, 1, colourDarkGrey, 0, "  (You could also load the sound TIMBRIX.SYX ...)"},
};

// Another effect, and a send-off.
const PageText page5Texts[] = {
    {90, styleHeading, 5, colourYellow, colourBrown, "Another interesting effect you could try out:"},
    {120, styleLine, 1, colourBlack, 0, "* Pull up VCF Resonance and VCA Level only and hold a key."},
    {135, styleLine, 1, colourBlack, 0, "  Now move VCF Cutoff up/down."},
    {150, styleLine, 1, colourBlack, 0, "  What you hear is the ground noise of the JX-8P`s electronic,"},
    {165, styleLine, 1, colourBlack, 0, "  filtered and distored from the VCF and the VCA!"},
    {190, styleLine, 1, colourBlack, 0, "* Switch to another `KEY MODE` and play the sound at different notes."},
    {205, styleLine, 1, colourBlack, 0, "  Sometimes, it `sounds` better in blinking UNISON mode than in POLY."},
    {260, styleCentred, 7, colourYellow, colourBrown, "Now let your phantasy work, helped by TIMBRIX..."},
    {295, styleCentred, 7, colourYellow, colourBrown, "Create sounds nobody has ever heard before."},
};

}  // namespace

// The count comes from the array's own size, so texts must be the name of a real array; a pointer
// would compile but give a wrong number. page5Texts holds 9 entries, so sizeof texts is 9 times
// the size of one PageText and the division yields 9. Adding or removing a line in a page's array
// therefore needs no second edit here. The cast to int is needed because sizeof yields an unsigned
// size_t, while textCount is an int filled inside braces, where narrowing is restricted. The macro
// is undefined again right after the table, so that its short name does not reach further.
#define PAGE(title, texts) {title, texts, int(sizeof texts / sizeof texts[0])}
// The position in this table is the page number less one: drawHelpPage(3) takes helpPages[2], the
// hints and tips. showHelp walks from 1 to helpPageCount, so that constant must change together
// with the entries; with fewer entries than it says, the rest would be zero-filled, with a null
// title and no texts. The table is visible to other sources although it is const, because the
// header declares it extern. The text arrays stay private to the unnamed namespace and are reached
// through the pointers here, which remain valid as the arrays live as long as the program.
const HelpPage helpPages[helpPageCount] = {
    PAGE("H E L P", page1Texts),
    PAGE("H E L P", page2Texts),
    PAGE("H I N T S   &   T I P S", page3Texts),
    PAGE("B A S I C   E F F E C T S", page4Texts),
    PAGE("B A S I C   E F F E C T S", page5Texts),
};
#undef PAGE
