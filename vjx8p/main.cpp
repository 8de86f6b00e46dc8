// vjx8p: a Roland JX-8P on the host's JACK server, or rendered offline.
#include <cstdio>
#include <string>
#include "vjx8p/bank_file.h"
#include "vjx8p/instrument.h"
#include "vjx8p/options.h"
#include "vjx8p/wav_render.h"
#include "vjx8p/state_dump.h"

// Sets up the instrument from the command line, then either renders an event file to a WAV or
// hands over to the live loop. Memory is filled first and the chosen tone is copied from it
// afterwards. Failures go to stderr and end with status 1.
int runLive(Instrument& instrument, const Options& options);

static Instrument instrument;

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, &error)) {
    std::fprintf(stderr, "vjx8p: %s\n%s", error.c_str(), usageText);
    return 1;
  }
  initInstrument(instrument, options.rate);
  if (!options.bank.empty()) {
    // A bank file that does not exist yet is made by the first "save".
    FILE* probe = std::fopen(options.bank.c_str(), "rb");
    if (probe) {
      std::fclose(probe);
      // A bank that opens but does not load stops the start, so a later save cannot replace it
      // with blank tones.
      if (!loadBankFile(options.bank.c_str(), instrument.state.memory, &error)) {
        std::fprintf(stderr, "vjx8p: %s\n", error.c_str());
        return 1;
      }
    }
  }
  instrument.state.channel = options.channel;
  instrument.state.systemExclusive = options.systemExclusive;
  instrument.state.currentTone = options.tone - 1;
  // Has to follow the bank load, or the edit buffer would hold a cleared tone. --tone 5 takes
  // memory index 4.
  instrument.state.edit = instrument.state.memory[options.tone - 1];
  instrument.state.toneChanges++;
  if (!options.render.empty()) {
    if (!renderEvents(instrument, options.events.c_str(), options.render.c_str(), options.seconds, options.rate, &error)) {
      std::fprintf(stderr, "vjx8p: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", stateJson(instrument.state).c_str());
    return 0;
  }
  return runLive(instrument, options);
}
