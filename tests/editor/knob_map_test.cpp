// The knobs learnt: their targets' names and steps, the text of the knobs' file,
// reading it line by line, and the file beside TIMBRIX.INI.
#include "editor/tone/editor_places.h"
#include "editor/tone/knob_map.h"
#include "editor/tone/knob_targets.h"
#include "editor/tone/param_catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Walks the whole record and makes a round trip for each target: slot to name, then name back to
// slot. A lookup that stopped at the wrong control would return a different slot here.
TEST(KnobTargets, EveryParameterAndPatchSettingHasOneNameThatFindsIt) {
  std::set<std::string> names;
  int targets = 0;
  for (int slot = 0; slot < toneRecordSize; slot++) {
    if (!isKnobTarget(slot)) continue;
    targets++;
    std::string name = knobTargetName(slot);
    // insert() reports false in second when the name is already in the set, so two slots sharing a
    // name fail here.
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    EXPECT_EQ(slot, knobTargetNamed(name.c_str())) << name;
  }
  EXPECT_EQ(44 + 7, targets);
  EXPECT_STREQ("VCF CUTOFF", knobTargetName(34));
  EXPECT_STREQ("MIXER DCO-1", knobTargetName(28));
  EXPECT_STREQ("DCO-2 FINE TUNE", knobTargetName(20));
  EXPECT_STREQ("ENVELOPE-2 KEY FOLLOW", knobTargetName(56));
  EXPECT_STREQ("PORTAMENTO TIME", knobTargetName(66));
  // Lookup ignores case but needs the whole name: one with extra words finds nothing and gives -1.
  EXPECT_EQ(34, knobTargetNamed("vcf cutoff"));
  EXPECT_EQ(-1, knobTargetNamed("VCF CUTOFF FREQ"));
  EXPECT_FALSE(isKnobTarget(0));    // a name cell
  EXPECT_FALSE(isKnobTarget(10));   // no control
}

TEST(KnobTargets, StepsAreTheControlsOwnPositions) {
  struct Case {
    int slot;
    std::vector<int> values;   // every step's value; empty: a slider, 0..127
  } cases[] = {
      {12, {0, 32, 64, 96}},                  // four-position switch
      {43, {0, 63, 96}},                      // three positions, as Up steps them
      {58, {0, 127}},                         // VCA MODE
      {65, {0, 32, 64, 96}},                  // PITCH BEND RANGE
      {67, {0, 64}},                          // PORTAMENTO ON/OFF
      {68, {0, 1, 2, 4, 5, 6}},               // KEY MODE
      {69, {0, 1, 2, 4}},                     // AFTER TOUCH
      {34, {}},
      {20, {}},                               // FINE TUNE: every value
      {71, {}},                               // UNISON DETUNE
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(knobTargetName(c.slot));
    std::vector<int> got;
    // Steps count from 0 and each maps to a stored value, so for slot 43 steps 0, 1, 2 give 0, 63,
    // 96.
    for (int s = 0; s < knobTargetSteps(c.slot); s++) got.push_back(knobTargetValue(c.slot, s));
    if (c.values.empty()) {
      // Has to be an ASSERT: with fewer than 128 steps the loop below would index past the end of
      // got.
      ASSERT_EQ(128, knobTargetSteps(c.slot));
      for (int s = 0; s < 128; s++) EXPECT_EQ(s, got[size_t(s)]);
    } else {
      EXPECT_EQ(c.values, got);
    }
  }
  // A TUNE box: one step a semitone, -12 to +12.
  ASSERT_EQ(25, knobTargetSteps(13));
  for (int s = 0; s < 25; s++) {
    // The expected text carries a sign except at the centre: step 0 gives "-12", step 12 gives
    // "0", step 24 gives "+12".
    std::string want = s == 12 ? "0" : (s < 12 ? "-" : "+") + std::to_string(s < 12 ? 12 - s : s - 12);
    EXPECT_EQ(want, semitoneText(knobTargetValue(13, s))) << s;
  }
}

// Channels are passed counting from 0, while the text shows them from 1. Learning replaces on both
// sides: it frees the slot the controller moved before and drops the controller the slot had
// before.
TEST(KnobMap, AControllerMovesOneControlAndAControlHasOneController) {
  KnobMap map{};
  knobLearn(map, 34, 0, 74, false);
  knobLearn(map, 35, 0, 71, false);
  EXPECT_EQ(34, knobTargetOf(map, 0, 74));
  EXPECT_EQ(-1, knobTargetOf(map, 1, 74));   // another channel
  knobLearn(map, 41, 0, 74, false);          // CC 74 learnt again: it leaves the cutoff
  EXPECT_EQ(41, knobTargetOf(map, 0, 74));
  EXPECT_FALSE(map.bySlot[34].used);
  knobLearn(map, 41, 2, 16, true);           // the level's controller is replaced
  EXPECT_EQ(-1, knobTargetOf(map, 0, 74));
  // Slots 35 and 41 are in use at this point, so forgetting 35 leaves one.
  knobForget(map, 35);
  EXPECT_EQ(1, knobCount(map));
  char text[knobTextLength];
  knobMappingText(map, 41, text);
  // Channel index 2 prints as ch 3, and the fine part as 16 + 32 = 48.
  EXPECT_STREQ("CC 16/48 ch 3 -> VCA LEVEL", text);
}

