// The instrument's messages: each kind written as the literal bytes the JX-8P
// sends and takes, recognised again, and malformed ones refused.
#include "jx8p/messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Values rise by one from the given start and wrap from 7F to 00, so they stay data bytes and a
// shifted copy would not compare equal.
Bytes counting(int n, int from) {
  Bytes b;
  for (int i = 0; i < n; i++) b.push_back(uint8_t((from + i) & 0x7F));
  return b;
}

// The channel byte is put in as given, without a limit, so that tests can also build messages with
// one that sending would not use, such as 7F. With 59 values the result has 67 bytes.
Bytes literalWholeTone(uint8_t cc, const Bytes& values) {
  Bytes b = {0xF0, 0x41, 0x35, cc, 0x21, 0x20, 0x01};
  for (uint8_t v : values) b.push_back(v);
  b.push_back(0xF7);
  return b;
}

jx8p::MessageKind kindOf(const Bytes& m) { return jx8p::recogniseMessage(m.data(), m.size()); }

}  // namespace

// The writers are given no buffer size, so each buffer here is made exactly as long as its
// message: 67 bytes for a whole tone, 11 for a tone number, 2 for a program change.
TEST(Jx8pMessages, EachKindWrittenAsTheInstrumentHasIt) {
  Bytes values = counting(59, 0);
  Bytes whole(67);
  jx8p::writeWholeTone(values.data(), 0x0F, whole.data());
  EXPECT_EQ(literalWholeTone(0x0F, values), whole);

  const uint8_t tonePair[2] = {0x0A, 0x40};
  Bytes toneParameter(10);
  // The length is 7 header bytes, two for each pair and the end byte: 10 for one pair, 12 for the
  // two pairs below. The first argument ends up as the level byte, 20 or 30, which decides the
  // kind recognised afterwards.
  EXPECT_EQ(10u, jx8p::writeParameters(0x20, tonePair, 1, 0x03, toneParameter.data()));
  EXPECT_EQ((Bytes{0xF0, 0x41, 0x36, 0x03, 0x21, 0x20, 0x01, 0x0A, 0x40, 0xF7}), toneParameter);

  const uint8_t patchPairs[4] = {0x04, 0x02, 0x06, 0x40};
  Bytes patchParameters(12);
  EXPECT_EQ(12u, jx8p::writeParameters(0x30, patchPairs, 2, 0x00, patchParameters.data()));
  EXPECT_EQ((Bytes{0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0x04, 0x02, 0x06, 0x40, 0xF7}), patchParameters);

  Bytes toneNumber(11);
  jx8p::writeToneNumber(31, jx8p::writeRequest, 0x01, toneNumber.data());
  EXPECT_EQ((Bytes{0xF0, 0x41, 0x34, 0x01, 0x21, 0x20, 0x01, 0x00, 0x1F, 0x02, 0xF7}), toneNumber);

  Bytes program(2);
  // The channel byte goes into the low half of the status byte: C0 with 0B gives CB.
  jx8p::writeProgramChange(0x0B, 5, program.data());
  EXPECT_EQ((Bytes{0xCB, 0x05}), program);

  EXPECT_EQ(jx8p::messageWholeTone, kindOf(whole));
  EXPECT_EQ(jx8p::messageToneParameters, kindOf(toneParameter));
  EXPECT_EQ(jx8p::messagePatchParameters, kindOf(patchParameters));
  EXPECT_EQ(jx8p::messageToneNumber, kindOf(toneNumber));
}

TEST(Jx8pMessages, MalformedMessagesAreNoKind) {
  Bytes whole = literalWholeTone(0x00, counting(59, 1));
  // Works on a copy, so each case has one wrong byte and the faults do not add up. Position 66 is
  // the end byte, after 7 header bytes and 59 values.
  auto changed = [&](int at, uint8_t to) {
    Bytes b = whole;
    b[size_t(at)] = to;
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"another maker", changed(1, 0x42)},
      {"another operation", changed(2, 0x37)},
      {"channel byte past 15", changed(3, 0x10)},
      {"another instrument", changed(4, 0x22)},
      {"whole tone at the patch level", changed(5, 0x30)},
      {"another group", changed(6, 0x02)},
      {"no end byte", changed(66, 0x00)},
      {"whole tone a byte short", [&] { Bytes b = whole; b.erase(b.begin() + 10); return b; }()},
      {"parameters without a pair", {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0xF7}},
      {"parameters with half a pair", {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0x0A, 0x40, 0x0B, 0xF7}},
      {"tone number a byte long", {0xF0, 0x41, 0x34, 0x00, 0x21, 0x20, 0x01, 0x00, 0x05, 0x02, 0x00, 0xF7}},
      {"header alone", {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01}},
      {"nothing", {}},
  };
  // messageKindCount, one of the kind values, is the answer for bytes that are no known message.
  for (const Case& c : cases) EXPECT_EQ(jx8p::messageKindCount, kindOf(c.bytes)) << c.what;
}

