// A full-screen redraw on the framebuffer: clear, panels as bars, a flood fill
// over most of the screen and 100 texts in all five fonts.
#include <benchmark/benchmark.h>
#include <cstdio>
#include "platform/video/graphics.h"
#include "platform/video/private/graphics_state.h"

namespace {

void redraw() {
  setBackgroundColour(0);
  clearScreen();
  setColour(15);
  drawRectangle(2, 2, 637, 477);
  setFillColour(3);
  // The fill stops at the colour 15 border just drawn, and runs before the bars so that they do
  // not block it.
  floodFill(320, 240, 15);  // fills nearly the whole screen
  for (int i = 0; i < 24; ++i) {
    setFillColour(7 + (i & 7));
    // Six columns by four rows: the last bar, i = 23, starts at (530, 355) and ends at (625, 455),
    // inside the border.
    int x = 10 + (i % 6) * 104, y = 10 + (i / 6) * 115;
    fillBar(x, y, x + 95, y + 100);
  }
  static const int sizes[5] = {1, 5, 4, 2, 4};
  char text[32];
  for (int i = 0; i < 100; ++i) {
    const int font = i % 5;
    setTextStyle(font, sizes[font] + (font == fontSmall ? i % 5 : 0));
    // The two remainders run through all nine justification pairs every nine texts.
    setTextJustify(i % 3, (i / 3) % 3);
    setColour(i % 16);
    std::snprintf(text, sizeof text, "DCO-%d RANGE %d", i, i * 7);
    drawText(20 + (i % 10) * 60, 20 + (i / 10) * 45, text);
  }
}

void BM_FullScreenRedraw(benchmark::State& state) {
  registerStrokeFont(fontTriplex);  // load the fonts outside the timed loop
  registerStrokeFont(fontSmall);
  registerStrokeFont(fontSansSerif);
  registerStrokeFont(fontGothic);
  for (auto _ : state) {
    redraw();
    // Reading a pixel makes the drawn result count as used.
    benchmark::DoNotOptimize(frameBuffer()[320 * 240]);
  }
}
BENCHMARK(BM_FullScreenRedraw)->Unit(benchmark::kMicrosecond);

void BM_FloodFillMostOfScreen(benchmark::State& state) {
  for (auto _ : state) {
    // Clearing each time gives the fill its full area again; otherwise it would start on pixels
    // already in colour 3.
    clearScreen();
    setColour(15);
    drawRectangle(2, 2, 637, 477);
    setFillColour(3);
    floodFill(320, 240, 15);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloodFillMostOfScreen)->Unit(benchmark::kMicrosecond);

void BM_HundredTexts(benchmark::State& state) {
  registerStrokeFont(fontSmall);
  setColour(15);
  setTextJustify(justifyCentreH, justifyCentreV);
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) {
      // Cycles through the five fonts, the bitmap font at size 1 and the stroked ones at their
      // design size 4.
      setTextStyle(i % 5, i % 5 == 0 ? 1 : 4);
      drawText(320, 240, "SUSTAIN 100");
    }
}
BENCHMARK(BM_HundredTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
