// Fuzz target: any bytes as vjx8p's --events file, rendered for a short time at a
// low rate. Nothing crashes or runs away (times out of range are refused), and a
// rendering it makes is a WAV of the length asked with every sample within full scale.
#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vjx8p/instrument.h"
#include "vjx8p/safe_file.h"
#include "vjx8p/wav_render.h"

static std::string scratchPath(const char* name) {
  const char* dir = getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "-" + std::to_string(getpid());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string events = scratchPath("vjx8p-events-fuzz.txt"), wav = scratchPath("vjx8p-events-fuzz.wav");
  static const double seconds = 0.05;
  static const float rate = 8000;
  static Instrument instrument;
  std::string error;
  if (!replaceFile(events.c_str(), data, size, &error)) abort();
  initInstrument(instrument, rate);
  unlink(wav.c_str());
  if (!renderEvents(instrument, events.c_str(), wav.c_str(), seconds, rate, &error)) {
    if (error.empty()) abort();
    return 0;
  }
  std::string content;
  const size_t frames = static_cast<size_t>(seconds * rate), header = 44;
  if (!readRegularFile(wav.c_str(), header + frames * 8, content, &error) || content.size() != header + frames * 8) abort();
  for (size_t i = header; i < content.size(); i += 4) {
    float sample;
    std::memcpy(&sample, &content[i], 4);
    if (!(std::fabs(sample) <= 1.0f)) abort();
  }
  return 0;
}
