// Offline rendering: a list of timed MIDI messages played into the instrument,
// its output written as a 32-bit float stereo WAV file.
#pragma once
#include <string>
#include "vjx8p/instrument.h"

// Event file: one event a line, "SECONDS HEX HEX ..." (the bytes of one or
// more MIDI messages); blank lines and lines starting with # are skipped.
// Renders until `seconds`. False with a message in *error.
bool renderEvents(Instrument& instrument, const char* eventPath, const char* wavPath, double seconds, float sampleRate,
                  std::string* error);

bool writeWavFile(const char* path, const float* left, const float* right, size_t frames, int sampleRate, std::string* error);
