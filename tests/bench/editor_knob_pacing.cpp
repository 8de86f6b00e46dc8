// What the knobs cost, on the real clock: the pacer's look for the next message,
// one control change from its bytes to the control drawn and its message due, and
// how long a key's edit takes to leave the MIDI line while two knobs are turned
// without a pause, beside the same key with the knobs at rest. The line is an
// MPU-401 that lets each byte out in 320 us (31 250 baud) behind a 16-byte buffer.
// Run by hand: build-dir/tests/bench_editor_knob_pacing
#include "editor/midi/controller_moves.h"
#include "editor/midi/incoming_messages.h"
#include "editor/midi/knob_pacing.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/edit_tone.h"
#include "editor/screens/knob_moves.h"
#include "editor/screens/synth_follower.h"
#include "editor/tone/editor_settings.h"
#include "editor/tone/knob_map.h"
#include "editor/tone/knob_targets.h"
#include "editor/tone/tone_history.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/input.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/script_player.h"
#include "platform/machine/clock.h"
#include "platform/machine/cpu.h"
#include "platform/machine/idle_wait.h"
#include "platform/presentation/graphics_mode.h"
#include "platform/video/graphics.h"
#include "tests/bench/edit_tone_bench_setup.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double byteMicros = 320;
constexpr int transmitBuffer = 16;
constexpr int keyParameter = 11;   // DCO-1 RANGE, where Edit Tone opens

// The MIDI line and a controller on its input: two knobs (CC 74, CC 71) turned up
// and down without end, each a step every 1.5 ms, from the moment turning is set.
struct LineMpu : PortDevice {
  Clock::time_point start, lineFree, turning;
  bool knobsTurn = false;
  long inputSent = 0;   // bytes of the knobs' stream handed out
  std::vector<uint8_t> message;          // the message being written
  std::vector<std::pair<double, std::vector<uint8_t>>> left;   // ms after start its last byte left, bytes

