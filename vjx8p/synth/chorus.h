// The stereo chorus after the voices: one delay line read at two points that a
// slow triangle moves in opposite directions, as bucket-brigade choruses do.
#pragma once

constexpr int chorusBufferLength = 4096;   // a power of two, over 40 ms at 96 kHz

struct Chorus {
  float buffer[chorusBufferLength];
  int write;
  double phase;
  int quietSamples;     // samples of silence fed in since the last sound
};

void resetChorus(Chorus& chorus);
// Mode 1 or 2. Takes the voices' sum, gives both sides.
void stepChorus(Chorus& chorus, int mode, float sampleRate, float input, float& left, float& right);
// True when everything it holds has faded out.
bool chorusQuiet(const Chorus& chorus);
