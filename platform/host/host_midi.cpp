// The host MIDI bridge: each cable's host port lives on a thread of its own, which
// makes every call into the host MIDI system (opening clients, listing, checking
// and connecting ports), so that a server that does not answer holds only that
// thread. It looks at the ports about once a second, also while the program is
// idle, and never gives up: a server that is not there yet, or does not answer,
// is tried again; a named port that is not there yet is taken the moment a look
// finds it; a port or server that went away is connected again when it is back;
// with "auto" a hardware port that appears is taken. The program's side sends
// without waiting (dropping while the port is not there: nothing waits to be sent
// later), reads the state the thread last saw, and gets received bytes as the host
// delivers them.
#include "platform/host/host_midi.h"
#include "platform/host/private/midi_backend.h"
#include "platform/host/private/port_choice.h"
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr int lookIntervalMillis = 1000;   // ports and server looked at again
constexpr int startWaitMillis = 1200;      // a program's start waits this long for the first look
constexpr int notAnsweringMillis = 1000;   // a look under way this long: the server does not answer
constexpr int freshLookWaitMillis = 500;   // a resolved description waits this long for a new look
constexpr int recentLookMillis = 50;       // a look this recent counts as new
constexpr int stopWaitMillis = 1000;       // the end of a program waits this long for the thread

uint64_t realMillis() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// One direction of a named cable.
struct NamedPort {
  std::string key;    // as given
  std::string name;   // the host port found for it; empty until found
  bool present = false;
};

// What the thread last saw, for the program's side.
struct Seen {
  bool looked = false;    // a first look is finished
  bool opened = false;    // the host system answered
  MidiCableStatus status;
  std::string resolved;   // port text for another process
  uint64_t lookedAt = 0;
  unsigned long looks = 0;
  // The first look at named ports: whether any was found, and lines that name
  // those that were not, with the ports there are.
  bool namedFound = false;
  std::vector<std::string> missing;
};

class Bridge {
 public:
  // text: the port text without its system prefix.
  Bridge(std::unique_ptr<MidiBackend> backend, const PortWanted& wanted, const std::string& text, HostReceiveSink sink,
         void* user)
      : backend_(std::move(backend)), wanted_(wanted), sink_(sink), user_(user) {
    out_.key = wanted.outKey;
    in_.key = wanted.inKey;
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Until the first look: what the cable waits for, and the text as given.
    seen_.status.system = backend_->systemName();
    seen_.status.state = wanted.virtualPorts ? midiCableVirtualUnconnected : midiCableWaitingForPort;
    seen_.status.port = wanted.virtualPorts ? backend_->ownClient() : out_.key.empty() ? in_.key : out_.key;
    seen_.resolved = prefix() + text;
  }
  ~Bridge() {
    if (wake_ >= 0) ::close(wake_);
  }

  static void start(const std::shared_ptr<Bridge>& bridge) {
    std::thread([bridge] { bridge->run(); }).detach();
  }