  double msSince(Clock::time_point t) const { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
  uint8_t knobByte(long i) const {
    long message = i / 3, step = message / 2;
    int phase = int(step % 254), value = phase < 127 ? phase : 254 - phase;
    switch (i % 3) {
      case 0: return 0xB0;
      case 1: return message % 2 ? 71 : 74;
      default: return uint8_t(message % 2 ? 127 - value : value);
    }
  }
  bool inputDue() const { return knobsTurn && inputSent / 3 < long(msSince(turning) / 0.75); }
  bool busy() const {
    double queued = std::chrono::duration<double, std::micro>(lineFree - Clock::now()).count();
    return queued > byteMicros * (transmitBuffer - 1);
  }
  // As the platform's cards do, the moments the state changes by itself are noted,
  // so that a program polling for them is woken then.
  void noteChangeIn(double ms) { idleNoteChangeAt(hostMonotonicMillis() + uint64_t(ms) + 1); }
  uint8_t portRead(uint16_t port) override {
    if (port == 0x331) {
      bool due = inputDue(), full = busy();
      if (full) noteChangeIn(std::chrono::duration<double, std::milli>(lineFree - Clock::now()).count() -
                             byteMicros * (transmitBuffer - 1) / 1000);
      if (knobsTurn && !due) noteChangeIn((inputSent / 3 + 1) * 0.75 - msSince(turning));
      return uint8_t((due ? 0 : 0x80) | (full ? 0x40 : 0));
    }
    return inputDue() ? knobByte(inputSent++) : 0xFF;
  }
  void portWrite(uint16_t port, uint8_t value) override {
    if (port != 0x330) return;
    Clock::time_point now = Clock::now();
    lineFree = std::max(lineFree, now) + std::chrono::microseconds(int(byteMicros));
    if (value == 0xF0) message.clear();
    message.push_back(value);
    if (value == 0xF7) left.push_back({std::chrono::duration<double, std::milli>(lineFree - start).count(), message});
  }
};

LineMpu line;

void prepare() {
  prepareEditToneBench(&line, [] {
    startToneHistory(0);
    knobMap = KnobMap{};
    knobLearn(knobMap, 34, 0, 74, false);
    knobLearn(knobMap, 35, 0, 71, false);
  });
}

bool isKeyMessage(const std::vector<uint8_t>& m) { return m.size() == 10 && m[5] == 0x20 && m[7] == keyParameter; }

// Up on DCO-1 RANGE leadMs after editTone starts: from then until its message's last
// byte has left the line. The knobs turn from the start when knobsTurn is set.
void keyWhileKnobs(benchmark::State& state, bool knobsTurn) {
  constexpr int leadMs = 300;
  prepare();
  std::vector<double> latencies;
  long knobMessages = 0;
  for (auto _ : state) {
    std::string error;
    followerForget();
    line.left.clear();
    line.start = line.turning = line.lineFree = Clock::now();
    scriptLoadText("wait 300\nkey Up\nwait 100\nkey Enter\n", error);
    line.knobsTurn = knobsTurn;
    line.inputSent = 0;
    editTone();
    line.knobsTurn = false;
    double at = -1;
    for (auto& [ms, bytes] : line.left) {
      if (at < 0 && ms > leadMs && isKeyMessage(bytes)) at = ms;
      if (ms < leadMs + 100 && bytes.size() == 10 && (bytes[7] == 34 || bytes[7] == 35)) knobMessages++;
    }
    double latency = at < 0 ? 1000 : at - leadMs;
    latencies.push_back(latency);
    state.SetIterationTime(latency / 1000);
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["min_ms"] = latencies.front();
  state.counters["median_ms"] = latencies[latencies.size() / 2];
  state.counters["max_ms"] = latencies.back();
  // The knobs' messages a second on the line while the screen reads them.
  state.counters["knob_messages_per_s"] = double(knobMessages) / (state.iterations() * (leadMs + 100) / 1000.0);
}

void BM_KeyToLineKnobsAtRest(benchmark::State& state) { keyWhileKnobs(state, false); }
BENCHMARK(BM_KeyToLineKnobsAtRest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_KeyToLineWhileTwoKnobsTurn(benchmark::State& state) { keyWhileKnobs(state, true); }
BENCHMARK(BM_KeyToLineWhileTwoKnobsTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The pacer with every target of the knobs pending: one look for the message to
// send and for the next moment, as the screen's wait makes them.
void BM_PacerLookAllTargetsPending(benchmark::State& state) {
  KnobPacer pacer;
  knobPacerReset(pacer);
  uint64_t now = 0;
  for (auto _ : state) {
    for (int s = 0; s < toneRecordSize; s++)
      if (isKnobTarget(s)) knobPacerMark(pacer, s);
    int slot;
    benchmark::DoNotOptimize(knobPacerTake(pacer, now, slot));
    benchmark::DoNotOptimize(knobPacerNextMoment(pacer));
    now++;
  }
}
BENCHMARK(BM_PacerLookAllTargetsPending);

// One control change for VCF CUTOFF: its three bytes read into a message, the knob
// found, the slot set and its message due, the slider drawn.
void BM_ControlChangeToSliderDrawn(benchmark::State& state) {
  prepare();
  IncomingReader reader;
  incomingReaderReset(reader);
  ControllerReader controllers;
  controllerReaderReset(controllers);
  int value = 0;
  for (auto _ : state) {
    const uint8_t bytes[3] = {0xB0, 74, uint8_t(value)};
    value = (value + 1) % 128;
    IncomingMessage m;
    ControllerMove move;
    for (uint8_t b : bytes)
      if (incomingReaderFeed(reader, b, m) && controllerMoveOf(controllers, m, move, knobMap)) {
        int slot = takeKnobMove(knobsOnEditTone, move);
        if (slot >= 0) drawControl(16, 1, slot);
      }
  }
  knobsSendAll();
  knobGestureEnd();
}
BENCHMARK(BM_ControlChangeToSliderDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
