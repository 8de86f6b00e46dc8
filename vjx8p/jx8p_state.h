// What the instrument keeps: the edit buffer, the 32 memory tones, the receive
// settings and the counters shown on its console.
#pragma once
#include <cstdint>

#include "jx8p/messages.h"

constexpr int toneValueCount = jx8p::toneValueCount;      // 10 name characters, then tone parameters 10..58
constexpr int toneNameLength = jx8p::toneNameLength;
constexpr int patchValueCount = jx8p::patchValueCount;    // bend range, portamento time/switch, key mode, after touch, bend LFO, unison detune
constexpr int memoryToneCount = jx8p::memoryToneCount;
constexpr int recentMessageCount = 6;
constexpr int recentMessageBytes = 12;  // what the console shows of each

struct ToneValues {
  uint8_t values[toneValueCount];
};

struct RecentMessage {
  uint8_t bytes[recentMessageBytes];
  uint8_t shown;     // bytes kept
  uint32_t length;   // bytes the message had
};

struct MessageCounters {
  uint32_t received;       // complete messages of any kind
  uint32_t wholeTones;
  uint32_t parameters;     // number-value pairs taken, tone and patch level
  uint32_t writes;         // memory tones stored by a write request
  uint32_t notes;          // note-ons on the receive channel
  uint32_t ignored;        // other channels, other makers, system exclusive switched off
  uint32_t malformed;
};

struct Jx8pState {
  ToneValues edit;                     // the edit buffer: the tone that sounds
  uint8_t patch[patchValueCount];
  ToneValues memory[memoryToneCount];
  int currentTone;                     // 0..31, the memory tone last selected or written
  int channel;                         // receive and send channel 1..16
  bool systemExclusive;                // the SYSTEM EXCLUSIVE switch
  uint32_t toneChanges;                // counts every change of the edit buffer or the patch
  uint32_t memoryChanges;              // counts every change of the memory
  MessageCounters counters;
  RecentMessage recent[recentMessageCount];   // newest first
};

// A cleared tone: ten blanks, DCO-1 TUNE, DCO-2 TUNE and FINE TUNE at their centre.
ToneValues clearedTone();
// Patch settings of a new tone: bend range 96, unison detune 64, the others 0.
void clearPatch(uint8_t patch[patchValueCount]);
// Power-on state: every memory tone cleared, tone 1 in the edit buffer,
// channel 1, SYSTEM EXCLUSIVE on.
void resetState(Jx8pState& state);
