// Six voices with every part of a voice at work, at 48 kHz in JACK-sized
// blocks; "core" is the share of one core that real time would take.
#include <benchmark/benchmark.h>
#include <cstring>
#include "vjx8p/instrument.h"

static const float sampleRate = 48000.0f;
static const int blockFrames = 256;

// Both DCOs (saw synced to a pulse), pitch envelope and LFO, the mixer's
// envelope, HPF step 2, resonance, every VCF modulation, the VCA on envelope 2,
// delayed LFO, chorus 2, portamento, key follow on both envelopes.
static void busyTone(uint8_t tone[59]) {
  std::memset(tone, 0, 59);
  std::memset(tone, 'A', 10);
  const uint8_t values[][2] = {{11, 32}, {12, 64}, {13, 64}, {14, 30}, {15, 40}, {16, 64}, {17, 96}, {18, 32},
                               {19, 76}, {20, 70}, {21, 20}, {22, 50}, {26, 64}, {27, 127}, {28, 100}, {29, 110},
                               {30, 60}, {31, 32}, {32, 96}, {33, 64}, {34, 70}, {35, 90}, {36, 40}, {37, 80},
                               {38, 64}, {39, 96}, {40, 127}, {41, 120}, {42, 64}, {43, 96}, {44, 96}, {45, 30},
                               {46, 70}, {47, 20}, {48, 60}, {49, 80}, {50, 60}, {51, 64}, {52, 10}, {53, 70},
                               {54, 100}, {55, 70}, {56, 96}, {58, 127}};
  for (const auto& v : values) tone[v[0]] = v[1];
}

static void SixVoicesEveryModule(benchmark::State& run) {
  static Instrument instrument;
  initInstrument(instrument, sampleRate);
  busyTone(instrument.state.edit.values);
  instrument.state.patch[1] = 40;    // portamento time
  instrument.state.patch[2] = 64;    // portamento on
  instrument.state.toneChanges++;
  const uint8_t notes[] = {48, 52, 55, 60, 64, 67};
  for (uint8_t note : notes) {
    uint8_t on[3] = {0x90, note, 100};
    instrumentReceive(instrument, on, sizeof on);
  }
  uint8_t bend[3] = {0xE0, 0x00, 0x50};
  instrumentReceive(instrument, bend, sizeof bend);
  static float left[blockFrames], right[blockFrames];
  for (int i = 0; i < 100; i++) instrumentRender(instrument, left, right, blockFrames);   // past the attacks
  if (synthActiveVoices(instrument.synth) != 6) run.SkipWithError("not six voices sounding");
  for (auto _ : run) {
    instrumentRender(instrument, left, right, blockFrames);
    benchmark::DoNotOptimize(left[blockFrames - 1]);
  }
  double audioSeconds = static_cast<double>(run.iterations()) * blockFrames / sampleRate;
  run.counters["core"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SixVoicesEveryModule)->Unit(benchmark::kMicrosecond);

static void Silence(benchmark::State& run) {
  static Instrument instrument;
  initInstrument(instrument, sampleRate);
  static float left[blockFrames], right[blockFrames];
  for (auto _ : run) {
    instrumentRender(instrument, left, right, blockFrames);
    benchmark::DoNotOptimize(left[0]);
  }
}
BENCHMARK(Silence)->Unit(benchmark::kMicrosecond);
