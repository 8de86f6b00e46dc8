// What the synthesizer is sent so that it holds the tone in memory again after the
// slots changed under it (undo, redo, compare).
#pragma once
#include "editor/tone/tone_history.h"

// The slots one undo or redo changed: each tone value and patch setting on its own,
// or, for a step that replaced the whole tone, the whole-tone message followed by
// the patch settings the step changed (the whole-tone message carries none).
// Nothing in NO MIDI mode.
void sendToneRevision(const ToneRevision& revision);

// Every slot the synthesizer holds: the whole-tone message and all seven patch
// settings. Nothing in NO MIDI mode.
void sendCompleteTone();
