// WAV rendering.
#include "vjx8p/wav_render.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>
#include "vjx8p/options.h"
#include "vjx8p/safe_file.h"

// Plays a text file of timed messages into the instrument and saves what it renders. The event
// file is parsed, checked and sorted whole before the first sample, so a bad line ends the run
// with no output written. Rendering then alternates between handing over due events and filling
// short blocks, and the finished WAV image is built in memory and passed to replaceFile in one
// piece.
static const size_t maxEventFileBytes = 16 << 20;

struct TimedBytes {
  double seconds;
  std::vector<uint8_t> bytes;
};

static bool readEvents(const char* path, std::vector<TimedBytes>& events, std::string* error) {
  std::string content;
  std::string why;
  if (!readRegularFile(path, maxEventFileBytes, content, &why)) {
    *error = "event file: " + why;
    return false;
  }
  // A successful read can still hold one byte more than the limit, which is how a file that is too
  // long shows here.
  if (content.size() > maxEventFileBytes) {
    *error = std::string("event file ") + path + " is larger than " + std::to_string(maxEventFileBytes >> 20) + " MB";
    return false;
  }
  std::istringstream in(content);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    // A line of spaces alone is not empty, so it goes on and is refused for having no time.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    TimedBytes event;
    if (!(words >> event.seconds)) {
      *error = std::string(path) + " line " + std::to_string(number) + ": no time";
      return false;
    }
    // Written as a negated range so that a NaN would be refused too.
    if (!(event.seconds >= 0 && event.seconds <= maxRenderSeconds)) {
      *error = std::string(path) + " line " + std::to_string(number) + ": an event time is 0..600 seconds";
      return false;
    }
    std::string word;
    while (words >> word) {
      char* end = nullptr;
      unsigned long value = std::strtoul(word.c_str(), &end, 16);
      // The whole word must be used up as hex: "9G" stops at the G, and "1F0" is 496, over 255.
      if (*end != '\0' || value > 0xFF) {
        *error = std::string(path) + " line " + std::to_string(number) + ": not a byte: " + word;
        return false;
      }
      event.bytes.push_back(static_cast<uint8_t>(value));
    }
    events.push_back(event);
  }
  // Stable, so events with the same time keep their order in the file.
  std::stable_sort(events.begin(), events.end(), [](const TimedBytes& a, const TimedBytes& b) { return a.seconds < b.seconds; });
  return true;
}

bool renderEvents(Instrument& instrument, const char* eventPath, const char* wavPath, double seconds, float sampleRate,
                  std::string* error) {
  std::vector<TimedBytes> events;
  if (!readEvents(eventPath, events, error)) return false;
  size_t frames = static_cast<size_t>(seconds * sampleRate);
  std::vector<float> left(frames), right(frames);
  const size_t block = 64;
  size_t next = 0;
  for (size_t done = 0; done < frames;) {
    // Sends what is due at this frame before rendering it. Afterwards the next event lies beyond
    // done, so the block below has at least one frame and the loop moves on. Events at or past the
    // last frame are not sent.
    while (next < events.size() && static_cast<size_t>(events[next].seconds * sampleRate) <= done) {
      instrumentReceive(instrument, events[next].bytes.data(), events[next].bytes.size());
      next++;
    }
    size_t until = frames;
    // Cuts the block at the next event: with one at frame 100, blocks of 64 and 36 frames come
    // before it.
    if (next < events.size()) until = std::min(until, static_cast<size_t>(events[next].seconds * sampleRate));
    size_t n = std::min(block, until - done);
    instrumentRender(instrument, &left[done], &right[done], static_cast<int>(n));
    done += n;
  }
  return writeWavFile(wavPath, left.data(), right.data(), frames, static_cast<int>(sampleRate), error);
}

// Low byte first, as WAV wants: 0x12345678 goes out as 78 56 34 12.
static void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
static void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

bool writeWavFile(const char* path, const float* left, const float* right, size_t frames, int sampleRate, std::string* error) {
  const uint16_t floatFormat = 3, channels = 2, bits = 32;
  uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 4);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own field and the tag before it: 44 header bytes less 8.
  put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, floatFormat);
  put16(out, channels);
  put32(out, static_cast<uint32_t>(sampleRate));
  // Bytes per second: 48000 frames of 8 bytes give 384000.
  put32(out, static_cast<uint32_t>(sampleRate) * channels * 4);
  put16(out, channels * 4);
  put16(out, bits);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, dataBytes);
  for (size_t i = 0; i < frames; i++) {
    uint8_t sample[8];
    std::memcpy(sample, &left[i], 4);
    std::memcpy(sample + 4, &right[i], 4);
    out.insert(out.end(), sample, sample + 8);
  }
  return replaceFile(path, out.data(), out.size(), error);
}
