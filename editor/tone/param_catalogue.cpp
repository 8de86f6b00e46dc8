// The JX-8P tone parameters as the Edit Tone screen shows and edits them.
#include "editor/tone/param_catalogue.h"

namespace {

// Describes each tone slot for the Edit Tone screen and holds the arithmetic of its values. A
// slot's catalogue row gives its kind; that kind then selects how positionOf divides the value
// into switch positions and how applyStep moves it. Semitone values go through a table of bands
// that serves both the text and the steps, while fine-tune values get their text from a table
// built on first use. Apart from that table nothing here keeps state, and the functions take a
// value and return a result without touching the tone.
constexpr ToneParamInfo none = {nullptr, {nullptr, nullptr}, captionLines, noControl, {}, {-1, -1}};
constexpr ToneParamInfo name = {"NAME", {nullptr, nullptr}, captionLines, nameCell, {}, {-1, -1}};

// Fills in what all sliders share: no position labels and no linked slots. The second caption line
// and the layout are optional, but a layout can be given only together with a second line.
constexpr ToneParamInfo sliderIn(const char* section, const char* line1, const char* line2 = nullptr,
                                 CaptionLayout layout = captionLines) {
  return {section, {line1, line2}, layout, slider, {}, {-1, -1}};
}

constexpr PositionLabel t(const char* text) { return {symNone, text}; }
constexpr PositionLabel s(ParamSymbol symbol, const char* text = nullptr) { return {symbol, text}; }

// These are macros because a bare braced list is not an expression that a helper function could
// return. Each has four entries, matching the four positions of switch4; rows with fewer positions
// fill up with {}.
#define RANGE_LABELS {t("16"), t("8"), t("4"), t("2")}
#define WAVE_LABELS {s(symNoise), s(symSquare), s(symPulse), s(symTriangle)}
#define LEVEL_LABELS {t("OFF"), t("1"), t("2"), t("3")}
#define ENV_MODE_LABELS {s(symEnvelopeInverted, "2"), s(symEnvelope, "2"), s(symEnvelopeInverted, "1"), s(symEnvelope, "1")}

}  // namespace

