// The editor following the synthesizer: while the main menu or the Edit Tone screen
// waits, a whole tone the JX-8P sends (a tone button pressed there) is taken as
// GET TONE takes it, and on the Edit Tone screen its individual tone parameters
// (its own panel, a programmer) move the controls. Nothing is sent back.
#pragma once
#include "editor/midi/controller_moves.h"
#include "editor/midi/incoming_messages.h"

// Forgets what arrived so far: bytes received while the editor did something else
// (another screen, the dump utility) are not followed.
void followerForget();
// The next whole tone or tone-parameter message received, without waiting; false
// when none is complete yet. Other messages are passed over, and so are the
// editor's own messages coming back (echoes). A screen takes every message of a
// look: it calls this until it says false. A look reads everything that has
// arrived, or as much as followerLookMillis allows when more comes than that
// (followerInputLeft then tells that the next look should come at once). Every
// message read that is no echo tells editor/screens/channel_mismatch the
// synthesizer's channel. Given move, the knobs' moves come back too (kind
// incomingControlChange, the move in move; controller_moves.h); without it they are
// passed over like the rest.
bool followerNext(IncomingMessage& message, ControllerMove* move = nullptr);
// A message the screen leaves for later: the next followerNext gives it back first.
void followerPutBack(const IncomingMessage& message);
constexpr int followerLookMillis = 20;
bool followerInputLeft();
// Whether something waits to be followed (input, or what a look left): a waiting
// screen looks again then.
bool followerInputWaiting();
// The last moment (platformMillis) one of the editor's own messages came back,
// 0 when none ever did.
uint64_t followerEchoHeardAt();
// A whole tone arrived. With an unsaved tone, the data-loss warning first
// ("C(ancel), S(ave), G(et Tone)"): C or any other key keeps everything as it was,
// S saves first. True when the tone in memory is now the arrived one; warned tells
// whether the warning was drawn (the screen must then be drawn again).
bool takeArrivedTone(const IncomingMessage& message, bool& warned);
// Tone parameters arrived: each goes into the tone's slot (traced "synth parameter
// N") and is marked in moved when given; the tone counts as edited. Nothing is
// drawn or sent. True when a slot was set.
bool takeArrivedParameters(const IncomingMessage& message, bool* moved = nullptr);
// Whether the message carries tone parameters on the editor's MIDI channel.
bool onEditorChannel(const IncomingMessage& message);
