// A JACK peer for tests: sends the sysex messages of a file from its port "out" at
// a steady byte rate, each message whole in one period, once a trigger file exists.
//   jack_feed CLIENT FILE BYTES_PER_SECOND TRIGGER
// Ends after the last message has left (exit 0), or with 1 when it cannot start.
// Or stands in for a MIDI interface: physical ports "playback" (to the synthesizer)
// and "capture" (from it), for SECONDS.
//   jack_feed CLIENT --hardware SECONDS
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t ringSize = 1 << 20;
constexpr size_t headerSize = 4;
jack_ringbuffer_t* ring;
jack_port_t* port;
std::atomic<uint64_t> periods{0};

int process(jack_nframes_t frames, void*) {
  void* buffer = jack_port_get_buffer(port, frames);
  jack_midi_clear_buffer(buffer);
  uint32_t size;
  while (jack_ringbuffer_read_space(ring) >= headerSize) {
    jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&size), headerSize);
    if (jack_ringbuffer_read_space(ring) < headerSize + size) break;
    jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, size);
    if (!event) break;
    jack_ringbuffer_read_advance(ring, headerSize);
    jack_ringbuffer_read(ring, reinterpret_cast<char*>(event), size);
  }
  periods++;
  return 0;
}

}  // namespace

int hardware(const char* name, int seconds) {
  jack_status_t status;
  jack_client_t* client = jack_client_open(name, JackNoStartServer, &status);
  if (!client) return 1;
  unsigned long physical = JackPortIsPhysical | JackPortIsTerminal;
  if (!jack_port_register(client, "playback", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput | physical, 0) ||
      !jack_port_register(client, "capture", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput | physical, 0) ||
      jack_activate(client) != 0)
    return 1;
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  jack_client_close(client);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[2], "--hardware") == 0) return hardware(argv[1], std::atoi(argv[3]));
  if (argc != 5) {
    std::fprintf(stderr, "usage: jack_feed CLIENT FILE BYTES_PER_SECOND TRIGGER\n");
    return 1;
  }
  std::ifstream file(argv[2], std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  double rate = std::atof(argv[3]);
  ring = jack_ringbuffer_create(ringSize);
  jack_status_t status;
  jack_client_t* client = jack_client_open(argv[1], JackNoStartServer, &status);
  if (!client) return 1;
  port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  jack_set_process_callback(client, process, nullptr);
  if (!port || jack_activate(client) != 0) return 1;
  for (int i = 0; access(argv[4], F_OK) != 0; i++) {
    if (i > 3000) return 1;
    usleep(10000);
  }
  auto start = std::chrono::steady_clock::now();
  size_t sent = 0, begin = 0;
  while (begin < data.size()) {
    size_t end = begin;
    while (end < data.size() && data[end] != 0xF7) end++;
    uint32_t size = static_cast<uint32_t>((end < data.size() ? end + 1 : end) - begin);
    while (jack_ringbuffer_write_space(ring) < headerSize + size) usleep(1000);
    std::vector<char> entry(headerSize + size);
    std::memcpy(entry.data(), &size, headerSize);
    std::memcpy(entry.data() + headerSize, data.data() + begin, size);
    jack_ringbuffer_write(ring, entry.data(), entry.size());
    sent += size;
    begin += size;
    std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<int64_t>(sent * 1e6 / rate)));
  }
  while (jack_ringbuffer_read_space(ring) > 0) usleep(1000);
  uint64_t now = periods;
  while (periods < now + 2) usleep(1000);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("sent %zu bytes in %.1f s\n", sent, seconds);
  jack_client_close(client);
  return 0;
}
