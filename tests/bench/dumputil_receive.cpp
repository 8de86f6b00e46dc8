// A 1 MiB dump arriving as fast as the host delivers it (a pipe that a writer thread
// fills without pause) is received without a byte lost, polled and by interrupt.
// Argument: the Irq setting (-1 polled, 2 by interrupt).
#include "dumputil/midi_drivers.h"
#include "dumputil/transfers.h"
#include "dumputil/utility_settings.h"
#include "platform/machine/cpu.h"
#include "platform/host/machine_start.h"
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// Builds 1024 messages of 1024 bytes each: F0, 1022 data bytes and F7.
std::vector<uint8_t> dumpOfOneMebibyte() {
  std::vector<uint8_t> data;
  while (data.size() < (1u << 20)) {
    data.push_back(0xF0);
    // The mask keeps bit 7 clear, as MIDI data bytes require. Values follow the position, so a
    // shifted byte shows up in the comparison.
    for (int i = 0; i < 1022; i++) data.push_back(uint8_t((data.size() * 13) & 0x7F));
    data.push_back(0xF7);
  }
  return data;
}

void BM_ReceiveOneMebibyte(benchmark::State& state) {
  const std::vector<uint8_t> data = dumpOfOneMebibyte();
  // mkdtemp writes the final name into this array, so it cannot be a string literal.
  char pattern[] = "/tmp/syxdump-bench-XXXXXX";
  std::string dir = mkdtemp(pattern), fifo = dir + "/in", file = dir + "/DUMP.SYX";
  mkfifo(fifo.c_str(), 0600);
  std::string machine = "mpu401 base=330 irq=2 midi=file:/dev/null," + fifo;
  setenv("JXP_MACHINE", machine.c_str(), 1);
  long lost = 0;
  for (auto _ : state) {
    std::string error;
    if (!machineStart("BENCH", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    interruptControllersAttach();
    clearUtilitySettings();
    strcpy(utilitySettings.interfaceName, "MPU");
    utilitySettings.port = 0x330;
    utilitySettings.irq = int16_t(state.range(0));
    utilitySettings.timeout = 200;
    utilitySettings.sysexOnly = 1;
    selectInterface("MPU");
    if (!selectedDriver.start()) {
      state.SkipWithError("no MPU-401");
      return;
    }
    // The writer needs its own thread: opening a FIFO for writing blocks until a reader has it
    // open, and a pipe holds far less than the whole dump, so writes wait for receiveDump to drain
    // it.
    std::thread writer([&] {
      int fd = open(fifo.c_str(), O_WRONLY);
      for (size_t at = 0; at < data.size();) {
        ssize_t n = write(fd, data.data() + at, data.size() - at);
        if (n <= 0) break;
        // A write may take only part of the buffer, so the next one continues from here.
        at += size_t(n);
      }
      close(fd);
    });
    fflush(stdout);
    // Output is redirected at descriptor level. The flushes before each switch keep buffered text
    // from ending up on the wrong side.
    int savedOut = dup(STDOUT_FILENO), quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    receiveDump(file.c_str());
    fflush(stdout);
    dup2(savedOut, STDOUT_FILENO);
    close(savedOut);
    close(quiet);
    // The thread uses data and fifo by reference, and is joined before the machine is stopped.
    writer.join();
    selectedDriver.stop();
    restoreIrq();
    machineStop();
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Counts the shortfall: 1048570 bytes received adds 6. Equal lengths with different contents
    // add 1, so corruption is reported too.
    if (got != data) lost += long(data.size()) - long(got.size()) + (got.size() == data.size() ? 1 : 0);
    unlink(file.c_str());
  }
  state.counters["bytes_lost"] = double(lost);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  if (lost) state.SkipWithError("bytes were lost or changed");
  // The FIFO goes first, because rmdir removes only an empty directory.
  unlink(fifo.c_str());
  rmdir(dir.c_str());
}

}  // namespace

// Each iteration is a whole transfer, with machine start, stop and file comparison inside the
// measured time.
BENCHMARK(BM_ReceiveOneMebibyte)->Arg(-1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
