// How immediate the Edit Tone screen feels, on the real clock: the time from an
// input event (a key, a drag reading) to the last byte of its parameter message
// leaving through the MPU-401's data port, and the time to draw the whole screen.
// Run by hand: build-dir/tests/bench_editor_edit_latency
#include "editor/tone/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/edit_screen_draw.h"
#include "editor/screens/edit_tone.h"
#include "editor/tone/tone_record.h"
#include "editor/ui/input.h"
#include "platform/machine/clock.h"
#include "platform/video/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/machine/cpu.h"
#include "platform/input/script_player.h"
#include "platform/presentation/graphics_mode.h"
#include "tests/bench/edit_tone_bench_setup.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// An interface in UART mode, always ready, that notes when each message's last
// byte (F7 of a sysex message) arrives.
struct TimingMpu : PortDevice {
  Clock::time_point firstEnd{};
  bool seen = false;
  uint8_t portRead(uint16_t port) override { return port == 0x331 ? 0x80 : 0xFF; }
  void portWrite(uint16_t port, uint8_t value) override {
    if (port == 0x330 && value == 0xF7 && !seen) {
      firstEnd = Clock::now();
      seen = true;
    }
  }
};

TimingMpu timingMpu;

void prepare() {
  prepareEditToneBench(&timingMpu, [] { tone.slots[34] = 40; });
}

// The script's event comes leadMs after editTone starts; the time until its message
// has left is the latency (an upper bound: the event cannot come before it is due).
void measureEvent(benchmark::State& state, const char* script, int leadMs) {
  prepare();
  for (auto _ : state) {
    std::string error;
    scriptLoadText(script, error);
    timingMpu.seen = false;
    Clock::time_point start = Clock::now();
    editTone();
    Clock::time_point due = start + std::chrono::milliseconds(leadMs);
    double seconds = timingMpu.seen ? std::chrono::duration<double>(timingMpu.firstEnd - due).count() : 1.0;
    state.SetIterationTime(seconds > 0 ? seconds : 0);
  }
}

// Up on DCO-1 RANGE, typed while the loop sits in a blink step.
void BM_KeyToMessage(benchmark::State& state) {
  measureEvent(state, "wait 200\nkey Up\nwait 30\nkey Enter\n", 200);
}
BENCHMARK(BM_KeyToMessage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

// A drag on VCF CUTOFF: the knob is held from the start; the motion comes later.
void BM_DragReadingToMessage(benchmark::State& state) {
  measureEvent(state, "move 420 95\npress left\nwait 200\nmotion 0 -10\nwait 30\nrelease\nwait 30\nkey Enter\n",
               200);
}
BENCHMARK(BM_DragReadingToMessage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

void BM_DrawWholeScreen(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    clearScreen();
    drawEditScreen(1);
    drawControl(16, 1, controlAll);
  }
}
BENCHMARK(BM_DrawWholeScreen)->Unit(benchmark::kMillisecond);

void BM_CentreDialogBoxAndRestore(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    drawCentreDialogBox();
    restoreCentreArea();
  }
}
BENCHMARK(BM_CentreDialogBoxAndRestore)->Unit(benchmark::kMillisecond);

}  // namespace
