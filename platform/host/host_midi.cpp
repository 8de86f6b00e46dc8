#include "platform/host/host_midi.h"
#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>

namespace {

void silentAlsa(const char*, int, const char*, int, const char*, ...) {}
void silentJack(const char*) {}
void silentRtMidi(RtMidiError::Type, const std::string&, void*) {}

void quietHostLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
  snd_lib_error_set_handler(silentAlsa);
  jack_set_error_function(silentJack);
  jack_set_info_function(silentJack);
}

uint64_t realMillis() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool alsaSequencerAnswers() {
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
  snd_seq_close(seq);
  return true;
}

jack_client_t* jackOpenQuiet(const char* name) {
  jack_status_t status;
  return jack_client_open(name, JackNoStartServer, &status);
}

bool jackServerAnswers() {
  jack_client_t* c = jackOpenQuiet("midi-probe");
  if (!c) return false;
  jack_client_close(c);
  return true;
}

RtMidi::Api rtApi(HostMidiApi api) { return api == hostApiAlsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK; }

template <class T>
T* makeRt(HostMidiApi api, const std::string& client) {
  quietHostLibraries();
  try {
    T* port = new T(rtApi(api), client);
    port->setErrorCallback(silentRtMidi, nullptr);
    return port;
  } catch (...) {
    return nullptr;
  }
}

template <class T>
std::vector<std::string> rtPortNames(T* port) {
  std::vector<std::string> names;
  if (!port) return names;
  try {
    unsigned n = port->getPortCount();
    for (unsigned i = 0; i < n; i++) names.push_back(port->getPortName(i));
  } catch (...) {
  }
  return names;
}

template <class T>
std::vector<std::string> listPorts(HostMidiApi api) {
  std::unique_ptr<T> probe(makeRt<T>(api, "midi-list"));
  return rtPortNames(probe.get());
}

// ALSA names end in " client:port", and the numbers change when a device is plugged
// in again; ports are recognised by the name before them.
std::string stableName(HostMidiApi api, const std::string& name) {
  if (api != hostApiAlsa) return name;
  static const std::regex address(" [0-9]+:[0-9]+$");
  return std::regex_replace(name, address, "");
}

int findPort(HostMidiApi api, const std::vector<std::string>& names, const std::string& key, bool exact) {
  for (size_t i = 0; i < names.size(); i++) {
    if (exact ? (names[i] == key || stableName(api, names[i]) == stableName(api, key))
              : names[i].find(key) != std::string::npos)
      return static_cast<int>(i);
  }
  return -1;
}

// Hardware ports as addresses ("20:0") for ALSA or full port names for JACK.
void alsaHardwarePorts(std::vector<std::string>& toSynth, std::vector<std::string>& fromSynth) {
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return;
  snd_seq_client_info_t* client;
  snd_seq_port_info_t* port;
  snd_seq_client_info_alloca(&client);
  snd_seq_port_info_alloca(&port);
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(seq, client) >= 0) {
    int id = snd_seq_client_info_get_client(client);
    const char* name = snd_seq_client_info_get_name(client);
    if (id == 0 || snd_seq_client_info_get_type(client) != SND_SEQ_KERNEL_CLIENT) continue;
    if (name && std::strstr(name, "Midi Through")) continue;
    snd_seq_port_info_set_client(port, id);
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(seq, port) >= 0) {
      unsigned caps = snd_seq_port_info_get_capability(port);
      std::string address = std::to_string(id) + ":" + std::to_string(snd_seq_port_info_get_port(port));
      if ((caps & (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)) == (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE))
        toSynth.push_back(address);
      if ((caps & (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)) == (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ))
        fromSynth.push_back(address);
    }
  }
  snd_seq_close(seq);
}

std::vector<std::string> jackPorts(jack_client_t* c, const char* pattern, unsigned long flags) {
  std::vector<std::string> names;
  if (!c) return names;
  const char** list = jack_get_ports(c, pattern, JACK_DEFAULT_MIDI_TYPE, flags);
  if (!list) return names;
  for (const char** p = list; *p; p++) names.push_back(*p);
  jack_free(list);
  return names;
}

