// Voice assignment in the key modes, the sustain pedal and all notes off.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "vjx8p/synth/synth_engine.h"

// Plays notes and channel messages straight into the synth engine and checks which voices hold
// which note in each key mode tried. The fixture builds a tone that sounds as long as a key is
// held, and the tests read the voice array, never the rendered audio. Patch values reach the synth
// only through mode(), so a test sets them before calling it.
static const float rate = 48000.0f;

struct KeyModes : testing::Test {
  Synth synth;
  uint8_t tone[soundToneValues] = {};
  uint8_t patch[soundPatchValues] = {96, 0, 0, 0, 0, 0, 64};

  // Tests that loop over modes call this again, so each mode starts from a fresh initSynth. It
  // rewrites five tone values and leaves the patch and the other tone values as they were last
  // set.
  void SetUp() override {
    initSynth(synth, rate);
    tone[28] = 127;  // DCO-1 level
    tone[34] = 127;  // cutoff
    tone[41] = 127;  // VCA level
    tone[54] = 127;  // envelope 2 sustain
    tone[58] = 127;  // VCA on envelope 2
  }
  void mode(uint8_t keyMode) {
    patch[3] = keyMode;
    setSynthTone(synth, tone, patch);
  }
  void run(int samples) {
    // At most 4800 samples, a tenth of a second at 48000; longer stretches take several calls.
    static float l[4800], r[4800];
    renderSynth(synth, l, r, samples);
  }
  std::multiset<int> sounding() {
    std::multiset<int> notes;
    // A voice still fading out is active without keyDown and is left out. The multiset counts a
    // note once for each voice that plays it.
    for (const Voice& v : synth.voices) if (v.active && v.keyDown) notes.insert(v.note);
    return notes;
  }
};

TEST_F(KeyModes, PolyGivesTheSeventhNoteTheOldestVoice) {
  for (uint8_t m : {0, 4}) {
    SetUp();
    mode(m);
    for (int n = 0; n < 7; n++) {
      synthNoteOn(synth, 50 + n, 100);
      run(480);
    }
    // Seven notes, 50 to 56, met six voices, so 50, the first played, is gone.
    EXPECT_EQ(sounding(), (std::multiset<int>{51, 52, 53, 54, 55, 56})) << "mode " << int(m);
    synthNoteOff(synth, 53);
    synthNoteOn(synth, 60, 100);   // takes the released voice, not a held one
    EXPECT_EQ(sounding(), (std::multiset<int>{51, 52, 54, 55, 56, 60})) << "mode " << int(m);
  }
}

TEST_F(KeyModes, UnisonStacksAllVoicesDetunedAndSoloOne) {
  patch[6] = 127;
  mode(1);
  synthNoteOn(synth, 60, 100);
  EXPECT_EQ(sounding(), (std::multiset<int>{60, 60, 60, 60, 60, 60}));
  std::set<float> detunes;
  for (const Voice& v : synth.voices) detunes.insert(v.detuneCents);
  EXPECT_EQ(detunes.size(), 6u);
  EXPECT_NEAR(*detunes.rbegin(), 50.0f, 0.5f);
  synthNoteOn(synth, 64, 100);
  EXPECT_EQ(sounding(), (std::multiset<int>{64, 64, 64, 64, 64, 64}));
  synthNoteOff(synth, 64);   // back to the key still held
  EXPECT_EQ(sounding(), (std::multiset<int>{60, 60, 60, 60, 60, 60}));
  // Key 60 is still held when the mode changes; the two new notes then share one voice and the
  // later one wins.
  mode(2);
  synthNoteOn(synth, 67, 100);
  synthNoteOn(synth, 69, 100);
  EXPECT_EQ(sounding(), (std::multiset<int>{69}));
}

TEST_F(KeyModes, SoloOneStartsTheEnvelopesAgainSoloTwoPlaysOn) {
  for (uint8_t m : {2, 6}) {
    SetUp();
    tone[53] = 10;    // a short decay to the sustain level
    tone[54] = 80;
    mode(m);
    synthNoteOn(synth, 60, 100);
    // The envelope has to reach sustain first, or a restart could not be told from playing on.
    run(4800);
    ASSERT_EQ(synth.voices[0].env[1].stage, stageSustain);
    synthNoteOn(synth, 62, 100);
    EXPECT_EQ(synth.voices[0].env[1].stage, m == 2 ? stageAttack : stageSustain) << "mode " << int(m);
    EXPECT_EQ(synth.voices[0].note, 62);
    synthNoteOff(synth, 62);   // back to 60, started again only in mode 1
    EXPECT_EQ(synth.voices[0].note, 60);
    EXPECT_EQ(synth.voices[0].env[1].stage, m == 2 ? stageAttack : stageSustain) << "mode " << int(m);
  }
}

TEST_F(KeyModes, SustainHoldsReleasedNotesAndAllNotesOffEndsThem) {
  mode(0);
  synthNoteOn(synth, 60, 100);
  uint8_t pedalDown[3] = {0xB0, 64, 127}, pedalUp[3] = {0xB0, 64, 0}, allOff[3] = {0xB0, 123, 0};
  synthChannelMessage(synth, pedalDown, 3);
  synthNoteOff(synth, 60);
  EXPECT_EQ(sounding(), (std::multiset<int>{60}));
  synthChannelMessage(synth, pedalUp, 3);
  EXPECT_TRUE(sounding().empty());
  synthNoteOn(synth, 61, 100);
  synthNoteOn(synth, 62, 100);
  synthChannelMessage(synth, allOff, 3);
  EXPECT_TRUE(sounding().empty());
  run(4800);
  run(4800);
  EXPECT_TRUE(synthSilent(synth));
}
