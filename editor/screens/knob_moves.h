// A MIDI controller's knobs and faders as the editor's own hands: on the Edit Tone
// screen and in the PATCH dialog a knob learnt for a control (editor/tone/knob_map.h)
// moves it, its value cut into the control's steps (knob_targets.h), and the
// synthesizer gets the change at the knobs' pace (editor/midi/knob_pacing.h). A knob
// turned and then left alone for knobGestureRestMillis is one undo step, as a drag
// is. K learns: the next knob that moves is mapped to the current control; K on a
// control that has one offers to forget it, and K again forgets it. The knob line
// (knob_line.h) tells what happens.
#pragma once
#include <cstdint>

#include "editor/midi/controller_moves.h"
#include "editor/screens/knob_line.h"

constexpr uint64_t knobGestureRestMillis = 500;

// A knob moved (followerNext gave it): learnt while learning waits, else the
// control it is mapped to takes the value (comparing ends first) and its message
// is due. Returns the slot that changed for the screen to draw; -1 when none did.
int takeKnobMove(KnobScreen screen, const ControllerMove& move);
// In the screen's wait: the messages whose moment has come go out, and a gesture
// that rested long enough becomes an undo step.
void knobsWaitTurn();
// When the wait has to end for knobsWaitTurn; noKnobMoment when nothing waits.
uint64_t knobsNextMoment();
// An event begins, or the screen ends: a gesture under way is one step of its own.
void knobGestureEnd();
// Before the screen closes: every message still due goes now.
void knobsSendAll();

// K on the current control; slot -1 when it is no knob's target (a button).
void knobKey(KnobScreen screen, int slot);
// After any other event, with the current control's slot (-1: none): a result or
// an offer on the line goes, and learning ends when another control became current.
void knobEventDone(KnobScreen screen, int slot);
// Learning and an offer end and the line goes from the screen (before a dialog
// with a line of its own opens over it).
void knobLineEnd(KnobScreen screen);
// The screen under the line was drawn anew (a dialog opened or closed over it):
// the line, learning and an offer end without drawing.
void knobLineDropped();
// What the line says now; "" for nothing.
const char* knobLineText();
// The line drawn again with its screen drawn whole.
void redrawKnobLine(KnobScreen screen);
