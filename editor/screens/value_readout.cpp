// The value readout of the Edit Tone screen and the PATCH dialog.
#include "editor/screens/value_readout.h"
#include "editor/tone/param_catalogue.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/video/graphics.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int lastToneControl = 58;
constexpr int patchSlotBase = 64;   // PATCH dialog control k edits slot 64 + k

// A strip the screen's picture leaves empty, cleared to its background and the
// text centred in it, in the colours and size of the section titles.
struct ReadoutPlace {
  int left, top, right, bottom;
  int centreX, textTop;
};
const ReadoutPlace editPlace = {192, 156, 300, 176, 250, 160};
const ReadoutPlace patchPlace = {228, 312, 338, 342, 283, 321};
constexpr int readoutBackground = colourDarkGrey;
constexpr int readoutColour = colourLightCyan;
constexpr int readoutShadow = colourBlack;
constexpr int readoutSize = 4;

int editShown = -1;   // the Edit Tone control last shown; -1: none
// The text on display, shared by both screens: whichever showed a value last owns it. The next
// buffer holds the text last traced, so that a redraw can be told from a change.
char shown[valueTextLength];
char traced[valueTextLength];

int limited(int v) { return v < 0 ? 0 : v > 127 ? 127 : v; }

const char* symbolName(ParamSymbol symbol) {
  switch (symbol) {
    case symNoise: return "NOISE";
    case symSquare: return "SQUARE";
    case symPulse: return "PULSE";
    case symTriangle: return "TRIANGLE";
    case symSine: return "SINE";
    case symGate: return "GATE";
    case symEnvelope: return "ENV";
    // Gives the same word as the plain envelope; positionName adds the INV, so symEnvelopeInverted
    // with the text 1 reads "ENV-1 INV".
    case symEnvelopeInverted: return "ENV";
    default: return "";
  }
}

// A switch position by its label: its text, or its symbol's name with the number
// of its pair ("ENV-2"), "INV" after an inverted envelope.
void positionName(const PositionLabel& label, char text[valueTextLength]) {
  if (label.symbol == symNone) {
    snprintf(text, valueTextLength, "%s", label.text ? label.text : "");
    return;
  }
  snprintf(text, valueTextLength, "%s%s%s%s", symbolName(label.symbol), label.text ? "-" : "",
           label.text ? label.text : "", label.symbol == symEnvelopeInverted ? " INV" : "");
}

// A stored value paired with its name. The values have gaps (no 3 in either table), so they are
// searched for and not used as an index.
struct NamedValue {
  int16_t value;
  const char* name;
};
const NamedValue keyModes[] = {{0, "POLY 1"}, {1, "UNI 1"}, {2, "SOLO 1"}, {4, "POLY 2"}, {5, "UNI 2"}, {6, "SOLO 2"}};
const NamedValue afterTouchModes[] = {{0, "OFF"}, {1, "VIBRATO"}, {2, "BRILLIANCE"}, {4, "VOLUME"}};
const char* const bendRanges[] = {"2", "3", "4", "7"};

template <int N>
const char* nameOf(const NamedValue (&table)[N], int v) {
  for (const NamedValue& n : table)
    if (n.value == v) return n.name;
  // A value the table lacks yields empty text, which leaves the strip cleared.
  return "";
}

// Both buffers start empty, so clearing a strip before anything was shown traces nothing. The 8
// extra bytes in event hold the 6 characters of "value " with room to spare.
void traceShown() {
  if (strcmp(traced, shown) == 0) return;
  snprintf(traced, sizeof traced, "%s", shown);
  char event[valueTextLength + 8];
  snprintf(event, sizeof event, "value %s", shown[0] ? shown : "gone");
  traceAction(event);
}

// Draws whatever shown holds, so the caller must fill it first. The strip is cleared even for
// empty text, which is how an old value disappears.
void drawReadout(const ReadoutPlace& place) {
  setFillColour(readoutBackground);
  fillBar(place.left, place.top, place.right, place.bottom);
  if (shown[0])
    drawShadowText(place.centreX, place.textTop, shown, readoutColour, readoutShadow, fontSmall, readoutSize,
                   justifyCentreH, justifyTop);
  // As drawControl leaves the drawing state.
  setTextStyle(fontSmall, 2);
  setTextJustify(justifyCentreH, justifyTop);
  setColour(colourLightGreen);
  traceShown();
}

}  // namespace

// The control number is also the slot and the catalogue index, so it is checked before either is
// read. Kinds without a case keep the empty text set at the start.
void editValueText(int control, char text[valueTextLength]) {
  text[0] = 0;
  if (control < 0 || control > lastToneControl) return;
  const ToneParamInfo& info = toneParamCatalogue[control];
  int v = limited(tone.slots[control]);
  switch (info.kind) {
    case slider: snprintf(text, valueTextLength, "%d", v); break;
    case semitoneBox: snprintf(text, valueTextLength, "%s", semitoneText(v)); break;
    case fineBox: snprintf(text, valueTextLength, "%s", fineScaleText(v)); break;
    case switch4:
    case switch3:
    // positionOf turns the stored value into the index of the position's label, so the three
    // switch kinds share one path.
    case switch2: positionName(info.labels[positionOf(info.kind, v)], text); break;
    default: break;
  }
}

void patchValueText(int control, char text[valueTextLength]) {
  text[0] = 0;
  if (control < 1 || control > 7) return;
  int v = tone.slots[patchSlotBase + control];
  const char* name = "";
  switch (control) {
    // Four equal steps of 32: 0..31 gives "2", 64 gives 64 / 32 = 2 and so "4", and 127 gives 3
    // and so "7". Limiting the value first keeps the index within the four entries.
    case 1: name = bendRanges[limited(v) / 32]; break;
    // Tested on the stored value without limiting, so a value above 127 reads OFF and not ON.
    case 3: name = v >= 64 && v <= 127 ? "ON" : "OFF"; break;
    // The mode must match exactly, so the value is not limited here; a 3 has no name and shows
    // nothing.
    case 4: name = nameOf(keyModes, v); break;
    case 5: name = nameOf(afterTouchModes, v); break;
    case 7: name = fineScaleText(limited(v)); break;
    // Controls 2 and 6 show a plain number. It is already in text, so this returns before the
    // shared copy of name would overwrite it.
    default: snprintf(text, valueTextLength, "%d", limited(v)); return;
  }
  snprintf(text, valueTextLength, "%s", name);
}

void showEditValue(int control) {
  // Remembered even when the control has no value, so a later refresh clears the strip again; a
  // negative control makes refreshEditValue do nothing.
  editShown = control;
  editValueText(control, shown);
  drawReadout(editPlace);
}

// Leaves editShown alone, so refreshEditValue still finds the Edit Tone control shown before the
// dialog's values.
void showPatchValue(int control) {
  patchValueText(control, shown);
  drawReadout(patchPlace);
}

void refreshEditValue() {
  if (editShown >= 0) showEditValue(editShown);
}

// Points at the live buffer, so the text changes with the next value shown; copy it to keep it.
const char* valueReadoutText() { return shown; }
