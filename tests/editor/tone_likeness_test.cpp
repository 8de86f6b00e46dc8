// The likeness of tones: tones made to differ from one tone in one group of
// controls at a time, and where each falls in the library's likeness order.
#include "editor/tone/tone_likeness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/tone/tone_library.h"

namespace {

using Values = std::vector<uint8_t>;

// A tone in the middle of everything: sliders, fine tune and tune boxes at 64,
// every switch at its second position.
Values middleTone() {
  Values v(59, 64);
  memcpy(v.data(), "MIDDLE    ", 10);
  for (int slot : {11, 12, 16, 17, 18, 26, 27, 31, 32, 33, 39, 40, 42, 43, 44, 51, 56}) v[size_t(slot)] = 40;
  v[58] = 0;   // VCA MODE: gate
  return v;
}

struct Change {
  int slot;
  int value;
};

struct Variant {
  const char* what;
  std::vector<Change> changes;
};

Values changed(const Variant& variant) {
  Values v = middleTone();
  for (const Change& c : variant.changes) v[size_t(c.slot)] = uint8_t(c.value);
  return v;
}

int distanceTo(const Variant& variant) {
  Values base = middleTone(), other = changed(variant);
  return toneDistance(base.data(), other.data());
}

// Nothing a listener hears.
const Variant sameSound[] = {
    {"another name", {{0, 'O'}, {9, 'X'}}},
    {"switch values within the positions they stand at", {{11, 63}, {12, 32}, {43, 50}, {58, 63}}},
    {"a tune box within its semitone", {{13, 71}, {19, 56}}},
};
const Variant sameSoundReference = {"", {{34, 200}}};   // checked against the cutoff at its top

// Fine tune from one end to the other: the smallest difference that is heard.
const Variant fineTune = {"fine tune from one end to the other", {{20, 0}}};
const Variant fineTuneOtherEnd = {"", {{20, 127}}};

// One group each, every one farther than fine tune.
const Variant heard[] = {
    {"DCO-1 range an octave up", {{11, 72}}},
    {"DCO-2 range an octave down", {{16, 0}}},
    {"DCO-1 waveform", {{12, 72}}},
    {"DCO-2 waveform", {{17, 100}}},
    {"DCO-2 cross modulation", {{18, 0}}},
    {"DCO-1 tune a fifth up", {{13, 100}}},
    {"mixer: DCO-2 off", {{29, 0}}},
    {"VCF cutoff down by 40", {{34, 24}}},
    {"VCF resonance up by 40", {{35, 104}}},
    {"VCF envelope depth down by 40", {{37, 24}}},
    {"HPF one step", {{33, 72}}},
    {"VCA mode: envelope 2", {{58, 127}}},
    {"chorus", {{43, 0}}},
    {"envelope 1 attack up by 40", {{47, 104}}},
    {"envelope 1 sustain down by 40", {{49, 24}}},
    {"envelope 2 attack up by 40", {{52, 104}}},
    {"envelope 2 release up by 40", {{55, 104}}},
};

TEST(ToneLikeness, WhatIsNotHeardIsNoDistance) {
  for (const Variant& v : sameSound) EXPECT_EQ(0, distanceTo(v)) << v.what;
  Values top = middleTone(), beyond = changed(sameSoundReference);
  top[34] = 127;
  EXPECT_EQ(0, toneDistance(top.data(), beyond.data())) << "a value above 127 plays as 127";
}

TEST(ToneLikeness, FineTuneIsNearerThanAnyOtherGroup) {
  const int fine = distanceTo(fineTune);
  EXPECT_GT(fine, 0);
  Values low = changed(fineTune), high = changed(fineTuneOtherEnd);
  const int wholeFineRange = toneDistance(low.data(), high.data());
  for (const Variant& v : heard) {
    EXPECT_GT(distanceTo(v), wholeFineRange) << v.what;
    EXPECT_GT(distanceTo(v), fine) << v.what;
  }
}

TEST(ToneLikeness, ARangeOfOctavesCountsByOctavesAndGroupsAddUp) {
  Values base = middleTone();
  Values octave = base, threeOctaves = base;
  octave[11] = 72;         // 8' to 4'
  threeOctaves[11] = 127;  // 8' to 2' is two octaves; 16' to 2' three
  Values lowest = base;
  lowest[11] = 0;
  EXPECT_LT(toneDistance(base.data(), octave.data()), toneDistance(lowest.data(), threeOctaves.data()));
  EXPECT_EQ(3 * toneDistance(base.data(), octave.data()), toneDistance(lowest.data(), threeOctaves.data()));
  // Two groups changed are farther than either alone, and the distance is the same both ways.
  Values both = base;
  both[34] = 24;
  both[52] = 104;
  const int cutoff = distanceTo({"", {{34, 24}}}), attack = distanceTo({"", {{52, 104}}});
  EXPECT_EQ(cutoff + attack, toneDistance(base.data(), both.data()));
  EXPECT_EQ(toneDistance(both.data(), base.data()), toneDistance(base.data(), both.data()));
}

TEST(ToneLikeness, TheLibraryOrdersTheVariantsNearestFirst) {
  ToneLibrary library;
  library.files.push_back({"VARIANTS.syx", true, false});
  auto add = [&library](const Values& v) {
    LibraryTone t{};
    memcpy(t.values, v.data(), 59);
    jx8p::toneName(t.values, t.name, int(sizeof t.name));
    t.file = 0;
    t.slot = int(library.tones.size());
    library.tones.push_back(t);
  };
  for (const Variant& v : heard) add(changed(v));   // tones 0..16
  add(changed(fineTune));                            // 17
  add(changed(sameSound[0]));                        // 18: the same sound, named otherwise
  add(middleTone());                                 // 19: the tone itself
  groupSameTones(library);
  std::vector<int> order, distances;
  Values reference = middleTone();
  orderByLikeness(library, reference.data(), order, distances);
  ASSERT_EQ(library.tones.size(), order.size());
  EXPECT_EQ(std::vector<int>({19, 18, 17}), std::vector<int>(order.begin(), order.begin() + 3))
      << "the tone itself and the renamed copy (distance 0, by name), then fine tune";
  for (size_t i = 1; i < order.size(); i++)
    EXPECT_LE(distances[size_t(order[i - 1])], distances[size_t(order[i])]) << "at " << i;
}

}  // namespace
