// The present path: a full frame through the palette into ARGB8888 (with the
// pointer overlay), and, where an SDL video driver without a display is at hand
// (dummy, or offscreen), the texture upload and render of a whole frame.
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

void BM_WindowUploadAndRender(benchmark::State& state) {
  unsetenv("JXP_VIDEO");
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!presenterOpen()) {
    state.SkipWithError(presenterErrorText());
    return;
  }
  drawTestFrame();
  int n = 0;
  for (auto _ : state) {
    plot(n % screenWidth, 0, n);   // a changed frame each time
    n++;
    presenterRefreshNow();
  }
  presenterClose();
}
BENCHMARK(BM_WindowUploadAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace
