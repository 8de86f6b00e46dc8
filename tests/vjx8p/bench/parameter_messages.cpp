// What vjx8p takes to receive a tone-parameter message, beside the 3.2 ms the
// message's 10 bytes take on a MIDI line: the message taken into the edit buffer,
// and the six voices' block rendered with a parameter changing every block.
#include <benchmark/benchmark.h>
#include <cstring>
#include "vjx8p/instrument.h"

static const float sampleRate = 48000.0f;
static const int blockFrames = 256;

static void ParameterMessage(benchmark::State& run) {
  static Instrument instrument;
  initInstrument(instrument, sampleRate);
  uint8_t message[10] = {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 34, 0, 0xF7};
  int value = 0;
  for (auto _ : run) {
    message[8] = uint8_t(value++ & 0x7F);
    instrumentReceive(instrument, message, sizeof message);
    benchmark::DoNotOptimize(instrument.state.edit.values[34]);
  }
}
BENCHMARK(ParameterMessage);

// Six notes sounding and the cutoff moved by a message before each block: what a
// knob turned at the editor's pace (far fewer messages than blocks) costs at most.
static void SixVoicesCutoffEveryBlock(benchmark::State& run) {
  static Instrument instrument;
  initInstrument(instrument, sampleRate);
  const uint8_t notes[] = {48, 52, 55, 60, 64, 67};
  for (uint8_t note : notes) {
    uint8_t on[3] = {0x90, note, 100};
    instrumentReceive(instrument, on, sizeof on);
  }
  static float left[blockFrames], right[blockFrames];
  uint8_t message[10] = {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 34, 0, 0xF7};
  int value = 0;
  for (auto _ : run) {
    message[8] = uint8_t(value++ & 0x7F);
    instrumentReceive(instrument, message, sizeof message);
    instrumentRender(instrument, left, right, blockFrames);
    benchmark::DoNotOptimize(left[blockFrames - 1]);
  }
  double audioSeconds = static_cast<double>(run.iterations()) * blockFrames / sampleRate;
  run.counters["core"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SixVoicesCutoffEveryBlock)->Unit(benchmark::kMicrosecond);