TEST(Jx8pMessages, ToneNumberNamesAMemorySlotOnly) {
  // The message starts at offset 1, behind a stray byte, so the slot is at index 9 and the end
  // byte at index 11.
  Bytes b = {0x00, 0xF0, 0x41, 0x34, 0x05, 0x21, 0x20, 0x01, 0x00, 0x1F, 0x02, 0xF7};
  EXPECT_EQ(31, jx8p::toneNumberSlot(b.data(), b.size(), 1));
  EXPECT_EQ(-1, jx8p::toneNumberSlot(b.data(), b.size(), 0));
  EXPECT_EQ(-1, jx8p::toneNumberSlot(b.data(), b.size() - 1, 1)) << "cut short";
  // Slots count from 0 to 31, so 20 hex, which is 32, is the first number past the end.
  b[9] = 0x20;
  EXPECT_EQ(-1, jx8p::toneNumberSlot(b.data(), b.size(), 1)) << "slot 33";
  // The slot is made valid again, so that the end byte alone can cause the refusal.
  b[9] = 0x00;
  b[11] = 0xF0;
  EXPECT_EQ(-1, jx8p::toneNumberSlot(b.data(), b.size(), 1)) << "no end byte";
}

// Three checks of growing strictness about different things: messageStartsAt is content with five
// bytes, isFramedMessage also wants the end byte, and hasHeader refuses a channel byte that the
// other two accept.
TEST(Jx8pMessages, StartsHeadersAndFrames) {
  Bytes start = {0xF0, 0x41, 0x35, 0x7F, 0x21};
  EXPECT_TRUE(jx8p::messageStartsAt(start.data(), start.size(), 0, 0x35));
  EXPECT_FALSE(jx8p::messageStartsAt(start.data(), start.size() - 1, 0, 0x35)) << "five bytes needed";
  EXPECT_FALSE(jx8p::messageStartsAt(start.data(), start.size(), 0, 0x36));
  Bytes whole = literalWholeTone(0x7F, counting(59, 0));
  EXPECT_FALSE(jx8p::hasHeader(whole.data(), whole.size(), 0x35, 0x20)) << "channel byte 7F";
  EXPECT_TRUE(jx8p::isFramedMessage(whole.data(), whole.size(), 0x35, 0x20)) << "files keep any channel byte";
  whole.back() = 0x00;
  EXPECT_FALSE(jx8p::isFramedMessage(whole.data(), whole.size(), 0x35, 0x20));
}

TEST(Jx8pMessages, ChannelAndDataBytes) {
  EXPECT_EQ(0x00, jx8p::channelByte(1));
  EXPECT_EQ(0x0F, jx8p::channelByte(16));
  // Channels count from 1 and the byte from 0; channel 17 wraps round to 0 instead of giving 10
  // hex.
  EXPECT_EQ(0x00, jx8p::channelByte(17));
  // The low byte is taken first and then held to 7F: 100 hex becomes 00, while 17F becomes 7F.
  struct {
    uint16_t value;
    uint8_t byte;
  } cases[] = {{0x00, 0x00}, {0x7F, 0x7F}, {0x80, 0x7F}, {0xFF, 0x7F}, {0x100, 0x00}, {0x17F, 0x7F}};
  for (auto c : cases) EXPECT_EQ(c.byte, jx8p::dataByte(c.value)) << c.value;
  const uint8_t name[10] = {' ', 'P', 'I', 'A', 'N', 'O', ' ', '1', ' ', ' '};
  char text[11];
  // Spaces at both ends go and those inside stay. The size includes the terminator, so 4 leaves
  // room for three characters.
  jx8p::toneName(name, text, sizeof text);
  EXPECT_STREQ("PIANO 1", text);
  jx8p::toneName(name, text, 4);
  EXPECT_STREQ("PIA", text);
}
