// The parameter catalogue: kinds per slot, switch bands, text scales and step rules.
#include "editor/tone/param_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sliders and the fine box move by 1, or 16 for a page. switch4 moves by 32 for step and page
// alike, switch3 by 63 with a top of 96, and switch2 flips in either direction. Limits apply on
// the side being moved towards, so a slider at 200 steps down to 199 but up to 127. Name cells and
// slots without a control keep their value.
TEST(ParamCatalogue, ApplyStepFollowsTheStepTable) {
  struct Case {
    ParamKind kind;
    ParamStep step;
    int v, expected;
  } cases[] = {
      {slider, stepUp, 126, 127},      {slider, stepUp, 127, 127},      {slider, stepDown, 0, 0},
      {slider, stepDown, 1, 0},        {slider, pageUp, 100, 116},      {slider, pageUp, 112, 127},
      {slider, pageDown, 10, 0},       {slider, pageDown, 40, 24},      {slider, toMax, 3, 127},
      {slider, toMin, 90, 0},          {fineBox, pageUp, 120, 127},     {fineBox, stepDown, 64, 63},
      {slider, stepDown, 200, 199},    {slider, stepUp, 200, 127},      {slider, pageDown, 200, 184},
      {switch4, stepUp, 0, 32},        {switch4, stepUp, 96, 127},      {switch4, stepUp, 127, 127},
      {switch4, stepDown, 127, 95},    {switch4, stepDown, 31, 0},      {switch4, pageUp, 64, 96},
      {switch4, pageDown, 63, 31},     {switch4, toMax, 5, 127},        {switch4, toMin, 99, 0},
      {switch3, stepUp, 0, 63},        {switch3, stepUp, 63, 96},       {switch3, stepUp, 96, 96},
      {switch3, stepUp, 20, 83},       {switch3, stepDown, 96, 33},     {switch3, stepDown, 63, 0},
      {switch3, stepDown, 95, 32},      {switch3, stepDown, 127, 64},    {switch3, pageUp, 10, 10},
      {switch3, pageDown, 90, 90},     {switch3, toMax, 10, 10},        {switch3, toMin, 90, 90},
      {switch2, stepUp, 64, 127},      {switch2, stepUp, 0, 127},       {switch2, stepUp, 65, 0},
      {switch2, stepDown, 65, 0},      {switch2, stepDown, 10, 127},    {switch2, pageUp, 0, 0},
      {switch2, toMax, 0, 0},          {switch2, toMin, 127, 127},      {semitoneBox, stepUp, 60, 72},
      {semitoneBox, stepUp, 0, 8},     {semitoneBox, stepUp, 125, 127}, {semitoneBox, stepDown, 0, 0},
      {semitoneBox, stepDown, 60, 55}, {semitoneBox, stepDown, 127, 119}, {semitoneBox, pageUp, 0, 92},
      {semitoneBox, pageUp, 127, 92},  {semitoneBox, pageDown, 64, 35}, {semitoneBox, toMax, 1, 127},
      {semitoneBox, toMin, 100, 0},    {nameCell, stepUp, 65, 65},      {noControl, toMax, 7, 7},
  };
  // The message gives kind, step and start value, since a failure in the shared loop would not
  // otherwise tell which row it came from.
  for (const Case& c : cases)
    EXPECT_EQ(applyStep(c.kind, c.step, c.v), c.expected) << "kind " << int(c.kind) << " step " << int(c.step)
                                                          << " from " << c.v;
}