// The index is the slot number and no row repeats it, so a row added or dropped in the middle
// would shift every later parameter. The last pair names the slots of the ENV sliders a DYNAMICS
// or MODE switch belongs to: 15 and 22 for the two DCOs, 30 for the mixer, 37 for the VCF. It is
// -1 where there is none.
const ToneParamInfo toneParamCatalogue[toneParamSlotCount] = {
    name, name, name, name, name, name, name, name, name, name,   // 0..9
    none,                                                                              // 10
    {"DCO-1", {"RANGE", nullptr}, captionLines, switch4, RANGE_LABELS, {-1, -1}},                // 11
    {"DCO-1", {"WAVE", "FORM"}, captionLines, switch4, WAVE_LABELS, {-1, -1}},                   // 12
    {"DCO-1", {"TUNE", nullptr}, captionLines, semitoneBox, {}, {-1, -1}},                       // 13
    sliderIn("DCO-1", "LFO"),                                                          // 14
    sliderIn("DCO-1", "ENV"),                                                          // 15
    {"DCO-2", {"RANGE", nullptr}, captionLines, switch4, RANGE_LABELS, {-1, -1}},                // 16
    {"DCO-2", {"WAVE", "FORM"}, captionLines, switch4, WAVE_LABELS, {-1, -1}},                   // 17
    {"DCO-2", {"CROSS", "MOD"}, captionLines, switch4, {t("OFF"), t("SYNC-1"), t("SYNC-2"), t("XMOD")}, {-1, -1}},  // 18
    {"DCO-2", {"TUNE", nullptr}, captionLines, semitoneBox, {}, {-1, -1}},                       // 19
    {"DCO-2", {"FINE", "TUNE"}, captionOneLine, fineBox, {}, {-1, -1}},                          // 20
    sliderIn("DCO-2", "LFO"),                                                          // 21
    sliderIn("DCO-2", "ENV"),                                                          // 22
    none, none, none,                                                                  // 23..25
    {"DCO", {"DYNAMICS", nullptr}, captionLines, switch4, LEVEL_LABELS, {15, 22}},             // 26 DCO envelope
    {"DCO", {"MODE", nullptr}, captionLines, switch4, ENV_MODE_LABELS, {15, 22}},              // 27 DCO envelope
    sliderIn("MIXER", "DCO", "-1", captionSuffix),                                     // 28
    sliderIn("MIXER", "DCO", "-2", captionSuffix),                                     // 29
    sliderIn("MIXER", "ENV"),                                                          // 30
    {"MIXER", {"DYNAMICS", nullptr}, captionLines, switch4, LEVEL_LABELS, {30, -1}},             // 31
    {"MIXER", {"MODE", nullptr}, captionLines, switch4, ENV_MODE_LABELS, {30, -1}},              // 32
    {"VCF", {"HPF", nullptr}, captionLines, switch4, {t("0"), t("1"), t("2"), t("3")}, {-1, -1}},  // 33
    sliderIn("VCF", "CUTOFF", "FREQ"),                                                 // 34
    sliderIn("VCF", "RES"),                                                            // 35
    sliderIn("VCF", "LFO"),                                                            // 36
    sliderIn("VCF", "ENV"),                                                            // 37
    sliderIn("VCF", "KEY", "FOLLOW"),                                                  // 38
    {"VCF", {"DYNAMICS", nullptr}, captionLines, switch4, LEVEL_LABELS, {37, -1}},               // 39
    {"VCF", {"MODE", nullptr}, captionLines, switch4, ENV_MODE_LABELS, {37, -1}},                // 40
    sliderIn("VCA", "LEVEL"),                                                          // 41
    {"VCA", {"DYNAMICS", nullptr}, captionLines, switch4, LEVEL_LABELS, {-1, -1}},               // 42
    {"CHORUS", {"MODE", nullptr}, captionLines, switch3, {t("OFF"), t("1"), t("2"), {}}, {-1, -1}},  // 43
    {"LFO", {"WAVE", "FORM"}, captionLines, switch3, {s(symNoise), s(symSquare), s(symSine), {}}, {-1, -1}},  // 44
    sliderIn("LFO", "DELAY", "TIME", captionOneLine),                                  // 45
    sliderIn("LFO", "RATE"),                                                           // 46
    sliderIn("ENVELOPE-1", "ATTACK"),                                                  // 47
    sliderIn("ENVELOPE-1", "DELAY"),                                                   // 48
    sliderIn("ENVELOPE-1", "SUSTAIN"),                                                 // 49
    sliderIn("ENVELOPE-1", "RELEASE"),                                                 // 50
    {"ENVELOPE-1", {"KEY", "FOLLOW"}, captionLines, switch4, LEVEL_LABELS, {-1, -1}},            // 51
    sliderIn("ENVELOPE-2", "ATTACK"),                                                  // 52
    sliderIn("ENVELOPE-2", "DELAY"),                                                   // 53
    sliderIn("ENVELOPE-2", "SUSTAIN"),                                                 // 54
    sliderIn("ENVELOPE-2", "RELEASE"),                                                 // 55
    {"ENVELOPE-2", {"KEY", "FOLLOW"}, captionLines, switch4, LEVEL_LABELS, {-1, -1}},            // 56
    none,                                                                              // 57
    {"VCA", {"MODE", nullptr}, captionLines, switch2, {s(symGate), s(symEnvelope, "2"), {}, {}}, {-1, -1}},  // 58
    none, none, none, none, none, none,                                                // 59..64
    none, none, none, none, none, none, none,                                          // 65..71 patch
    none, none, none, none, none,                                                      // 72..76
};

namespace {

// One band of values that share a semitone text. A band starts just after the previous one's last
// value, and the widths differ: "0" covers 56 to 71, "+1" only 72 to 75.
struct SemitoneBand {
  int last;   // highest value of the band
  const char* text;
  // The values a step leads to: up is the first value of the next band, down the last value of the
  // one before. At the two ends they stay at 127 and 0. From 60 a step up gives 72, and a step
  // down from there gives 71, not 60.
  int up, down;
};

// Must stay in ascending order of last, because the search takes the first band that reaches the
// value.
const SemitoneBand semitoneBands[] = {
    {7, "-12", 8, 0},      {11, "-11", 12, 7},    {15, "-10", 16, 11},   {19, "-9", 20, 15},
    {23, "-8", 24, 19},    {31, "-7", 32, 23},    {35, "-6", 36, 31},    {39, "-5", 40, 35},
    {43, "-4", 44, 39},    {47, "-3", 48, 43},    {51, "-2", 52, 47},    {55, "-1", 56, 51},
    {71, "0", 72, 55},     {75, "+1", 76, 71},    {79, "+2", 80, 75},    {83, "+3", 84, 79},
    {87, "+4", 88, 83},    {91, "+5", 92, 87},    {95, "+6", 96, 91},    {103, "+7", 104, 95},
    {107, "+8", 108, 103}, {111, "+9", 112, 107}, {115, "+10", 116, 111}, {119, "+11", 120, 115},
    {127, "+12", 127, 119},
};
constexpr int semitoneBandCount = sizeof semitoneBands / sizeof semitoneBands[0];

// Values above 127 (only foreign files bring them) count as the top band.
const SemitoneBand& semitoneBandOf(int v) {
  // For 60 the first band whose last value is not below it ends at 71, so the text is "0". A
  // negative value falls into the first band, "-12".
  for (int i = 0; i < semitoneBandCount; i++)
    if (v <= semitoneBands[i].last) return semitoneBands[i];
  return semitoneBands[semitoneBandCount - 1];
}

// The number shown for a distance d (0..63) from the 63/64 boundary.
const uint8_t fineNumbers[64] = {0,  1,  2,  3,  3,  4,  5,  6,  6,  7,  8,  9,  10, 10, 11, 12,
                                 13, 14, 14, 15, 16, 17, 17, 18, 19, 20, 20, 21, 22, 23, 24, 24,
                                 25, 26, 27, 28, 28, 29, 30, 31, 31, 32, 33, 34, 35, 35, 36, 37,
                                 38, 39, 39, 40, 41, 42, 43, 43, 44, 45, 46, 46, 47, 48, 49, 50};

// Each of these two limits one end only, the end its step moves towards.
int atMost127(int v) { return v >= 127 ? 127 : v; }
int atLeast0(int v) { return v <= 0 ? 0 : v; }

}  // namespace