  // The program's side --------------------------------------------------------
  // Until the first look is finished, for at most millis (and not beyond the time
  // limit of a start).
  bool waitFirstLook(int millis) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    auto limit = startedAt_ + std::chrono::milliseconds(startWaitMillis);
    return changed_.wait_until(lock, until < limit ? until : limit, [this] { return seen_.looked; });
  }

  // The time limit of a start has passed.
  bool startOver(int millis) {
    return std::chrono::steady_clock::now() >= startedAt_ + std::chrono::milliseconds(millis);
  }

  Seen seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

  // A look that has been under way this long waits on a server that does not answer.
  bool hanging() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lookingSince_ != 0 && realMillis() - lookingSince_ >= notAnsweringMillis;
  }

  MidiCableStatus status() {
    MidiCableStatus status = seen().status;
    if (hanging()) status.state = midiCableServerNotAnswering;
    return status;
  }

  // Asks for a look now and waits a little for it.
  Seen freshLook() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!seen_.looked || realMillis() - seen_.lookedAt < recentLookMillis) return seen_;
    unsigned long before = seen_.looks;
    lookAsked_ = true;
    signal();
    changed_.wait_for(lock, std::chrono::milliseconds(freshLookWaitMillis),
                      [&] { return seen_.looks != before || finished_; });
    return seen_;
  }

  // Ends the thread; false when it did not end in time (it ends on its own once
  // the host lets it go, and hands nothing on any more).
  bool stop(int waitMillis = stopWaitMillis) {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    signal();
    {
      std::lock_guard<std::mutex> sinkLock(sinkMutex_);
      sink_ = nullptr;
    }
    return changed_.wait_for(lock, std::chrono::milliseconds(waitMillis), [this] { return finished_; });
  }

  MidiBackend& backend() { return *backend_; }

 private:
  void signal() {
    uint64_t one = 1;
    ssize_t ignored = ::write(wake_, &one, sizeof one);
    (void)ignored;
  }

  // The thread ---------------------------------------------------------------
  void run() {
    pthread_setname_np(pthread_self(), "midi-bridge");
    uint64_t nextLook = 0;
    for (;;) {
      bool lookNow;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) break;
        lookNow = lookAsked_ || realMillis() >= nextLook;
        lookAsked_ = false;
      }
      if (lookNow) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          lookingSince_ = realMillis();
        }
        look();
        nextLook = realMillis() + lookIntervalMillis;
      }
      uint64_t now = realMillis();
      int timeout = nextLook > now ? static_cast<int>(nextLook - now) : 0;
      struct pollfd fds[2] = {{wake_, POLLIN, 0}, {backend_->inputFd(), POLLIN, 0}};
      ::poll(fds, 2, timeout);
      if (fds[0].revents & POLLIN) {
        uint64_t signals;
        ssize_t ignored = ::read(wake_, &signals, sizeof signals);
        (void)ignored;
      }
      if (fds[1].fd >= 0 && (fds[1].revents & POLLIN)) {
        std::lock_guard<std::mutex> sinkLock(sinkMutex_);
        backend_->readInput(sink_, user_);
      }
    }
    backend_->close();   // our clients go; the object stays for the program's side
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    changed_.notify_all();
  }

  // Lines that name a port not found, with the ports there are.
  void reportMissing(const std::string& key, bool destination, const std::vector<std::string>& ports,
                     std::vector<std::string>& lines) {
    std::string text = std::string("MIDI: no ") + backend_->systemName() + " port " +
                       (destination ? "to send to" : "to receive from") + " matches \"" + key + "\"";
    if (ports.empty())
      lines.push_back(text + "; there is none.");
    else
      lines.push_back(text + ". Ports there are:");
    for (const std::string& port : ports) lines.push_back("  " + port);
    lines.push_back("MIDI: waiting for \"" + key + "\"; it is taken the moment it appears.");
  }



  void look() {
    MidiBackend& b = *backend_;
    if (b.isOpen() && b.serverGone()) b.forget();
    bool opened = b.isOpen() || b.open(!wanted_.outKey.empty() || wanted_.virtualPorts,
                                       !wanted_.inKey.empty() || wanted_.virtualPorts);
    MidiCableStatus status;
    status.system = b.systemName();
    std::string resolved;
    std::vector<std::string> missing;
    bool namedFound = false;
    if (!opened) {
      // A server that was there and went is lost; one never reached is waited for.
      Seen before = seen();
      status.state = before.opened ? midiCableLost : midiCableNoServer;
      status.port = before.opened ? before.status.port : backend_->serverName();
      resolved = before.resolved;
    } else {
      if (wanted_.autoHardware && wanted_.virtualPorts) takeHardware();
      if (wanted_.virtualPorts)
        lookAtVirtualPorts(status, resolved);
      else
        lookAtNamedPorts(status, resolved, missing, namedFound);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.looked = true;
    seen_.opened = seen_.opened || opened;
    seen_.status = status;
    if (!resolved.empty()) seen_.resolved = resolved;
    seen_.lookedAt = realMillis();
    seen_.looks++;
    lookingSince_ = 0;
    if (firstLook_) {
      seen_.missing = missing;
      seen_.namedFound = namedFound;
    }
    firstLook_ = !opened && firstLook_;
    changed_.notify_all();
  }

  std::string prefix() {
    return std::string(backend_->systemName()) == "ALSA" ? "alsa:" : "jack:";
  }

  // "auto": the only hardware port to send to, with the hardware port to receive
  // from that belongs to it; from then on used as if named.
  void takeHardware() {
    HardwarePair pair;
    if (!hardwarePairFrom(backend_->ports(true, true), backend_->ports(false, true), pair)) return;
    out_.key = out_.name = pair.out;
    in_.key = in_.name = pair.in;
    wanted_.virtualPorts = false;
  }

  void lookAtVirtualPorts(MidiCableStatus& status, std::string& resolved) {
    std::vector<std::string> feeds = backend_->peers(true), sources = backend_->peers(false);
    std::string peerOut = feeds.empty() ? "" : feeds[0], peerIn = sources.empty() ? "" : sources[0];
    if (peerOut.empty() && peerIn.empty()) {
      status.state = midiCableVirtualUnconnected;
      status.port = backend_->ownClient();
      resolved = prefix() + "virtual";
    } else {
      status.state = midiCableConnected;
      status.port = peerOut.empty() ? peerIn : peerOut;
      resolved = prefix() + peerOut + "|" + peerIn;
    }
  }

  void lookAtNamedPorts(MidiCableStatus& status, std::string& resolved, std::vector<std::string>& missing,
                        bool& anyFound) {
    bool allThere = true;
    std::string awaited;   // the first name not found yet
    for (int direction = 0; direction < 2; direction++) {
      bool destination = direction == 0;
      NamedPort& named = destination ? out_ : in_;
      if (named.key.empty()) continue;
      if (named.name.empty()) {
        std::vector<std::string> ports = backend_->ports(destination, false);
        named.name = firstPortMatching(ports, named.key);
        if (named.name.empty() && firstLook_) reportMissing(named.key, destination, ports, missing);
        if (named.name.empty() && awaited.empty()) awaited = named.key;
      }
      anyFound = anyFound || !named.name.empty();
      std::string now = named.name.empty() ? "" : backend_->current(named.name, destination);
      if (!now.empty()) {
        named.name = now;
        if (!backend_->linked(now, destination)) backend_->link(now, destination);
      }
      named.present = !now.empty() && backend_->linked(now, destination);
      allThere = allThere && named.present;
    }
    status.state = !awaited.empty() ? midiCableWaitingForPort : allThere ? midiCableConnected : midiCableLost;
    status.port = !awaited.empty() ? awaited : out_.name.empty() ? in_.name : out_.name;
    // A port not found yet is passed on as the text awaited, so that a child waits for it too.
    resolved = prefix() + (out_.name.empty() ? out_.key : out_.name) + "|" + (in_.name.empty() ? in_.key : in_.name);
  }

  std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
  std::unique_ptr<MidiBackend> backend_;
  PortWanted wanted_;          // the thread's own after start
  NamedPort out_, in_;     // the thread's own after start
  int wake_;
  std::mutex mutex_;       // guards seen_ and the flags below
  std::condition_variable changed_;
  Seen seen_;
  bool firstLook_ = true;  // the thread's own
  bool lookAsked_ = false;
  bool stopping_ = false;
  bool finished_ = false;
  uint64_t lookingSince_ = 0;   // when the look under way began; 0: none
  std::mutex sinkMutex_;   // held while input is handed on; the sink is cleared under it
  HostReceiveSink sink_;
  void* user_;
};

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

