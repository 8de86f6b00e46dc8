// MIDI cables of the emulated cards: line-rate pacing, message assembly for the
// host port, and the receive buffer filled from the host's thread.
//
// Specs: "auto", "virtual", a port name (the first host port whose name contains
// it; "OUT|IN" names the two directions apart), each optionally prefixed "alsa:"
// or "jack:" (see platform/host/host_midi.h); "none": a card with nothing plugged in (bytes leave
// at the line rate into nothing, nothing arrives); "file:OUT[,IN]": every byte
// transmitted is appended to the file OUT as it stands, and bytes appended to IN
// (read from its start, then as it grows) are received.
#include "platform/machine/midi_link.h"
#include "platform/machine/clock.h"
#include "platform/machine/idle_wait.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/portbus.h"
#include "platform/machine/private/midi_assembler.h"
#include "platform/machine/private/receive_queue.h"
#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

HostMidiOpener hostOpener = nullptr;

constexpr int transmitBufferSize = 16;        // bytes the interface holds before the line
constexpr size_t takeBatch = 4096;            // bytes moved to the program's side at a time

class PacedLink : public MidiLink {
 public:
  PacedLink(const std::string& name) : name_(name), assembler_(&PacedLink::toHost, this) {}
  ~PacedLink() override {
    host_.reset();
    if (outFile_) std::fclose(outFile_);
    if (inFd_ >= 0) ::close(inFd_);
  }

  bool openHost(const std::string& portText, const std::string& client) {
    if (!hostOpener) return false;
    host_.reset(hostOpener(portText, client, &PacedLink::fromHost, this));
    if (!host_) return false;
    name_ = host_->resolvedSpec();
    // What came before this goes on from the queue; the cards look once more at
    // what waits in the host's own ring.
    hostKeepsInput_ = host_->keepsInput(&PacedLink::announceArrival);
    if (hostKeepsInput_) announceArrival();
    return true;
  }

  bool openFiles(const std::string& out, const std::string& in) {
    if (!out.empty()) {
      outFile_ = std::fopen(out.c_str(), "ab");
      if (!outFile_) return false;
      fileCounts_.counted = true;
    }
    if (!in.empty()) {
      inFd_ = ::open(in.c_str(), O_RDONLY | O_NONBLOCK);
      if (inFd_ < 0) return false;
    }
    return true;
  }

  bool transmitReady() override {
    if (bytesOnTheWay() < transmitBufferSize) return true;
    // A program polling for room is woken when the next byte has left.
    if (!virtualClockActive())
      idleNoteChangeAt((lineFreeAt_ - (transmitBufferSize - 1) * midiByteMicros + 999) / 1000);
    return false;
  }

  void transmit(uint8_t byte) override {
    uint64_t now = nowMicros();
    lineFreeAt_ = (lineFreeAt_ > now ? lineFreeAt_ : now) + midiByteMicros;
    lineIdle_ = false;
    if (outFile_) {
      std::fputc(byte, outFile_);
      std::fflush(outFile_);
    }
    if (host_ || outFile_) assembler_.feed(byte);
  }

  // Without the lock while nothing is kept: a polling program asks at every status read.
  bool receiveWaitingBeyondReady() override {
    if (hostKeepsInput_) return takeMore();
    if (inFd_ < 0 && keptCount_.load(std::memory_order_acquire) == 0) return false;
    if (takeMore()) return true;
    // A file may grow at any moment: the cards look again at the next delivery,
    // and at the next read.
    if (inFd_ >= 0) {
      interruptPollRequest();
      portInputArrived();
    }
    return false;
  }

  bool arrivalsAnnounced() override { return true; }

  bool receiveBeyondReady(uint8_t& byte) override {
    if (!takeMore()) return false;
    byte = *ready_.next++;
    return true;
  }

  std::string portName() override { return host_ ? host_->resolvedSpec() : name_; }

  MidiCableStatus status() override { return host_ ? host_->status() : MidiCableStatus(); }

  uint64_t bytesLost() override { return lost_ + (host_ ? host_->bytesLost() : 0); }

  MidiPortAnswer settle(int waitMillis) override { return host_ ? host_->settle(waitMillis) : midiPortThere; }

  // A file takes every message whole; a cable to nothing cannot tell. The host's
  // own moments are on the host's clock, which the virtual clock does not follow.
  MidiSendCounts sendCounts() override {
    MidiSendCounts counts = host_ ? host_->sendCounts() : fileCounts_;
    if (virtualClockActive() || counts.lineFreeAtMicros < handedLineFreeAt_) counts.lineFreeAtMicros = handedLineFreeAt_;
    if (virtualClockActive()) counts.spacedDelayMicros = 0;
    return counts;
  }

  void spaceNextMessage() override { spaceNext_ = true; }

 private:
  static uint64_t nowMicros() { return platformMillis() * 1000; }