std::vector<std::string> jackConnections(jack_client_t* c, const std::string& portName) {
  std::vector<std::string> names;
  if (!c || portName.empty()) return names;
  jack_port_t* port = jack_port_by_name(c, portName.c_str());
  if (!port) return names;
  const char** list = jack_port_get_all_connections(c, port);
  if (!list) return names;
  for (const char** p = list; *p; p++) names.push_back(*p);
  jack_free(list);
  return names;
}

// The ALSA address ("c:p") at the end of an RtMidi port name.
bool alsaAddress(const std::string& name, int& client, int& port) {
  size_t space = name.rfind(' ');
  return space != std::string::npos && std::sscanf(name.c_str() + space + 1, "%d:%d", &client, &port) == 2;
}

std::vector<std::string> alsaConnections(const std::string& ownName, bool readers) {
  std::vector<std::string> addresses;
  int client, port;
  if (!alsaAddress(ownName, client, port)) return addresses;
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return addresses;
  snd_seq_query_subscribe_t* query;
  snd_seq_query_subscribe_alloca(&query);
  snd_seq_addr_t root = {static_cast<unsigned char>(client), static_cast<unsigned char>(port)};
  snd_seq_query_subscribe_set_root(query, &root);
  snd_seq_query_subscribe_set_type(query, readers ? SND_SEQ_QUERY_SUBS_READ : SND_SEQ_QUERY_SUBS_WRITE);
  snd_seq_query_subscribe_set_index(query, 0);
  while (snd_seq_query_port_subscribers(seq, query) >= 0) {
    const snd_seq_addr_t* peer = snd_seq_query_subscribe_get_addr(query);
    addresses.push_back(std::to_string(peer->client) + ":" + std::to_string(peer->port));
    snd_seq_query_subscribe_set_index(query, snd_seq_query_subscribe_get_index(query) + 1);
  }
  snd_seq_close(seq);
  return addresses;
}

std::string withAddress(const std::vector<std::string>& names, const std::string& address) {
  for (const std::string& n : names)
    if (n.size() > address.size() && n.compare(n.size() - address.size() - 1, std::string::npos, " " + address) == 0) return n;
  return std::string();
}

std::atomic<bool> jackServerGone{false};
void jackShutdown(void*) { jackServerGone = true; }

struct PortChoice {
  bool virtualPort = false;
  std::string out, in;   // host names; empty: direction unused
};

class RtHostPort : public HostMidiPort {
 public:
  RtHostPort(HostMidiApi api, const std::string& client, const PortChoice& choice, HostReceiveSink sink, void* user)
      : api_(api), client_(client), choice_(choice), sink_(sink), user_(user) {}
  ~RtHostPort() override {
    closePorts();
    if (monitor_) jack_client_close(monitor_);
  }

  bool start() {
    if (api_ == hostApiJack) openMonitor();
    return openPorts();
  }

  void send(const uint8_t* message, size_t size) override {
    if (!out_ || lost_ || size == 0) return;
    try {
      out_->sendMessage(message, size);
    } catch (...) {
    }
  }

  void service() override {
    uint64_t now = realMillis();
    if (now - lastCheck_ < 1000) return;
    lastCheck_ = now;
    if (api_ == hostApiJack && jackServerGone) {
      // The server stopped: the old clients are dead. Forget them and wait for a
      // server to answer again.
      if (!lost_) {
        lost_ = true;
        abandonPorts();
        monitor_ = nullptr;
      }
      if (!jackServerAnswers()) return;
      jackServerGone = false;
      openMonitor();
      lost_ = !openPorts();
      return;
    }
    if (choice_.virtualPort) return;
    bool present = portsPresent();
    if (!lost_ && !present) {
      lost_ = true;
      closePorts();
    } else if (lost_ && present) {
      lost_ = !openPorts();
    }
  }