class BridgePort : public HostMidiPort {
 public:
  BridgePort(std::shared_ptr<Bridge> bridge, const std::string& portText) : bridge_(std::move(bridge)), portText_(portText) {}
  // A bridge held by a server that does not answer is not waited for.
  ~BridgePort() override { bridge_->stop(bridge_->hanging() ? 0 : stopWaitMillis); }

  void send(const uint8_t* message, size_t size) override { bridge_->backend().send(message, size); }
  void sendSpaced(const uint8_t* message, size_t size) override { bridge_->backend().sendSpaced(message, size); }
  MidiSendCounts sendCounts() override { return bridge_->backend().sendCounts(); }
  std::string resolvedSpec() override {
    Seen seen = bridge_->freshLook();
    return seen.resolved.empty() ? portText_ : seen.resolved;
  }
  MidiCableStatus status() override { return bridge_->status(); }
  uint64_t bytesLost() override { return bridge_->backend().inputLost(); }
  bool keepsInput(HostInputAnnouncer announce) override { return bridge_->backend().keepsInput(announce); }
  size_t takeInput(uint8_t* out, size_t max) override { return bridge_->backend().takeInput(out, max); }

  // The port is there whatever the host says (the cable waits for it); the lines
  // that say what it waits for go to the terminal once.
  MidiPortAnswer settle(int waitMillis) override {
    if (answer_ != midiPortPending) return answer_;
    answer_ = midiPortThere;
    MidiBackend& backend = bridge_->backend();
    std::string system = backend.systemName();
    if (!bridge_->waitFirstLook(waitMillis < startWaitMillis ? waitMillis : startWaitMillis)) {
      if (!bridge_->startOver(startWaitMillis)) return answer_ = midiPortPending;
      say("MIDI: the " + system + " server \"" + backend.serverName() + "\" does not answer; waiting for it.");
      return answer_;
    }
    Seen first = bridge_->seen();
    if (!first.opened)
      say(system == "ALSA" ? std::string("MIDI: the ALSA sequencer is not there; waiting for it.")
                           : "MIDI: no JACK server \"" + backend.serverName() + "\" is running; waiting for it.");
    for (const std::string& line : first.missing) say(line);
    return answer_;
  }