int switchPositionCount(ParamKind kind) {
  switch (kind) {
    case switch4: return 4;
    case switch3: return 3;
    case switch2: return 2;
    default: return 0;
  }
}

// Four positions are 32 values wide, so 70 gives 2. With three positions the last takes everything
// from 64 up, and with two the border is 64. The upper tests also keep values above 127 in the
// last position; kinds that are not switches give 0.
int positionOf(ParamKind kind, int v) {
  if (v < 0) v = 0;
  switch (kind) {
    case switch4: return v >= 96 ? 3 : v / 32;
    case switch3: return v >= 64 ? 2 : v / 32;
    case switch2: return v >= 64 ? 1 : 0;
    default: return 0;
  }
}

const char* semitoneText(int v) { return semitoneBandOf(v).text; }

// The texts live in a static table, so a returned pointer stays valid and a later call does not
// overwrite it. Four characters are enough for a sign, two digits and the terminator, as the
// largest number is 50.
const char* fineScaleText(int v) {
  static char texts[128][4];
  static bool built = false;
  if (!built) {
    for (int i = 0; i < 128; i++) {
      bool plus = i >= 64;
      // Both halves count away from the middle: 63 and 64 are both at distance 0 and read "-0" and
      // "+0", 0 and 127 are at distance 63 and read "-50" and "+50". The value 100 is at distance
      // 36 and reads "+28".
      int d = plus ? i - 64 : 63 - i;
      int n = fineNumbers[d];
      char* out = texts[i];
      *out++ = plus ? '+' : '-';
      if (n >= 10) *out++ = char('0' + n / 10);
      *out++ = char('0' + n % 10);
      *out = '\0';
    }
    built = true;
  }
  // The table has 128 rows, so the value must be brought into 0..127 before it is used as an
  // index.
  if (v < 0) v = 0;
  if (v > 127) v = 127;   // beyond the scale: its end
  return texts[v];
}

// Returns the new value without storing it. A kind with nothing to step, such as a name cell, and
// a step a kind does not handle both give v back unchanged.
int applyStep(ParamKind kind, ParamStep step, int v) {
  switch (kind) {
    case slider:
    case fineBox:
      switch (step) {
        case stepUp: return atMost127(v + 1);
        case stepDown: return atLeast0(v - 1);
        case pageUp: return atMost127(v + 16);
        case pageDown: return atLeast0(v - 16);
        case toMax: return 127;
        case toMin: return 0;
      }
      break;
    // A step is one position wide, so paging does the same as stepping. From 0 the values run 32,
    // 64, 96, 127; from 127 down they run 95, 63, 31, 0.
    case switch4:
      switch (step) {
        case stepUp:
        case pageUp: return atMost127(v + 32);
        case stepDown:
        case pageDown: return atLeast0(v - 32);
        case toMax: return 127;
        case toMin: return 0;
      }
      break;
    case switch3:
      // Going up from 0 gives 63, the middle position, and then 96, the last. Going down from 96
      // gives 33 and then 0.
      if (step == stepUp) return v + 63 >= 96 ? 96 : v + 63;
      if (step == stepDown) return v - 63 <= 31 ? 0 : v - 63;
      return v;
    case switch2:
      // With two positions either direction flips the switch: 0 becomes 127, and 127 becomes 0.
      if (step == stepUp || step == stepDown) return v <= 64 ? 127 : 0;
      return v;
    case semitoneBox:
      switch (step) {
        case stepUp: return semitoneBandOf(v).up;
        case stepDown: return v < 0 ? 0 : semitoneBandOf(v).down;
        // Paging jumps to a fixed value wherever v stands: 92 is the first value of "+6" and 35
        // the last of "-6".
        case pageUp: return 92;
        case pageDown: return 35;
        case toMax: return 127;
        case toMin: return 0;
      }
      break;
    default: break;
  }
  return v;
}