// Each walk feeds the result back in as the next start value, so it checks values that only arise
// from earlier steps. switch3 going down shows it: 96 - 63 = 33 is still the middle position, and
// the next step stops at 0. A repeated last value shows that the end holds; switch2 has no end and
// flips back.
TEST(ParamCatalogue, SwitchStepsMoveOnePositionAtATime) {
  struct Walk {
    ParamKind kind;
    ParamStep step;
    int from;
    std::vector<int> values;
  } walks[] = {
      {switch4, stepUp, 0, {32, 64, 96, 127, 127}},
      {switch4, stepDown, 127, {95, 63, 31, 0, 0}},
      {switch3, stepUp, 0, {63, 96, 96}},
      {switch3, stepDown, 96, {33, 0, 0}},
      {switch2, stepUp, 0, {127, 0, 127}},
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE(int(w.kind));
    int v = w.from;
    // Remembered from before the step, so that each move can be measured in positions and not in
    // raw values, whose jumps are uneven: switch4 goes from 96 to 127 but from 64 to 96.
    int position = positionOf(w.kind, v);
    for (int expected : w.values) {
      int next = applyStep(w.kind, w.step, v);
      EXPECT_EQ(next, expected) << "from " << v;
      int nextPosition = positionOf(w.kind, next);
      // A difference of 0 is allowed, as at the ends, or when switch4 goes from 31 to 0 within its
      // lowest position.
      EXPECT_LE(std::abs(nextPosition - position), 1) << "from " << v;   // never skips a position
      v = next;
      position = nextPosition;
    }
  }
}

// switch4 has four bands of 32. switch3 has two of 32 and then one of 64, so its top step value 96
// and a stored 127 show the same position. switch2 divides at 64.
TEST(ParamCatalogue, PositionBandsOverTheWholeRange) {
  for (int v = 0; v <= 127; v++) {
    EXPECT_EQ(positionOf(switch4, v), v < 32 ? 0 : v < 64 ? 1 : v < 96 ? 2 : 3) << v;
    EXPECT_EQ(positionOf(switch3, v), v < 32 ? 0 : v < 64 ? 1 : 2) << v;
    EXPECT_EQ(positionOf(switch2, v), v < 64 ? 0 : 1) << v;
  }
  EXPECT_EQ(positionOf(switch4, 255), 3);   // foreign values stay on the top position
  EXPECT_EQ(positionOf(switch3, 200), 2);
  EXPECT_EQ(positionOf(switch2, 128), 1);
}

TEST(ParamCatalogue, SemitoneTextOverTheWholeRange) {
  // Band widths from -12 to +12.
  const int widths[25] = {8, 4, 4, 4, 4, 8, 4, 4, 4, 4, 4, 4, 16, 4, 4, 4, 4, 4, 4, 8, 4, 4, 4, 4, 8};
  // Runs on across all the bands and is not reset per semitone; the first value of a band is
  // therefore the sum of the widths before it.
  int v = 0;
  for (int semitone = -12; semitone <= 12; semitone++) {
    std::string text = semitone > 0 ? "+" + std::to_string(semitone) : std::to_string(semitone);
    // Holds the band's first value while v moves through it. For semitone 0 that is 56 with a
    // width of 16, so from anywhere in 56 to 71 a step up gives 72 and a step down gives 55.
    int first = v;
    for (int i = 0; i < widths[semitone + 12]; i++, v++) {
      EXPECT_EQ(semitoneText(v), text) << v;
      // One step lands on the first value of the next band or the last of the one below.
      EXPECT_EQ(applyStep(semitoneBox, stepUp, v), semitone == 12 ? 127 : first + widths[semitone + 12]) << v;
      // The lowest band has none below it, so a step down from any of its values goes to 0.
      EXPECT_EQ(applyStep(semitoneBox, stepDown, v), semitone == -12 ? 0 : first - 1) << v;
    }
  }
  // The widths have to add up to 128; otherwise the loops would have skipped values or gone past
  // 127.
  EXPECT_EQ(v, 128);
  // Page steps go to fixed values whatever the start: up to 92, the first value of +6, and down to
  // 35, the last value of -6.
  EXPECT_STREQ(semitoneText(applyStep(semitoneBox, pageUp, 0)), "+6");
  EXPECT_STREQ(semitoneText(applyStep(semitoneBox, pageDown, 127)), "-6");
  EXPECT_STREQ(semitoneText(200), "+12");
}

