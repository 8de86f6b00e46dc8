// The ALSA sequencer path without a sequencer: alsa-lib's event coder both ways,
// system exclusive arriving in pieces and handed on whole, the ports of an
// `aconnect -l` listing and the choice a port text makes among them, ports that
// go and come back under new numbers, and a write that finds no room.
#include "platform/host/private/alsa_events.h"
#include "platform/host/private/alsa_output.h"
#include "platform/host/private/alsa_ports.h"
#include "platform/host/private/port_choice.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Every call of the receive sink, one entry each.
struct Received {
  std::vector<Bytes> calls;
  static void sink(void* user, const uint8_t* bytes, size_t count) {
    static_cast<Received*>(user)->calls.emplace_back(bytes, bytes + count);
  }
};

snd_seq_addr_t sender(int client, int port) {
  snd_seq_addr_t address;
  address.client = static_cast<unsigned char>(client);
  address.port = static_cast<unsigned char>(port);
  return address;
}

// ---------------------------------------------------------------------------
// alsa-lib's coder

class AlsaCoderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(alsaCoderMake(coder)); }
  void TearDown() override { alsaCoderFree(coder); }
  AlsaCoder coder;
};

TEST_F(AlsaCoderTest, MessagesBecomeEventsAndTheSameBytesAgain) {
  struct Case {
    Bytes message;
    int type;   // the event alsa-lib makes of it
  };
  const Case cases[] = {
      {{0x90, 0x3C, 0x64}, SND_SEQ_EVENT_NOTEON},       {{0x81, 0x3C, 0x40}, SND_SEQ_EVENT_NOTEOFF},
      {{0x9F, 0x30, 0x00}, SND_SEQ_EVENT_NOTEON},       {{0xA2, 0x40, 0x10}, SND_SEQ_EVENT_KEYPRESS},
      {{0xB0, 0x7B, 0x00}, SND_SEQ_EVENT_CONTROLLER},   {{0xC3, 0x1F}, SND_SEQ_EVENT_PGMCHANGE},
      {{0xD0, 0x55}, SND_SEQ_EVENT_CHANPRESS},          {{0xE0, 0x00, 0x40}, SND_SEQ_EVENT_PITCHBEND},
      {{0xE5, 0x7F, 0x7F}, SND_SEQ_EVENT_PITCHBEND},    {{0xF2, 0x10, 0x02}, SND_SEQ_EVENT_SONGPOS},
      {{0xF3, 0x05}, SND_SEQ_EVENT_SONGSEL},            {{0xF6}, SND_SEQ_EVENT_TUNE_REQUEST},
      {{0xF8}, SND_SEQ_EVENT_CLOCK},                    {{0xFA}, SND_SEQ_EVENT_START},
      {{0xFE}, SND_SEQ_EVENT_SENSING},                  {{0xFF}, SND_SEQ_EVENT_RESET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.message));
    snd_seq_event_t event;
    ASSERT_TRUE(alsaEventFromMessage(coder, c.message.data(), c.message.size(), event));
    EXPECT_EQ(event.type, c.type);
    uint8_t bytes[16];
    size_t n = alsaMessageFromEvent(coder, event, bytes, sizeof bytes);
    EXPECT_EQ(Bytes(bytes, bytes + n), c.message);
  }
}

TEST_F(AlsaCoderTest, ANoteOnCarriesChannelNoteAndVelocity) {
  const uint8_t message[] = {0x95, 0x3C, 0x64};
  snd_seq_event_t event;
  ASSERT_TRUE(alsaEventFromMessage(coder, message, sizeof message, event));
  EXPECT_EQ(event.data.note.channel, 5);
  EXPECT_EQ(event.data.note.note, 0x3C);
  EXPECT_EQ(event.data.note.velocity, 0x64);
}