  std::string resolvedSpec() override {
    std::string prefix = std::string(hostMidiApiName(api_)) + ":";
    if (!choice_.virtualPort) return prefix + choice_.out + "|" + choice_.in;
    std::string peerOut, peerIn;
    if (api_ == hostApiJack) {
      std::vector<std::string> feeds = jackConnections(monitor_, ownOut_);
      std::vector<std::string> sources = jackConnections(monitor_, ownIn_);
      if (!feeds.empty()) peerOut = feeds[0];
      if (!sources.empty()) peerIn = sources[0];
    } else {
      std::vector<std::string> feeds = alsaConnections(ownOut_, true);
      std::vector<std::string> sources = alsaConnections(ownIn_, false);
      if (!feeds.empty()) peerOut = withAddress(listPorts<RtMidiOut>(api_), feeds[0]);
      if (!sources.empty()) peerIn = withAddress(listPorts<RtMidiIn>(api_), sources[0]);
    }
    if (peerOut.empty() && peerIn.empty()) return prefix + "virtual";
    return prefix + peerOut + "|" + peerIn;
  }

 private:
  static void received(double, std::vector<unsigned char>* message, void* self) {
    RtHostPort* p = static_cast<RtHostPort*>(self);
    if (message && !message->empty() && p->sink_) p->sink_(p->user_, message->data(), message->size());
  }

  void openMonitor() {
    if (monitor_) return;
    std::string name = client_ + " monitor";
    monitor_ = jackOpenQuiet(name.c_str());
    if (!monitor_) return;
    jack_on_shutdown(monitor_, jackShutdown, nullptr);
    jack_activate(monitor_);
  }

  bool portsPresent() {
    if (!choice_.out.empty() && findPort(api_, listPorts<RtMidiOut>(api_), choice_.out, true) < 0) return false;
    if (!choice_.in.empty() && findPort(api_, listPorts<RtMidiIn>(api_), choice_.in, true) < 0) return false;
    return true;
  }

  static std::string newName(const std::vector<std::string>& before, const std::vector<std::string>& after,
                             const std::string& ending) {
    for (const std::string& n : after) {
      bool old = false;
      for (const std::string& b : before) old = old || b == n;
      if (!old && n.find(ending) != std::string::npos) return n;
    }
    return std::string();
  }

  bool openPorts() {
    bool any = false;
    try {
      if (choice_.virtualPort) {
        // Our output shows up among the ports others read from, and our input among
        // those others write to.
        std::vector<std::string> readableBefore = listPorts<RtMidiIn>(api_);
        std::vector<std::string> writableBefore = listPorts<RtMidiOut>(api_);
        out_ = makeRt<RtMidiOut>(api_, client_);
        if (out_) out_->openVirtualPort("out");
        in_ = makeRt<RtMidiIn>(api_, client_ + " in");
        if (in_) {
          in_->ignoreTypes(false, false, false);
          in_->setCallback(received, this);
          in_->openVirtualPort("in");
        }
        ownOut_ = newName(readableBefore, listPorts<RtMidiIn>(api_), "out");
        ownIn_ = newName(writableBefore, listPorts<RtMidiOut>(api_), "in");
        any = out_ || in_;
      } else {
        if (!choice_.out.empty()) {
          out_ = makeRt<RtMidiOut>(api_, client_);
          int index = findPort(api_, rtPortNames(out_), choice_.out, true);
          if (out_ && index >= 0) out_->openPort(static_cast<unsigned>(index), "out");
          if (out_ && !out_->isPortOpen()) {
            delete out_;
            out_ = nullptr;
          }
        }
        if (!choice_.in.empty()) {
          in_ = makeRt<RtMidiIn>(api_, client_ + " in");
          int index = findPort(api_, rtPortNames(in_), choice_.in, true);
          if (in_ && index >= 0) {
            in_->ignoreTypes(false, false, false);
            in_->setCallback(received, this);
            in_->openPort(static_cast<unsigned>(index), "in");
          }
          if (in_ && !in_->isPortOpen()) {
            delete in_;
            in_ = nullptr;
          }
        }
        any = out_ || in_;
      }
    } catch (...) {
    }
    return any;
  }

  void closePorts() {
    try {
      delete out_;
    } catch (...) {
    }
    try {
      delete in_;
    } catch (...) {
    }
    out_ = nullptr;
    in_ = nullptr;
  }