// The 128 values are spread over -50 to +50, so some neighbours share a text. Zero appears twice,
// as -0 at 63 and +0 at 64, which gives both halves the same 51 magnitudes.
TEST(ParamCatalogue, FineScaleTextOverTheWholeRange) {
  const char* expected[128] = {
      "-50", "-49", "-48", "-47", "-46", "-46", "-45", "-44", "-43", "-43", "-42", "-41", "-40", "-39", "-39", "-38",
      "-37", "-36", "-35", "-35", "-34", "-33", "-32", "-31", "-31", "-30", "-29", "-28", "-28", "-27", "-26", "-25",
      "-24", "-24", "-23", "-22", "-21", "-20", "-20", "-19", "-18", "-17", "-17", "-16", "-15", "-14", "-14", "-13",
      "-12", "-11", "-10", "-10", "-9",  "-8",  "-7",  "-6",  "-6",  "-5",  "-4",  "-3",  "-3",  "-2",  "-1",  "-0",
      "+0",  "+1",  "+2",  "+3",  "+3",  "+4",  "+5",  "+6",  "+6",  "+7",  "+8",  "+9",  "+10", "+10", "+11", "+12",
      "+13", "+14", "+14", "+15", "+16", "+17", "+17", "+18", "+19", "+20", "+20", "+21", "+22", "+23", "+24", "+24",
      "+25", "+26", "+27", "+28", "+28", "+29", "+30", "+31", "+31", "+32", "+33", "+34", "+35", "+35", "+36", "+37",
      "+38", "+39", "+39", "+40", "+41", "+42", "+43", "+43", "+44", "+45", "+46", "+46", "+47", "+48", "+49", "+50",
  };
  int repeatsBelow = 0, repeatsAbove = 0;
  for (int v = 0; v <= 127; v++) {
    EXPECT_STREQ(fineScaleText(v), expected[v]) << v;
    // Three characters, a sign and two digits, is the longest text the scale may give.
    EXPECT_LE(std::string(fineScaleText(v)).size(), 3u);
    // Symmetric about the 63/64 boundary.
    EXPECT_EQ(std::string(fineScaleText(v)).substr(1), std::string(fineScaleText(127 - v)).substr(1)) << v;
    // Made into a std::string so that == compares characters and not pointers. The v > 0 guard
    // keeps the call for v - 1 in range.
    if (v > 0 && v < 64 && std::string(fineScaleText(v)) == fineScaleText(v - 1)) repeatsBelow++;
    if (v > 64 && std::string(fineScaleText(v)) == fineScaleText(v - 1)) repeatsAbove++;
  }
  // Each half has 64 values for 51 different texts, so 64 - 51 = 13 of them repeat the one before.
  EXPECT_EQ(repeatsBelow, 13);
  EXPECT_EQ(repeatsAbove, 13);
  // Values above 127 keep the top text, as the semitone scale does with 200.
  EXPECT_STREQ(fineScaleText(255), "+50");
}

TEST(ParamCatalogue, EverySlotHasItsKindAndTheCountsAdd) {
  // Indexed by kind, so noControl must remain the highest enumerator; a kind placed after it would
  // write past the end.
  int count[noControl + 1] = {};
  for (int slot = 0; slot < toneParamSlotCount; slot++) {
    const ToneParamInfo& row = toneParamCatalogue[slot];
    count[row.kind]++;
    bool hasControl = row.kind != noControl;
    // A section name is present exactly when the slot has a control, so a null section marks an
    // empty slot.
    EXPECT_EQ(row.section != nullptr, hasControl) << slot;
    // Slots 0 to 58 without these five leave 54 controls, the same as the sum of the counts below
    // (23 + 15 + 2 + 1 + 2 + 1 + 10).
    EXPECT_EQ(hasControl, slot <= 58 && slot != 10 && slot != 23 && slot != 24 && slot != 25 && slot != 57)
        << slot;
    EXPECT_EQ(row.kind == nameCell, slot < 10) << slot;
    // Name cells are left out because they need no caption; every other control must have at least
    // its first line.
    if (hasControl && row.kind != nameCell) {
      EXPECT_NE(row.caption[0], nullptr) << slot;
    }
    // Switches label each of their positions and nothing beyond.
    int positions = switchPositionCount(row.kind);
    // Runs over all four label places whatever the kind, so a leftover label on a two or three
    // position switch, or on a slider, is caught too.
    for (int p = 0; p < 4; p++) {
      // Text or a symbol is enough to count as a label; some positions carry both.
      bool labelled = row.labels[p].text != nullptr || row.labels[p].symbol != symNone;
      EXPECT_EQ(labelled, p < positions) << "slot " << slot << " position " << p;
    }
  }
  EXPECT_EQ(count[slider], 23);
  EXPECT_EQ(count[switch4], 15);
  EXPECT_EQ(count[switch3], 2);
  EXPECT_EQ(count[switch2], 1);
  EXPECT_EQ(count[semitoneBox], 2);
  EXPECT_EQ(count[fineBox], 1);
  EXPECT_EQ(count[nameCell], 10);
}

