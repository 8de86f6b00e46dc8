/*
 * Turns a stream of bytes into whole MIDI messages for emit. feed takes one byte at a time: a
 * status byte sets need_, data bytes fill message_, and a full message goes out. Sysex gathers in
 * sysex_ instead and leaves in pieces.
 */
#include "platform/machine/private/midi_assembler.h"

static int channelMessageLength(uint8_t status) {
  uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

static int systemCommonLength(uint8_t status) {
  if (status == 0xF1 || status == 0xF3) return 2;
  if (status == 0xF2) return 3;
  return 1;   // F6, and the undefined F4 and F5
}

void MidiAssembler::flushSysex() {
  if (!sysex_.empty()) emit(sysex_.data(), sysex_.size());
  sysex_.clear();
}

void MidiAssembler::feed(uint8_t b) {
  if (b >= 0xF8) {
    // A real-time byte goes out at once and leaves a half-built message or sysex as it is.
    emit(&b, 1);
    return;
  }
  if (inSysex_) {
    if (b < 0x80) {
      sysex_.push_back(b);
      if (sysex_.size() >= sysexPieceSize) flushSysex();
      return;
    }
    // Any other status byte also ends a sysex, so the F7 is supplied here.
    sysex_.push_back(0xF7);
    flushSysex();
    inSysex_ = false;
    if (b == 0xF7) return;
  }
  if (b == 0xF0) {
    inSysex_ = true;
    running_ = 0;
    have_ = 0;
    sysex_.assign(1, 0xF0);
    return;
  }
  if (b == 0xF7) {   // an end without a start
    have_ = 0;
    return;
  }
  if (b >= 0x80) {
    have_ = 0;
    message_[have_++] = b;
    if (b < 0xF0) {
      running_ = b;
      need_ = channelMessageLength(b);
    } else {
      running_ = 0;
      need_ = systemCommonLength(b);
    }
  } else {
    if (have_ == 0) {
      if (!running_) return;   // data without a status: nothing to attach it to
      // Running status: after 90 3C 40, the bytes 3E 40 go out as 90 3E 40.
      message_[have_++] = running_;
    }
    message_[have_++] = b;
  }
  if (have_ == need_) {
    emit(message_, static_cast<size_t>(need_));
    have_ = 0;
  }
}
