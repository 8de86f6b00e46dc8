// The Load Tone browser's listing with a full directory: 505 tone files, of which
// 499 are read and sorted. Measures reading and sorting alone, and reading,
// sorting and drawing page 0 as readListing does (the goal: well under 100 ms).
// The files are written in an order that the search gives back sorted by name, so
// the sort by date (random dates) does the exchange sort's most work.
#include <benchmark/benchmark.h>

#include "editor/tone/editor_settings.h"
#include "editor/screens/load_tone_parts.h"
#include "platform/video/graphics.h"
#include "platform/presentation/graphics_mode.h"

#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string scratch;

void makeDirectory() {
  if (!scratch.empty()) return;
  char pattern[] = "/tmp/load-listing-bench.XXXXXX";
  if (!mkdtemp(pattern)) abort();
  scratch = pattern;
  srand(7);
  for (int i = 0; i < 505; i++) {
    char name[64];
    snprintf(name, sizeof name, "%s/TONE%04d.syx", scratch.c_str(), i);
    FILE* f = fopen(name, "wb");
    if (!f) abort();
    for (int b = 0; b < (i % 2 ? 89 : 67); b++) fputc(0x10, f);
    fclose(f);
    struct timeval t[2];
    t[0].tv_sec = t[1].tv_sec = 400000000 + rand() % 1000000000;   // 1982 .. 2014
    t[0].tv_usec = t[1].tv_usec = 0;
    utimes(name, t);
  }
  snprintf(editorSettings.sysexDir, sizeof editorSettings.sysexDir, "%s/", scratch.c_str());
}

void startScreen() {
  setenv("JXP_VIDEO", "headless", 1);
  if (graphicsActive()) return;
  registerDisplayDriver(driverEgaVga);
  for (int font = fontTriplex; font <= fontGothic; font++) registerStrokeFont(font);
  if (!enterGraphics()) abort();
}

void BM_ReadAndSortListing(benchmark::State& state, ListingOrder key) {
  makeDirectory();
  for (auto _ : state) readListingEntries(key);
  state.counters["files"] = loadBrowser.fileCount;
}
BENCHMARK_CAPTURE(BM_ReadAndSortListing, byName, listByName)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAndSortListing, byDate, listByDate)->Unit(benchmark::kMillisecond);

void BM_ReadSortAndDrawPage(benchmark::State& state, ListingOrder key) {
  makeDirectory();
  startScreen();
  drawLoadBrowserScreen();
  for (auto _ : state) readListing(key);
  state.counters["files"] = loadBrowser.fileCount;
}
BENCHMARK_CAPTURE(BM_ReadSortAndDrawPage, byName, listByName)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSortAndDrawPage, byDate, listByDate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (!scratch.empty()) {
    std::string cmd = "rm -rf '" + scratch + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", scratch.c_str());
  }
  return 0;
}
