// What each tone parameter is: its section, caption, kind of control, the labels
// of its positions, and how values map to positions and texts and change by steps.
#pragma once
#include <cstdint>

enum ParamKind : uint8_t { nameCell, slider, switch4, switch3, switch2, semitoneBox, fineBox, noControl };

enum ParamStep : uint8_t { stepUp, stepDown, pageUp, pageDown, toMax, toMin };

// The small pictures drawn beside switch positions.
enum ParamSymbol : uint8_t {
  symNone,
  symNoise,
  symSquare,
  symPulse,
  symTriangle,
  symSine,
  symGate,
  symEnvelope,
  symEnvelopeInverted,
};

// How the two caption strings stand: one per line, side by side on one line, or
// the second as a small suffix right after the first ("DCO" "-1").
enum CaptionLayout : uint8_t { captionLines, captionOneLine, captionSuffix };

// A switch position's label: a text, a symbol, or a symbol with the number of its
// pair ("1", "2").
struct PositionLabel {
  ParamSymbol symbol;
  const char* text;   // nullptr when there is none
};

struct ToneParamInfo {
  // Section title; "DCO" for the DCO envelope switches, which serve both DCOs;
  // nullptr for slots without a control.
  const char* section;
  const char* caption[2];     // nullptr where there is no second string
  CaptionLayout captionLayout;
  ParamKind kind;
  PositionLabel labels[4];    // position 0 first; only switches have labels
  int8_t wiredTo[2];          // ENV sliders a DYNAMICS or MODE switch acts on; -1: none
};

constexpr int toneParamSlotCount = 77;
// Row i belongs to ToneRecord slot i; slots without a control have kind noControl.
extern const ToneParamInfo toneParamCatalogue[toneParamSlotCount];

// Number of positions a switch kind stops at (0 for the other kinds).
int switchPositionCount(ParamKind kind);
// Position of a value on a switch, 0 = lowest knob height; 0 for other kinds.
int positionOf(ParamKind kind, int v);
// "-12".."+12" for a semitone box.
const char* semitoneText(int v);
// "-50".."+50"; at most 3 characters.
const char* fineScaleText(int v);
int applyStep(ParamKind kind, ParamStep step, int v);
