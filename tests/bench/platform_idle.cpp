// Idle CPU of a program waiting for a key: a loop on keyWaiting for 10 seconds,
// measured with getrusage. JXP_VIDEO=headless measures the headless presenter;
// otherwise a window is opened (SDL_VIDEODRIVER=offscreen, or under xvfb-run),
// with graphics entered and the pointer shown.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/runtime/service.h"
#include "platform/video/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/presentation/graphics_mode.h"

namespace {

double cpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_IdleKeyWaiting(benchmark::State& state) {
  if (!enterGraphics()) {
    state.SkipWithError(graphicsErrorText());
    return;
  }
  setFillColour(1);
  fillBar(100, 100, 540, 380);
  mouseDriverReset();
  mouseDriverShow();
  const uint64_t spanMs = 10000;
  for (auto _ : state) {
    double cpuStart = cpuSeconds();
    uint64_t start = monotonicMillis();
    long polls = 0;
    while (monotonicMillis() - start < spanMs) {
      keyWaiting();
      polls++;
    }
    double wall = double(monotonicMillis() - start) / 1000.0;
    state.counters["cpu_percent"] = 100.0 * (cpuSeconds() - cpuStart) / wall;
    state.counters["polls_per_s"] = double(polls) / wall;
  }
  closeGraphics();
}
BENCHMARK(BM_IdleKeyWaiting)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