TEST(KnobMap, FileTextReadsBackAsItWasWritten) {
  KnobMap map{};
  knobLearn(map, 34, 0, 74, false);
  knobLearn(map, 13, 15, 21, false);
  knobLearn(map, 66, 1, 16, true);
  std::string text = knobFileText(map);
  // The lines come in slot order (13, 34, 66), not in the order learnt. The leading newline in the
  // search means other text stands before the first mapping.
  EXPECT_NE(std::string::npos, text.find("\nCC 21 ch 16 -> DCO-1 TUNE\nCC 74 ch 1 -> VCF CUTOFF\n"
                                         "CC 16/48 ch 2 -> PORTAMENTO TIME\n"));
  KnobMap back;
  std::vector<std::string> problems;
  knobFileParse(text, back, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(knobFileText(map), knobFileText(back));
}

// Unlike knobLearn, reading a file keeps the first mapping when a later line reuses its controller
// or its control; the later line becomes a problem.
TEST(KnobMap, LinesThatCannotBeReadAreSkippedAndTheOthersHold) {
  const std::string text =
      "# comment\n"
      "\n"
      "  cc 74  CH 1 ->  vcf cutoff \r\n"
      "CC 71 ch 1 \xE2\x86\x92 VCF RES\n"   // a typed arrow
      "CC 1 ch 1 -> VCF LFO\n"
      "CC 120 ch 1 -> VCF LFO\n"
      "CC 16/49 ch 1 -> VCF LFO\n"
      "CC 40/72 ch 1 -> VCF LFO\n"
      "CC 75 ch 0 -> VCF LFO\n"
      "CC 75 ch 1 -> VCF CUTOF\n"
      "CC 74 ch 1 -> VCF LFO\n"
      "CC 76 ch 1 -> VCF RES\n"
      "CC x ch 1 -> VCF LFO\n"
      "hello\n"
      "CC 77 ch 2 -> VCA LEVEL";              // no newline at the end
  KnobMap map;
  std::vector<std::string> problems;
  knobFileParse(text, map, problems);
  EXPECT_EQ(3, knobCount(map));
  EXPECT_EQ(34, knobTargetOf(map, 0, 74));
  EXPECT_EQ(35, knobTargetOf(map, 0, 71));
  EXPECT_EQ(41, knobTargetOf(map, 1, 77));
  // Line numbers count comments and blank lines too. 40/72 is refused although 40 + 32 = 72, since
  // in MIDI only controllers 0 to 31 have a fine partner.
  const std::vector<std::string> want = {
      "line 5: controller 1 is no knob",
      "line 6: controller 120 is no knob",
      "line 7: CC 16/49: a fine part is its controller + 32",
      "line 8: CC 40/72: a fine part is its controller + 32",
      "line 9: no channel 0",
      "line 10: no control named VCF CUTOF",
      "line 11: CC 74 ch 1 moves another control already",
      "line 12: VCF RES has a knob already",
      "line 13: controller x is no knob",
      "line 14: not \"CC n ch c -> control\"",
  };
  EXPECT_EQ(want, problems);
}

TEST(KnobMap, TheFileLivesBesideTheSettingsFile) {
  // A writable array, because mkdtemp puts the real name over the X's in place.
  char folder[] = "/tmp/knob-map-test.XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder));
  // The settings path is global, so it is kept here and put back at the end for the tests that
  // follow.
  const std::string keep = editorPlaces.settingsFile;
  editorPlaces.settingsFile = std::string(folder) + "/TIMBRIX.INI";
  EXPECT_EQ(std::string(folder) + "/KNOBS.TXT", knobFilePath());
  EXPECT_FALSE(readKnobFile());   // none yet
  knobMap = KnobMap{};
  knobLearn(knobMap, 43, 0, 20, false);
  ASSERT_TRUE(writeKnobFile());
  {
    // The inner block closes the stream, which flushes the added line before the file is read
    // again.
    std::ofstream add(knobFilePath(), std::ios::app);
    add << "CC 21 ch 1 -> NOTHING\n";
  }
  // Emptied so that the mapping found below can only have come from the file.
  knobMap = KnobMap{};
  EXPECT_TRUE(readKnobFile());
  EXPECT_EQ(43, knobTargetOf(knobMap, 0, 20));
  EXPECT_EQ(std::vector<std::string>{"line 3: no control named NOTHING"}, knobFileProblems);
  editorPlaces.settingsFile = "TIMBRIX.INI";
  EXPECT_EQ("KNOBS.TXT", knobFilePath());
  editorPlaces.settingsFile = keep;
  // The file goes first, as a folder can be removed only when empty.
  std::remove((std::string(folder) + "/KNOBS.TXT").c_str());
  std::remove(folder);
}

}  // namespace