TEST(ParamCatalogue, RowsCarryTheirCaptionsAndLabels) {
  // Replaces null with a visible word, because building a std::string from a null pointer is
  // undefined. Two absent captions then compare equal, and a missing one reads clearly in a
  // failure.
  auto text = [](const char* s) { return std::string(s ? s : "(none)"); };
  struct Row {
    int slot;
    const char* section;
    const char* line1;
    const char* line2;
    ParamKind kind;
  } rows[] = {
      {11, "DCO-1", "RANGE", nullptr, switch4},  {13, "DCO-1", "TUNE", nullptr, semitoneBox},
      {18, "DCO-2", "CROSS", "MOD", switch4},    {20, "DCO-2", "FINE", "TUNE", fineBox},
      {28, "MIXER", "DCO", "-1", slider},        {29, "MIXER", "DCO", "-2", slider},
      {34, "VCF", "CUTOFF", "FREQ", slider},     {43, "CHORUS", "MODE", nullptr, switch3},
      {45, "LFO", "DELAY", "TIME", slider},      {51, "ENVELOPE-1", "KEY", "FOLLOW", switch4},
      {55, "ENVELOPE-2", "RELEASE", nullptr, slider}, {58, "VCA", "MODE", nullptr, switch2},
  };
  // A sample of rows from each section; it catches a row inserted or moved in the table, which
  // would shift the slots after it without changing the counts.
  for (const Row& r : rows) {
    const ToneParamInfo& row = toneParamCatalogue[r.slot];
    EXPECT_EQ(text(row.section), text(r.section)) << r.slot;
    EXPECT_EQ(text(row.caption[0]), text(r.line1)) << r.slot;
    EXPECT_EQ(text(row.caption[1]), text(r.line2)) << r.slot;
    EXPECT_EQ(row.kind, r.kind) << r.slot;
  }
  // Slots 20, 28 and 34 all have two caption parts, so the parts alone do not tell how they are
  // joined; the layout does.
  EXPECT_EQ(toneParamCatalogue[20].captionLayout, captionOneLine);
  EXPECT_EQ(toneParamCatalogue[28].captionLayout, captionSuffix);
  EXPECT_EQ(toneParamCatalogue[34].captionLayout, captionLines);

  EXPECT_EQ(text(toneParamCatalogue[18].labels[1].text), "SYNC-1");
  EXPECT_EQ(toneParamCatalogue[12].labels[3].symbol, symTriangle);
  EXPECT_EQ(toneParamCatalogue[44].labels[2].symbol, symSine);
  // These three slots share one label set: the envelope symbol inverted at the bottom and upright
  // at the top, with the numbers running from 2 to 1. The two middle positions are not compared
  // here.
  for (int slot : {27, 32, 40}) {
    const PositionLabel* l = toneParamCatalogue[slot].labels;
    EXPECT_EQ(l[0].symbol, symEnvelopeInverted);
    EXPECT_EQ(text(l[0].text), "2");
    EXPECT_EQ(l[3].symbol, symEnvelope);
    EXPECT_EQ(text(l[3].text), "1");
  }
  EXPECT_EQ(toneParamCatalogue[58].labels[0].symbol, symGate);
  EXPECT_EQ(text(toneParamCatalogue[58].labels[1].text), "2");
  EXPECT_EQ(toneParamCatalogue[27].wiredTo[0], 15);
  EXPECT_EQ(toneParamCatalogue[27].wiredTo[1], 22);
  EXPECT_EQ(toneParamCatalogue[40].wiredTo[0], 37);
}

}  // namespace