  // After the JACK server died, closing its clients could wait on it; they are
  // left as they are.
  void abandonPorts() {
    out_ = nullptr;
    in_ = nullptr;
  }

  HostMidiApi api_;
  std::string client_;
  PortChoice choice_;
  HostReceiveSink sink_;
  void* user_;
  RtMidiOut* out_ = nullptr;
  RtMidiIn* in_ = nullptr;
  jack_client_t* monitor_ = nullptr;
  std::string ownOut_, ownIn_;
  bool lost_ = false;
  uint64_t lastCheck_ = 0;
};

// The hardware pair when there is exactly one hardware port to send to.
bool hardwareChoice(HostMidiApi api, jack_client_t* monitor, PortChoice& choice) {
  if (api == hostApiJack) {
    std::vector<std::string> toSynth = jackPorts(monitor, nullptr, JackPortIsPhysical | JackPortIsInput);
    std::vector<std::string> fromSynth = jackPorts(monitor, nullptr, JackPortIsPhysical | JackPortIsOutput);
    if (toSynth.size() != 1) return false;
    choice.out = toSynth[0];
    if (fromSynth.size() == 1) choice.in = fromSynth[0];
    return true;
  }
  std::vector<std::string> toSynth, fromSynth;
  alsaHardwarePorts(toSynth, fromSynth);
  if (toSynth.size() != 1) return false;
  choice.out = withAddress(listPorts<RtMidiOut>(api), toSynth[0]);
  std::string client = toSynth[0].substr(0, toSynth[0].find(':') + 1);
  for (const std::string& address : fromSynth)
    if (address.compare(0, client.size(), client) == 0) {
      choice.in = withAddress(listPorts<RtMidiIn>(api), address);
      break;
    }
  return !choice.out.empty();
}

}  // namespace

HostMidiApi hostMidiProbe() {
  quietHostLibraries();
  if (alsaSequencerAnswers()) return hostApiAlsa;
  if (jackServerAnswers()) return hostApiJack;
  return hostApiNone;
}

const char* hostMidiApiName(HostMidiApi api) {
  return api == hostApiAlsa ? "alsa" : api == hostApiJack ? "jack" : "none";
}

HostMidiPort* hostMidiOpen(const std::string& portText, const std::string& clientName, HostReceiveSink sink,
                           void* user) {
  quietHostLibraries();
  std::string wanted = portText;
  HostMidiApi api = hostApiNone;
  if (wanted.compare(0, 5, "alsa:") == 0) {
    api = alsaSequencerAnswers() ? hostApiAlsa : hostApiNone;
    wanted = wanted.substr(5);
  } else if (wanted.compare(0, 5, "jack:") == 0) {
    api = jackServerAnswers() ? hostApiJack : hostApiNone;
    wanted = wanted.substr(5);
  } else {
    api = hostMidiProbe();
  }
  if (api == hostApiNone) return nullptr;

  PortChoice choice;
  if (wanted == "auto") {
    jack_client_t* monitor = api == hostApiJack ? jackOpenQuiet("midi-list") : nullptr;
    if (!hardwareChoice(api, monitor, choice)) choice = PortChoice{true, "", ""};
    if (monitor) jack_client_close(monitor);
  } else if (wanted == "virtual") {
    choice.virtualPort = true;
  } else {
    size_t bar = wanted.find('|');
    std::string outKey = bar == std::string::npos ? wanted : wanted.substr(0, bar);
    std::string inKey = bar == std::string::npos ? wanted : wanted.substr(bar + 1);
    std::vector<std::string> outs = listPorts<RtMidiOut>(api), ins = listPorts<RtMidiIn>(api);
    int o = outKey.empty() ? -1 : findPort(api, outs, outKey, false);
    int i = inKey.empty() ? -1 : findPort(api, ins, inKey, false);
    if (o >= 0) choice.out = outs[o];
    if (i >= 0) choice.in = ins[i];
    if (choice.out.empty() && choice.in.empty()) return nullptr;
  }
  RtHostPort* port = new RtHostPort(api, clientName, choice, sink, user);
  if (!port->start()) {
    delete port;
    return nullptr;
  }
  return port;
}