  // The clock is read only while bytes are on their way: a polling program asks at
  // every status read.
  int bytesOnTheWay() {
    if (lineIdle_) return 0;
    uint64_t now = nowMicros();
    if (lineFreeAt_ <= now) {
      lineIdle_ = true;
      return 0;
    }
    return static_cast<int>((lineFreeAt_ - now + midiByteMicros - 1) / midiByteMicros);
  }

  // Moves the next bytes kept for the program to its side; false when none are there.
  bool takeMore() {
    size_t n = 0;
    if (inFd_ >= 0) readInputFile();
    if (keptCount_.load(std::memory_order_acquire) > 0) {   // without the lock: nothing was stored
      std::lock_guard<std::mutex> lock(mutex_);
      n = kept_.pop(batch_, takeBatch);
      keptCount_.store(kept_.size(), std::memory_order_release);
    }
    if (n == 0 && hostKeepsInput_) n = takeFromHost();
    ready_.next = batch_;
    ready_.end = batch_ + n;
    return n > 0;
  }

  // From the host port's own ring: the receive buffer of a port that keeps its input.
  size_t takeFromHost() {
    size_t n = host_->takeInput(batch_, takeBatch);
    if (n > 0 && !lossReported_ && host_->bytesLost() > 0) {
      std::fprintf(stderr, "MIDI in (%s): receive buffer full, bytes are being lost\n", name_.c_str());
      lossReported_ = true;
    }
    return n;
  }

  // The host's thread, after bytes arrived in a port that keeps its input.
  static void announceArrival() {
    interruptPollRequest();
    portInputArrived();
    idleWake();
  }

  void readInputFile() {
    uint8_t chunk[4096];
    for (;;) {
      size_t room;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        room = kept_.room();   // the rest stays in the file for later
      }
      if (room == 0) break;
      ssize_t n = ::read(inFd_, chunk, room < sizeof chunk ? room : sizeof chunk);
      if (n <= 0) break;
      store(chunk, static_cast<size_t>(n));
    }
  }

  static void toHost(void* self, const uint8_t* m, size_t n) {
    PacedLink* link = static_cast<PacedLink*>(self);
    if (link->host_) {
      if (link->spaceNext_)
        link->host_->sendSpaced(m, n);
      else
        link->host_->send(m, n);
    } else {
      link->fileCounts_.handed++;   // written as it came, byte by byte
      link->fileCounts_.delivered++;
      link->fileCounts_.deliveredBytes += n;
    }
    link->spaceNext_ = false;
    uint64_t now = platformMicros();
    link->handedLineFreeAt_ = (link->handedLineFreeAt_ > now ? link->handedLineFreeAt_ : now) + n * midiByteMicros;
  }
  static void fromHost(void* self, const uint8_t* bytes, size_t n) { static_cast<PacedLink*>(self)->store(bytes, n); }

  void store(const uint8_t* bytes, size_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t keep = kept_.push(bytes, n);
    keptCount_.store(kept_.size(), std::memory_order_release);
    interruptPollRequest();
    portInputArrived();
    if (keep < n) {
      if (lost_ == 0)
        std::fprintf(stderr, "MIDI in (%s): receive buffer full, bytes are being lost\n", name_.c_str());
      lost_ += n - keep;
    }
    idleWake();
  }

  std::string name_;
  std::unique_ptr<HostMidiPort> host_;
  FILE* outFile_ = nullptr;
  int inFd_ = -1;
  MidiAssembler assembler_;
  uint64_t lineFreeAt_ = 0;
  bool lineIdle_ = true;          // the last byte has left: lineFreeAt_ is past
  uint64_t handedLineFreeAt_ = 0; // a line behind the host port, from the hand-overs (platformMicros)
  bool spaceNext_ = false;        // the next message handed to the host port is spaced
  std::mutex mutex_;              // guards kept_ and lost_ against the host's thread
  ReceiveQueue kept_{midiReceiveLimit};   // received, not yet taken by the program
  std::atomic<size_t> keptCount_{0};   // kept_.size() as last stored, read without the lock
  std::atomic<uint64_t> lost_{0};
  bool hostKeepsInput_ = false;   // received bytes wait in the host port's ring (takeInput)
  bool lossReported_ = false;
  MidiSendCounts fileCounts_;     // a file cable's messages (counted: all delivered)
  uint8_t batch_[takeBatch];      // the program's side: the ready bytes
};

}  // namespace

void midiLinkUseHostPorts(HostMidiOpener opener) { hostOpener = opener; }

MidiLink* openMidiLink(const std::string& portSpec, const std::string& clientName) {
  std::unique_ptr<PacedLink> link(new PacedLink(portSpec));
  if (portSpec == "none") return link.release();
  if (portSpec.compare(0, 5, "file:") == 0) {
    std::string files = portSpec.substr(5);
    size_t comma = files.find(',');
    std::string out = files.substr(0, comma);
    std::string in = comma == std::string::npos ? std::string() : files.substr(comma + 1);
    return link->openFiles(out, in) ? link.release() : nullptr;
  }
  return link->openHost(portSpec, clientName) ? link.release() : nullptr;
}