 private:
  std::shared_ptr<Bridge> bridge_;
  std::string portText_;
  MidiPortAnswer answer_ = midiPortPending;   // the program's thread's own
};

}  // namespace

HostMidiApi hostMidiProbe() {
  if (alsaSequencerAnswers()) return hostApiAlsa;
  std::unique_ptr<MidiBackend> jack = newJackBackend("midi-probe");
  return jack->open(false, false) ? hostApiJack : hostApiNone;
}

HostMidiPort* hostMidiOpen(const std::string& portText, const std::string& clientName, HostReceiveSink sink,
                           void* user) {
  std::string wanted = portText;
  bool alsa;
  if (wanted.compare(0, 5, "alsa:") == 0) {
    alsa = true;
    wanted = wanted.substr(5);
  } else if (wanted.compare(0, 5, "jack:") == 0) {
    alsa = false;
    wanted = wanted.substr(5);
  } else {
    alsa = alsaSequencerAnswers();
  }
  return hostMidiOpenOn(alsa ? newAlsaBackend(clientName) : newJackBackend(clientName), wanted, portText, sink, user);
}

HostMidiPort* hostMidiOpenOn(std::unique_ptr<MidiBackend> backend, const std::string& wanted,
                             const std::string& portText, HostReceiveSink sink, void* user) {
  PortWanted asked = portWantedFrom(wanted);
  if (!asked.virtualPorts && asked.outKey.empty() && asked.inKey.empty()) return nullptr;
  std::shared_ptr<Bridge> bridge = std::make_shared<Bridge>(std::move(backend), asked, wanted, sink, user);
  Bridge::start(bridge);
  return new BridgePort(bridge, portText);
}
