// The editor following the synthesizer: while the main menu or the Edit Tone screen
// waits, a whole tone the JX-8P sends (a tone button pressed there) is taken as
// GET TONE takes it, and on the Edit Tone screen its individual tone parameters
// (its own panel, a programmer) move the controls. Nothing is sent back.
#pragma once
#include "editor/midi/incoming_messages.h"

// Forgets what arrived so far: bytes received while the editor did something else
// (another screen, a dialog, the dump utility) are not followed.
void followerForget();
// The next whole tone or tone-parameter message received, without waiting; false
// when none is complete yet. Other messages are passed over. Every message read
// tells editor/frame/channel_mismatch the synthesizer's channel.
bool followerNext(IncomingMessage& message);
// A whole tone arrived. With an unsaved tone, the data-loss warning first
// ("C(ancel), S(ave), G(et Tone)"): C or any other key keeps everything as it was,
// S saves first. True when the tone in memory is now the arrived one; warned tells
// whether the warning was drawn (the screen must then be drawn again).
bool takeArrivedTone(const IncomingMessage& message, bool& warned);
// Whether the message carries tone parameters on the editor's MIDI channel.
bool onEditorChannel(const IncomingMessage& message);
