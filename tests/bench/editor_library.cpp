// The library page on a full tone folder: 5 000 files in a scratch folder, 4 500
// single tones (half in this editor's 89-byte layout, half as 67-byte messages,
// every tenth a copy of a bank's tone) and 500 banks of 32 tones, 20 500 tones in
// all. Times opening the page (the folder read into the index, ordered by name, the
// page drawn), each typed letter of a search (the tones found and the rows drawn
// again), and the order by likeness, and prints min / median / max of each.
// Goals: opening under 300 ms, a search under 50 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/screens/library_page_parts.h"
#include "platform/presentation/graphics_mode.h"
#include "platform/video/graphics.h"

namespace {

constexpr int singleFiles = 4500;
constexpr int bankFiles = 500;
constexpr int openRounds = 9;
constexpr int likenessRounds = 9;

const char* const syllables[] = {"PIA", "NO", "STR", "ING", "BRA", "SS", "OR", "GAN", "BA", "SE",
                                 "LEA", "D", "PAD", "BEL", "L", "SYN", "TH", "VOX", "FLU", "TE"};

unsigned nextRandom() {
  static unsigned state = 12345;
  state = state * 1103515245u + 12345u;
  return state >> 8;
}

std::vector<uint8_t> randomValues() {
  std::vector<uint8_t> v(59, ' ');
  std::string name;
  while (name.size() < 8) name += syllables[nextRandom() % (sizeof syllables / sizeof syllables[0])];
  if (nextRandom() % 3 == 0) name += " " + std::to_string(nextRandom() % 10);
  memcpy(v.data(), name.data(), std::min<size_t>(10, name.size()));
  for (int i = 10; i < 59; i++) v[size_t(i)] = uint8_t(nextRandom() % 128);
  return v;
}

void appendWholeTone(std::vector<uint8_t>& out, const std::vector<uint8_t>& values) {
  const uint8_t header[] = {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01};
  out.insert(out.end(), header, header + sizeof header);
  out.insert(out.end(), values.begin(), values.end());
  out.push_back(0xF7);
}

void write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    exit(1);
  }
}

// The folder: banks first, so that every tenth single tone can copy one of theirs.
std::string makeFolder() {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/library-bench.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    perror("mkdtemp");
    exit(1);
  }
  std::string folder = std::string(name.data()) + "/";
  std::vector<std::vector<uint8_t>> bankTones;
  for (int b = 0; b < bankFiles; b++) {
    std::vector<uint8_t> bytes;
    for (int s = 0; s < 32; s++) {
      std::vector<uint8_t> v = randomValues();
      bankTones.push_back(v);
      appendWholeTone(bytes, v);
      const uint8_t number[] = {0xF0, 0x41, 0x34, 0x00, 0x21, 0x20, 0x01, 0x00, uint8_t(s), 0x02, 0xF7};
      bytes.insert(bytes.end(), number, number + sizeof number);
    }
    char file[32];
    snprintf(file, sizeof file, "BANK%03d.syx", b);
    write(folder + file, bytes);
  }
  for (int i = 0; i < singleFiles; i++) {
    std::vector<uint8_t> v = i % 10 == 0 ? bankTones[nextRandom() % bankTones.size()] : randomValues();
    std::vector<uint8_t> bytes;
    appendWholeTone(bytes, v);
    if (i % 2) {   // the 89-byte layout: the patch settings after the tone
      const uint8_t patch[] = {0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0, 96, 1, 0, 2, 0,
                               3,    0,    4,    0,    5,    0,    6,    64, 0xF7};
      bytes.insert(bytes.end(), patch, patch + sizeof patch);
    }
    char file[32];
    snprintf(file, sizeof file, "T%04d.syx", i);
    write(folder + file, bytes);
  }
  return folder;
}

void startScreen() {
  setenv("JXP_VIDEO", "headless", 1);
  registerDisplayDriver(driverEgaVga);
  for (int font = fontTriplex; font <= fontGothic; font++) registerStrokeFont(font);
  if (!enterGraphics()) {
    fprintf(stderr, "no headless screen\n");
    exit(1);
  }
}

double millisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, std::vector<double> ms, double goal) {
  std::sort(ms.begin(), ms.end());
  printf("%-34s %4zu runs   min %7.2f ms   median %7.2f ms   max %7.2f ms   (goal under %.0f ms)\n", what, ms.size(),
         ms.front(), ms[ms.size() / 2], ms.back(), goal);
}

// Types text letter by letter, then takes it back letter by letter: one time a key.
void timeSearch(const char* text, std::vector<double>& times) {
  const size_t length = strlen(text);
  for (size_t n = 1; n <= 2 * length; n++) {
    const size_t shown = n <= length ? n : 2 * length - n;
    auto start = std::chrono::steady_clock::now();
    snprintf(libraryPage.search, sizeof libraryPage.search, "%.*s", int(shown), text);
    findLibraryTones();
    drawLibraryFinding();
    drawLibraryRows();
    times.push_back(millisSince(start));
  }
}

}  // namespace

int main() {
  std::string folder = makeFolder();
  startScreen();
  std::vector<double> opens, searches, likeness;
  for (int r = 0; r < openRounds; r++) {
    auto start = std::chrono::steady_clock::now();
    openLibrary(folder.c_str(), "*.syx");
    drawLibraryScreen();
    opens.push_back(millisSince(start));
  }
  printf("%zu files, %zu tones in %zu groups of the same tone\n", libraryPage.library.files.size(),
         libraryPage.library.tones.size(), libraryPage.library.groupStart.size() - 1);
  for (const char* text : {"PIANO", "STRING", "BASS 7", "VOXTE", "Q"}) timeSearch(text, searches);
  for (int r = 0; r < likenessRounds; r++) {
    const LibraryTone& reference = libraryPage.library.tones[size_t(r) * 997 % libraryPage.library.tones.size()];
    std::vector<uint8_t> values(reference.values, reference.values + 59);
    auto start = std::chrono::steady_clock::now();
    orderLibraryByLikeness(values.data(), "BENCH");
    drawLibraryFinding();
    drawLibraryRows();
    likeness.push_back(millisSince(start));
  }
  report("opening (index, order, page)", opens, 300);
  report("a typed letter of a search", searches, 50);
  report("order by likeness", likeness, 50);
  std::string cmd = "rm -rf '" + folder + "'";
  if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", folder.c_str());
  return 0;
}