// Each message from its own status byte on: two messages in a row under running
// status still decode with their status.
TEST_F(AlsaCoderTest, EveryDecodedMessageHasItsStatus) {
  const uint8_t first[] = {0x90, 0x3C, 0x64}, second[] = {0x90, 0x3E, 0x64};
  for (const uint8_t* message : {first, second}) {
    snd_seq_event_t event;
    ASSERT_TRUE(alsaEventFromMessage(coder, message, 3, event));
    uint8_t bytes[16];
    ASSERT_EQ(alsaMessageFromEvent(coder, event, bytes, sizeof bytes), 3u);
    EXPECT_EQ(Bytes(bytes, bytes + 3), Bytes(message, message + 3));
  }
}

TEST_F(AlsaCoderTest, ASystemExclusiveIsOneVariableEventOverTheMessage) {
  const uint8_t tone[] = {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01, 0x10, 0xF7};
  snd_seq_event_t event;
  ASSERT_TRUE(alsaEventFromMessage(coder, tone, sizeof tone, event));
  EXPECT_EQ(event.type, SND_SEQ_EVENT_SYSEX);
  EXPECT_TRUE(snd_seq_ev_is_variable(&event));
  // The event is packed: its fields are copied before a check binds them.
  unsigned length = event.data.ext.len;
  const void* data = event.data.ext.ptr;
  EXPECT_EQ(length, sizeof tone);
  EXPECT_EQ(data, static_cast<const void*>(tone));
  const uint8_t laterPiece[] = {0x10, 0x20, 0xF7};   // a long one's continuation
  ASSERT_TRUE(alsaEventFromMessage(coder, laterPiece, sizeof laterPiece, event));
  EXPECT_EQ(event.type, SND_SEQ_EVENT_SYSEX);
}

TEST_F(AlsaCoderTest, BytesThatMakeNoMessageMakeNoEvent) {
  const uint8_t lone[] = {0xF7};
  snd_seq_event_t event;
  EXPECT_FALSE(alsaEventFromMessage(coder, lone, sizeof lone, event));
  EXPECT_FALSE(alsaEventFromMessage(coder, lone, 0, event));
  snd_seq_ev_clear(&event);
  event.type = SND_SEQ_EVENT_PORT_SUBSCRIBED;   // an announcement: no MIDI in it
  uint8_t bytes[16];
  EXPECT_EQ(alsaMessageFromEvent(coder, event, bytes, sizeof bytes), 0u);
}

// ---------------------------------------------------------------------------
// System exclusive in pieces

class AlsaInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(alsaCoderMake(input.coder)); }
  void TearDown() override { alsaCoderFree(input.coder); }

  void sysexPiece(snd_seq_addr_t from, const uint8_t* bytes, size_t size) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_sysex(&event, static_cast<unsigned>(size), const_cast<uint8_t*>(bytes));
    event.source = from;
    alsaInputEvent(input, event, Received::sink, &received);
  }
  void sysexPiece(snd_seq_addr_t from, const Bytes& bytes) { sysexPiece(from, bytes.data(), bytes.size()); }
  void message(snd_seq_addr_t from, const Bytes& bytes) {
    snd_seq_event_t event;
    ASSERT_TRUE(alsaEventFromMessage(input.coder, bytes.data(), bytes.size(), event));
    event.source = from;
    alsaInputEvent(input, event, Received::sink, &received);
  }
  // A whole system exclusive, as an interface's driver delivers it: pieces of at
  // most chunk bytes.
  void sysexInPieces(snd_seq_addr_t from, const Bytes& sysex, size_t chunk, const std::function<void()>& between) {
    for (size_t at = 0; at < sysex.size(); at += chunk) {
      if (at > 0) between();
      sysexPiece(from, sysex.data() + at, std::min(chunk, sysex.size() - at));
    }
  }

  static Bytes factoryBank() {
    std::ifstream in(std::string(std::getenv("TIMBRIX_FIXTURES")) + "/jx8p-factory-bank-1-32.syx", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The messages of a stream of whole system exclusive messages.
  static std::vector<Bytes> messagesOf(const Bytes& stream) {
    std::vector<Bytes> messages;
    for (uint8_t byte : stream) {
      if (byte == 0xF0) messages.emplace_back();
      messages.back().push_back(byte);
    }
    return messages;
  }

  AlsaInput input;
  Received received;
  snd_seq_addr_t interface = sender(24, 0), keyboard = sender(28, 0);
};

// The factory bank from a USB interface in pieces of 256 bytes or fewer, while a
// keyboard on another port plays and the interface passes MIDI clock: every tone
// and tone number arrives as one call, whole, and nothing lands inside one.
TEST_F(AlsaInputTest, PiecesOfABankAreJoinedIntoWholeMessages) {
  const std::vector<Bytes> bank = messagesOf(factoryBank());
  ASSERT_EQ(bank.size(), 64u);
  const Bytes note = {0x90, 0x3C, 0x64}, clock = {0xF8};
  for (size_t chunk : {size_t(256), size_t(64), size_t(16), size_t(1)}) {
    SCOPED_TRACE("pieces of " + std::to_string(chunk));
    received.calls.clear();
    size_t notes = 0, clocks = 0;
    for (const Bytes& sysex : bank)
      sysexInPieces(interface, sysex, chunk, [&] {
        message(keyboard, note);
        message(interface, clock);
        notes++, clocks++;
      });
    std::vector<Bytes> tones;
    for (const Bytes& call : received.calls)
      if (call == note) notes--;
      else if (call == clock) clocks--;
      else tones.push_back(call);
    EXPECT_EQ(tones, bank);
    EXPECT_EQ(notes, 0u);
    EXPECT_EQ(clocks, 0u);
    EXPECT_TRUE(input.underWay.empty());
  }
}

// Two senders' system exclusive in pieces, taking turns: each is joined on its own.
TEST_F(AlsaInputTest, TwoSendersPiecesAreJoinedEachOnItsOwn) {
  const Bytes a = {0xF0, 0x41, 0x35, 0x01, 0x02, 0x03, 0xF7}, b = {0xF0, 0x7D, 0x10, 0x11, 0xF7};
  sysexPiece(interface, Bytes(a.begin(), a.begin() + 3));
  sysexPiece(keyboard, Bytes(b.begin(), b.begin() + 2));
  sysexPiece(interface, Bytes(a.begin() + 3, a.begin() + 5));
  sysexPiece(keyboard, Bytes(b.begin() + 2, b.end()));
  sysexPiece(interface, Bytes(a.begin() + 5, a.end()));
  EXPECT_EQ(received.calls, (std::vector<Bytes>{b, a}));
}

// What cannot be joined is handed on as far as it came, so that a reader sees a
// message cut short, not one made up.
TEST_F(AlsaInputTest, CutShortAndHeadlessPiecesAreHandedOnAsTheyCame) {
  struct Step {
    bool sysex;
    Bytes bytes;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<Bytes> handedOn;
  };
  const Case cases[] = {
      {"a new F0 before the F7",
       {{true, {0xF0, 0x41, 0x35}}, {true, {0xF0, 0x41, 0x36, 0xF7}}},
       {{0xF0, 0x41, 0x35}, {0xF0, 0x41, 0x36, 0xF7}}},
      {"a status byte from its sender before the F7",
       {{true, {0xF0, 0x41, 0x35}}, {false, {0xC0, 0x05}}},
       {{0xF0, 0x41, 0x35}, {0xC0, 0x05}}},
      {"real-time inside it",
       {{true, {0xF0, 0x41}}, {false, {0xFE}}, {true, {0x35, 0xF7}}},
       {{0xFE}, {0xF0, 0x41, 0x35, 0xF7}}},
      {"a piece whose start never came",
       {{true, {0x12, 0x34, 0xF7}}, {true, {0x56}}},
       {{0x12, 0x34, 0xF7}, {0x56}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    received.calls.clear();
    for (const Step& step : c.steps) step.sysex ? sysexPiece(interface, step.bytes) : message(interface, step.bytes);
    EXPECT_EQ(received.calls, c.handedOn);
    EXPECT_TRUE(input.underWay.empty());
  }
}

// A foreign flood without an end is not kept whole: it goes on in pieces of the
// limit, and its end after them.
TEST_F(AlsaInputTest, AnEndlessSystemExclusiveGoesOnInPiecesOfTheLimit) {
  Bytes piece(256, 0x11);
  piece[0] = 0xF0;
  sysexPiece(interface, piece);
  piece[0] = 0x11;
  size_t sent = 256;
  while (sent < 2 * alsaSysexJoinLimit + 512) sysexPiece(interface, piece), sent += 256;
  sysexPiece(interface, Bytes{0x11, 0xF7});
  ASSERT_EQ(received.calls.size(), 3u);
  EXPECT_EQ(received.calls[0].size(), alsaSysexJoinLimit);
  EXPECT_EQ(received.calls[1].size(), alsaSysexJoinLimit);
  EXPECT_EQ(received.calls[2].size(), 512u + 2);
  EXPECT_EQ(received.calls[0][0], 0xF0);
  EXPECT_EQ(received.calls[2].back(), 0xF7);
}

// ---------------------------------------------------------------------------
// Ports

constexpr unsigned duplex = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_READ |
                            SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_DUPLEX;
constexpr unsigned sendsOnly = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned takesOnly = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned hardwareType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE | SND_SEQ_PORT_TYPE_PORT;
constexpr unsigned softwareType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SOFTWARE;
constexpr unsigned programType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;

// A sequencer with a USB interface and a synthesizer program, as `aconnect -l` lists it:
//   client 0: 'System' [type=kernel]
//       0 'Timer           '
//       1 'Announce        '
//   client 14: 'Midi Through' [type=kernel]
//       0 'Midi Through Port-0'
//   client 24: 'UM-ONE' [type=kernel,card=2]
//       0 'UM-ONE MIDI 1   '
//   client 128: 'vjx8p' [type=user,pid=4242]
//       0 'in              '
//       1 'out             '
//   client 129: 'TIMBRIX' [type=user,pid=4243]
//       0 'out             '
//   client 130: 'TIMBRIX in' [type=user,pid=4243]
//       0 'in              '
//   client 131: 'Monitor' [type=user,pid=4300]
//       0 'control         '
std::vector<AlsaPortInfo> sequencerPorts() {
  return {
      {0, "System", true, 0, "Timer", sendsOnly | SND_SEQ_PORT_CAP_WRITE, 0},
      {0, "System", true, 1, "Announce", sendsOnly | SND_SEQ_PORT_CAP_NO_EXPORT, 0},
      {14, "Midi Through", true, 0, "Midi Through Port-0", duplex, softwareType},
      {24, "UM-ONE", true, 0, "UM-ONE MIDI 1", duplex, hardwareType},
      {128, "vjx8p", false, 0, "in", takesOnly, programType},
      {128, "vjx8p", false, 1, "out", sendsOnly, programType},
      {129, "TIMBRIX", false, 0, "out", sendsOnly, programType},
      {130, "TIMBRIX in", false, 0, "in", takesOnly, programType},
      {131, "Monitor", false, 0, "control", duplex | SND_SEQ_PORT_CAP_NO_EXPORT, programType},
  };
}
const std::vector<int> ownClients = {129, 130};
const std::string umOne = "UM-ONE:UM-ONE MIDI 1 24:0", through = "Midi Through:Midi Through Port-0 14:0";

TEST(AlsaPorts, OfferedPortsAreNamedAsAconnectListsThem) {
  std::vector<AlsaPortInfo> ports = sequencerPorts();
  EXPECT_EQ(alsaOfferedPorts(ports, true, false, ownClients), (std::vector<std::string>{through, umOne, "vjx8p:in 128:0"}));
  EXPECT_EQ(alsaOfferedPorts(ports, false, false, ownClients),
            (std::vector<std::string>{through, umOne, "vjx8p:out 128:1"}));
  EXPECT_EQ(alsaOfferedPorts(ports, true, true, ownClients), std::vector<std::string>{umOne});
  EXPECT_EQ(alsaOfferedPorts(ports, false, true, ownClients), std::vector<std::string>{umOne});
  EXPECT_EQ(alsaOfferedPorts(ports, true, false, {}).size(), 4u);   // our own, when not told they are
}

TEST(AlsaPorts, NamesAndTheirAddresses) {
  struct Case {
    std::string name, withoutAddress;
    bool hasAddress;
    int client, port;
  };
  const Case cases[] = {
      {umOne, "UM-ONE:UM-ONE MIDI 1", true, 24, 0},
      {"USB Midi Cable:USB Midi Cable MIDI 1 28:1", "USB Midi Cable:USB Midi Cable MIDI 1", true, 28, 1},
      {"vjx8p:out", "vjx8p:out", false, 0, 0},
      {"Synth 24:", "Synth 24:", false, 0, 0},
      {"Synth :0", "Synth :0", false, 0, 0},
      {"Synth 2x:0", "Synth 2x:0", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(alsaNameWithoutAddress(c.name), c.withoutAddress);
    int client = 0, port = 0;
    EXPECT_EQ(alsaAddressOf(c.name, client, port), c.hasAddress);
    if (c.hasAddress) {
      EXPECT_EQ(client, c.client);
      EXPECT_EQ(port, c.port);
    }
  }
}

// The ports a port text takes from the listing above (before the bridge connects them).
struct Choice {
  std::string out, in;
  bool virtualPorts = false;
};

Choice chosen(const std::string& text, const std::vector<AlsaPortInfo>& ports) {
  PortWanted wanted = portWantedFrom(text);
  Choice choice;
  HardwarePair pair;
  if (wanted.autoHardware && hardwarePairFrom(alsaOfferedPorts(ports, true, true, ownClients),
                                              alsaOfferedPorts(ports, false, true, ownClients), pair))
    return Choice{pair.out, pair.in, false};
  if (wanted.virtualPorts) return Choice{"", "", true};
  if (!wanted.outKey.empty()) choice.out = firstPortMatching(alsaOfferedPorts(ports, true, false, ownClients), wanted.outKey);
  if (!wanted.inKey.empty()) choice.in = firstPortMatching(alsaOfferedPorts(ports, false, false, ownClients), wanted.inKey);
  return choice;
}

TEST(AlsaPorts, APortTextChoosesByTheListedNames) {
  struct Case {
    std::string text;
    Choice choice;
  };
  const Case cases[] = {
      {"auto", {umOne, umOne}},                          // the only hardware: not Midi Through
      {"UM-ONE", {umOne, umOne}},                        // a part of the name
      {"UM-ONE MIDI 1 24:0", {umOne, umOne}},
      {"24:0", {umOne, umOne}},                          // the numbers are part of the name
      {"vjx8p", {"vjx8p:in 128:0", "vjx8p:out 128:1"}},  // each direction finds its own port
      {"vjx8p:in|vjx8p:out", {"vjx8p:in 128:0", "vjx8p:out 128:1"}},
      {"|UM-ONE", {"", umOne}},                          // one direction unused
      {"UM-ONE|", {umOne, ""}},
      {"Midi", {through, through}},                      // the first that matches, in the listing's order
      {"um-one", {"", ""}},                              // case matters
      {"TIMBRIX", {"", ""}},                             // never our own ports
      {"control", {"", ""}},                             // nor those not offered for connecting
      {"virtual", {"", "", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Choice choice = chosen(c.text, sequencerPorts());
    EXPECT_EQ(choice.out, c.choice.out);
    EXPECT_EQ(choice.in, c.choice.in);
    EXPECT_EQ(choice.virtualPorts, c.choice.virtualPorts);
  }
}

// "auto" with two interfaces takes neither; with an interface that only receives,
// the one that sends to the synthesizer is taken without a port to listen to.
TEST(AlsaPorts, AutoTakesOnlyTheOneHardwarePort) {
  std::vector<AlsaPortInfo> two = sequencerPorts();
  two.push_back({28, "USB Midi Cable", true, 0, "USB Midi Cable MIDI 1", duplex, hardwareType});
  EXPECT_TRUE(chosen("auto", two).virtualPorts);

  std::vector<AlsaPortInfo> outOnly = sequencerPorts();
  outOnly[3].capability = takesOnly;
  Choice choice = chosen("auto", outOnly);
  EXPECT_EQ(choice.out, umOne);
  EXPECT_EQ(choice.in, "");

  // A two-port interface: the port to listen to of the same device, not another's.
  std::vector<AlsaPortInfo> pair = sequencerPorts();
  pair[3].capability = takesOnly;
  pair.push_back({20, "MIDISPORT", true, 0, "MIDISPORT IN", sendsOnly, hardwareType});
  pair.push_back({24, "UM-ONE", true, 1, "UM-ONE IN", sendsOnly, hardwareType});
  choice = chosen("auto", pair);
  EXPECT_EQ(choice.out, umOne);
  EXPECT_EQ(choice.in, "UM-ONE:UM-ONE IN 24:1");
}

// An interface unplugged and plugged in again comes back under new numbers; the
// name found before still stands for it, and the peer at an address is found by it.
TEST(AlsaPorts, APortThatGoesAndComesBackIsFoundAgain) {
  std::vector<AlsaPortInfo> ports = sequencerPorts();
  ASSERT_EQ(alsaCurrentPort(umOne, alsaOfferedPorts(ports, true, false, ownClients)), umOne);

  std::vector<AlsaPortInfo> unplugged = ports;
  unplugged.erase(unplugged.begin() + 3);
  EXPECT_EQ(alsaCurrentPort(umOne, alsaOfferedPorts(unplugged, true, false, ownClients)), "");

  std::vector<AlsaPortInfo> back = ports;
  back[3].client = 32;
  std::vector<std::string> names = alsaOfferedPorts(back, true, false, ownClients);
  EXPECT_EQ(alsaCurrentPort(umOne, names), "UM-ONE:UM-ONE MIDI 1 32:0");
  EXPECT_EQ(alsaPortAt(names, 32, 0), "UM-ONE:UM-ONE MIDI 1 32:0");
  EXPECT_EQ(alsaPortAt(names, 24, 0), "");

  // Two alike, one of them the one in use: that one stays.
  std::vector<AlsaPortInfo> twins = back;
  twins.push_back({36, "UM-ONE", true, 0, "UM-ONE MIDI 1", duplex, hardwareType});
  EXPECT_EQ(alsaCurrentPort("UM-ONE:UM-ONE MIDI 1 36:0", alsaOfferedPorts(twins, true, false, ownClients)),
            "UM-ONE:UM-ONE MIDI 1 36:0");
}

// ---------------------------------------------------------------------------
// A write that finds no room

struct Writes {
  std::vector<int> results;   // one for each call; the last one again after them
  size_t calls = 0;
  int paused = 0;
  int write() { return results[std::min(calls++, results.size() - 1)]; }
  int retried(bool mayRepeat) {
    return alsaWriteRetried([this] { return write(); }, mayRepeat, [this](int micros) { paused += micros; });
  }
};

TEST(AlsaOutput, AWriteIsTriedAgainForAMomentWhileThereIsNoRoom) {
  struct Case {
    const char* what;
    std::vector<int> results;
    bool mayRepeat;
    int result;
    size_t calls;
  };
  const int tries = 1 + alsaRetryMicros / alsaRetryStepMicros;
  const Case cases[] = {
      {"taken at once", {28}, true, 28, 1},
      {"room after two tries", {-EAGAIN, -EAGAIN, 28}, true, 28, 3},
      {"a full output buffer", {-ENOMEM, 28}, true, 28, 2},
      {"never room", {-EAGAIN}, true, -EAGAIN, size_t(tries)},
      {"refused: not tried again", {-EINVAL, 28}, true, -EINVAL, 1},
      {"several receivers: not tried again", {-EAGAIN, 28}, false, -EAGAIN, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Writes writes{c.results};
    EXPECT_EQ(writes.retried(c.mayRepeat), c.result);
    EXPECT_EQ(writes.calls, c.calls);
    EXPECT_LE(writes.paused, alsaRetryMicros);
    EXPECT_EQ(writes.paused, static_cast<int>(writes.calls - 1) * alsaRetryStepMicros);
  }
}

}  // namespace
