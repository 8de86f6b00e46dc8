// The line that tells the user when the synthesizer sends on another MIDI channel
// than the editor's: every edit would then go out on the editor's channel and be
// ignored. A whole tone, a program change or tone parameters from the synthesizer
// tell its channel; while that is not the editor's, the main menu and the Edit Tone
// screen show one line naming both channels and the key that takes the
// synthesizer's channel over (U on the main menu, J on Edit Tone, where U is undo).
// The line goes as soon as the channels agree: after that key, after MIDI CHANNEL,
// or when the synthesizer is heard on the editor's channel.
#pragma once
#include <cstdint>

#include "editor/midi/incoming_messages.h"

// What the synthesizer's messages told of its channel.
struct SynthChannel {
  uint8_t heard;   // 1..16: the channel of its last tone, program change or tone parameters; 0 before any
};

// A whole tone, a program change or tone parameters tell their channel; any other
// kind tells nothing and leaves synth as it was.
void synthChannelTold(SynthChannel& synth, const IncomingMessage& message);
// Whether the synthesizer was last heard on another channel than editorChannel (1..16).
bool channelsDisagree(const SynthChannel& synth, int editorChannel);
// The editor's channel once the key is pressed: the synthesizer's while they
// disagree, else editorChannel as it is.
int channelAfterTakeOver(const SynthChannel& synth, int editorChannel);
// "JX-8P sends on channel 5, the editor uses 1: press U to use 5"; key names the
// screen's key. Meaningful only while the channels disagree.
constexpr int mismatchLineLength = 80;
void mismatchLineText(const SynthChannel& synth, int editorChannel, char key, char text[mismatchLineLength]);

// The editor's own record, its line on the two screens that follow the synthesizer
// and their key.
enum MismatchScreen { mismatchOnMainMenu, mismatchOnEditTone };

// Every message the follower reads from the synthesizer.
void synthMessageHeard(const IncomingMessage& message);
// A tone the connection check received, on channel 1..16.
void synthToneFoundOn(int channel);
// Whether the line shows now (with the editor's channel as it is).
bool channelMismatchShown();
// Whether key is the screen's key that takes the synthesizer's channel over.
bool isTakeChannelKey(MismatchScreen screen, int key);
// While the channels disagree: all notes off on every channel (as the MIDI CHANNEL
// button does), then the synthesizer's channel becomes the editor's (TIMBRIX.INI
// keeps it at QUIT). True when the channel changed; the line is not touched.
bool takeSynthChannel();
// The line on a screen that was just drawn whole, when the channels disagree.
void drawMismatchLine(MismatchScreen screen);
// In the screen's wait: draws the line, says it anew or clears it when what it
// should say changed since it was drawn.
void watchMismatchLine(MismatchScreen screen);
