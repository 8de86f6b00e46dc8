// Internal to the platform: turns the byte stream of a MIDI cable into whole
// messages, the form host MIDI systems take them in. Running status is expanded,
// real-time bytes (F8..FF) come out at once, even from inside a sysex, and a long
// sysex comes out in pieces of sysexPieceSize bytes (the receiver joins them up to
// the F7). A status byte inside a sysex ends it (an F7 is supplied).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using MessageSink = void (*)(void* user, const uint8_t* message, size_t size);

class MidiAssembler {
 public:
  static constexpr size_t sysexPieceSize = 1024;
  MidiAssembler(MessageSink sink, void* user) : sink_(sink), user_(user) {}
  void feed(uint8_t byte);

 private:
  void emit(const uint8_t* message, size_t size) { sink_(user_, message, size); }
  void flushSysex();
  MessageSink sink_;
  void* user_;
  std::vector<uint8_t> sysex_;
  bool inSysex_ = false;
  uint8_t running_ = 0;   // status of the last channel message, 0 for none
  uint8_t message_[3];
  int have_ = 0;
  int need_ = 0;
};
