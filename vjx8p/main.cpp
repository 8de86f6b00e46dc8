// vjx8p: a Roland JX-8P on the host's JACK server, or rendered offline.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <string>
#include "vjx8p/bank_file.h"
#include "vjx8p/instrument.h"
#include "vjx8p/options.h"
#include "vjx8p/safe_file.h"
#include "vjx8p/state_dump.h"
#include "vjx8p/wav_render.h"

// Turns the command line into a ready instrument and then plays it in one of two ways. The bank is
// loaded into memory first, the chosen tone is copied from there into the edit buffer, and a held
// note is started last. With --render the events are played into a file and the final state is
// printed as JSON; otherwise runLive takes over until it is told to stop.
int runLive(Instrument& instrument, const Options& options, const std::string& startNote);

static Instrument instrument;

// A standard stream that was closed is given /dev/null, so the next file opened
// (JACK's shared memory, a bank file) never takes its number and is read as
// commands or written as messages.
static void fillClosedStandardStreams() {
  for (int fd = 0; fd <= 2; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open gives the lowest free number, and the lower ones are already filled, so it lands on fd
    // itself.
    int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

int main(int argc, char** argv) {
  fillClosedStandardStreams();
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, &error)) {
    std::fprintf(stderr, "vjx8p: %s\n%s", error.c_str(), usageText);
    return 1;
  }
  if (options.help) {
    std::fputs(usageText, stdout);
    return 0;
  }
  initInstrument(instrument, options.rate);
  std::string startNote;
  if (!options.bank.empty()) {
    struct stat st;
    std::string target = followLinks(options.bank);
    // Only a missing file counts as a new bank; other failures go on to loadBankFile, whose error
    // ends the program.
    if (stat(target.c_str(), &st) != 0 && errno == ENOENT) {
      startNote = "bank file " + options.bank + " does not exist yet: a new file will be made at the first w";
    } else if (!loadBankFile(options.bank.c_str(), instrument.state.memory, &error, &startNote)) {
      std::fprintf(stderr, "vjx8p: %s\n", error.c_str());
      return 1;
    }
  }
  instrument.state.channel = options.channel;
  instrument.state.systemExclusive = options.systemExclusive;
  instrument.state.currentTone = options.tone - 1;
  // Must follow the bank load, or the edit buffer would hold the tone from before it.
  instrument.state.edit = instrument.state.memory[options.tone - 1];
  instrument.state.toneChanges++;
  if (options.hold >= 0) instrumentHoldNote(instrument, options.hold);
  if (!options.render.empty()) {
    if (!startNote.empty()) std::fprintf(stderr, "vjx8p: %s\n", startNote.c_str());
    // Used for rendering alone, since runLive installs its own handlers for the same signals.
    removeTemporaryFileOnSignal();
    if (!renderEvents(instrument, options.events.c_str(), options.render.c_str(), options.seconds, options.rate, &error)) {
      std::fprintf(stderr, "vjx8p: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", stateJson(instrument.state).c_str());
    return 0;
  }
  return runLive(instrument, options, startNote);
}
