// The present path: a full frame through the palette into ARGB8888 (with the
// pointer overlay), and the window: a whole frame, and a change the size of a
// blinking control. SDL's dummy driver unless SDL_VIDEODRIVER says otherwise: run
// with SDL_VIDEODRIVER=x11 under xvfb-run to measure a real X server. The window
// stays open from one benchmark to the next (SDL's X11 driver does not start again
// in the same process).
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "platform/video/graphics.h"
#include "platform/video/private/graphics_state.h"
#include "platform/presentation/presenter.h"
#include "platform/presentation/private/presenter_backend.h"

namespace {

void drawTestFrame() {
  for (int y = 0; y < screenHeight; y++)
    for (int x = 0; x < screenWidth; x++) plot(x, y, (x / 40 + y / 30) & 15);
}

void BM_PaletteToArgb(benchmark::State& state) {
  drawTestFrame();
  static uint32_t argb[screenWidth * screenHeight];
  for (auto _ : state) {
    convertFrameToArgb(graphics.pixels, argb);
    drawPointerOverlay(argb, 320, 240);
    benchmark::DoNotOptimize(argb[12345]);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * screenWidth * screenHeight);
}
BENCHMARK(BM_PaletteToArgb);

// A window on SDL's dummy video driver showing the test frame; false (the benchmark
// skipped) when it cannot open.
bool openTestWindow(benchmark::State& state) {
  unsetenv("JXP_VIDEO");
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!presenterOpen()) {
    state.SkipWithError(presenterErrorText());
    return false;
  }
  drawTestFrame();
  return true;
}

void BM_WindowUploadAndRender(benchmark::State& state) {
  if (!openTestWindow(state)) return;
  int n = 0;
  for (auto _ : state) {
    plot(n % screenWidth, 0, n);   // a changed frame each time
    n++;
    presenterRefreshNow();
  }
}
BENCHMARK(BM_WindowUploadAndRender)->Unit(benchmark::kMicrosecond);

void BM_WindowRefreshBlinkStep(benchmark::State& state) {
  if (!openTestWindow(state)) return;
  presenterRefreshNow();
  int n = 0;
  for (auto _ : state) {
    setFillColour(n++ & 15);
    fillBar(200, 100, 231, 139);   // about a control's size
    presenterRefreshChanged();
  }
}
BENCHMARK(BM_WindowRefreshBlinkStep)->Unit(benchmark::kMicrosecond);

}  // namespace
