// The instrument's receive side, fed byte streams as they come from a MIDI port.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include "vjx8p/bank_file.h"
#include "vjx8p/jx8p_receive.h"
#include "vjx8p/panel.h"

using Bytes = std::vector<uint8_t>;

// Parses the bytes one at a time and hands each finished message straight to the receiver, so
// verdicts come back in the order the messages complete. The stream is reset on entry: a message
// cut off at the end of one call does not continue in the next, while the state carries over
// between calls.
static std::vector<ReceiveVerdict> feed(Jx8pState& state, const Bytes& bytes) {
  static MidiStream stream;
  resetMidiStream(stream);
  std::vector<ReceiveVerdict> verdicts;
  static MidiMessage out[maxMessagesPerByte];
  for (uint8_t b : bytes) {
    int n = feedMidiByte(stream, b, out);
    for (int i = 0; i < n; i++) verdicts.push_back(receiveMessage(state, out[i]));
  }
  return verdicts;
}

// Needs TIMBRIX_FIXTURES set in the environment. A file that cannot be opened gives an empty
// result here, not an error, so a caller has to check the size itself.
static Bytes factoryBank() {
  std::ifstream in(std::string(getenv("TIMBRIX_FIXTURES")) + "/jx8p-factory-bank-1-32.syx", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Takes the channel as 1 to 16 and sends it as 0 to 15. The values count up from fill, kept to
// seven bits, so neighbouring values differ and a tone stored one place off would fail a
// comparison. They start at byte 7, after the header, which is why the tests below add 7.
static Bytes wholeTone(int channel, uint8_t fill) {
  Bytes m = {0xF0, 0x41, 0x35, static_cast<uint8_t>(channel - 1), 0x21, 0x20, 0x01};
  for (int i = 0; i < toneValueCount; i++) m.push_back(static_cast<uint8_t>((fill + i) & 0x7F));
  m.push_back(0xF7);
  return m;
}

// Joins messages into one stream, so that a single feed call can test what happens at the border
// between them.
static Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(Receive, FactoryBankDumpFillsEveryMemoryTone) {
  Bytes bank = factoryBank();
  ASSERT_EQ(bank.size(), static_cast<size_t>(bankFileLength));
  Jx8pState state;
  resetState(state);
  feed(state, bank);
  for (int n = 0; n < memoryToneCount; n++) {
    // Entry n starts at n * bankEntryLength and its values 7 bytes later: with entries of 78
    // bytes, tone 2 has its values from byte 85.
    EXPECT_EQ(0, std::memcmp(state.memory[n].values, &bank[n * bankEntryLength + 7], toneValueCount)) << "tone " << n + 1;
  }
  EXPECT_EQ(state.counters.writes, 32u);
  EXPECT_EQ(state.counters.malformed, 0u);
  // The current tone counts from 0, so 31 is tone 32, the last one the dump writes.
  EXPECT_EQ(state.currentTone, 31);

  // The bank file written from that memory is the dump itself, and reads back.
  std::string path = testing::TempDir() + "vjx8p-bank.syx";
  std::string error;
  // The channel is part of every message header, so the byte-for-byte comparison below holds only
  // when saving on the channel the dump uses, 1.
  ASSERT_TRUE(saveBankFile(path.c_str(), state.memory, 1, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), bank);
  ToneValues memory[memoryToneCount];
  ASSERT_TRUE(loadBankFile(path.c_str(), memory, &error)) << error;
  EXPECT_EQ(0, std::memcmp(memory, state.memory, sizeof memory));
  std::remove(path.c_str());
}

TEST(Receive, ParameterMessagesChangeTheirValuesOnly) {
  Jx8pState state;
  resetState(state);
  feed(state, wholeTone(1, 5));
  // The expected result is built from this snapshot by changing just the addressed values, so a
  // stray write to any other value fails the comparison.
  ToneValues before = state.edit;
  // One pair, three pairs, a patch pair, and on channel 3 after switching to it.
  feed(state, {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0x22, 0x7F, 0xF7});
  // Pairs of parameter and value: 0x00 gets 0x41, 0x09 gets 0x5A and 0x3A, which is 58 and the
  // last tone parameter, gets 0x40.
  feed(state, {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0x00, 0x41, 0x09, 0x5A, 0x3A, 0x40, 0xF7});
  // The level byte 0x30 in place of 0x20 sends the pair to the patch values, so parameter 3 here
  // must leave tone value 3 alone.
  feed(state, {0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0x03, 0x05, 0xF7});
  before.values[34] = 0x7F;
  before.values[0] = 0x41;
  before.values[9] = 0x5A;
  before.values[58] = 0x40;
  EXPECT_EQ(0, std::memcmp(state.edit.values, before.values, toneValueCount));
  EXPECT_EQ(state.patch[3], 5);
  // The counter goes by pairs, not messages: 1 + 3 + 1 from the three messages above.
  EXPECT_EQ(state.counters.parameters, 5u);
  setChannel(state, 3);
  feed(state, {0xF0, 0x41, 0x36, 0x02, 0x21, 0x30, 0x01, 0x06, 0x11, 0xF7});
  EXPECT_EQ(state.patch[6], 0x11);
}

// The verdict is the one expected for the first message the bytes produce; later messages are not
// compared in the table loop.
struct BadCase {
  const char* what;
  Bytes bytes;
  ReceiveVerdict verdict;
};

TEST(Receive, BadOrForeignMessagesChangeNothing) {
  Bytes tone = wholeTone(1, 9);
  // Drops the last value together with the end byte, then puts the end byte back: properly framed,
  // but with one value too few.
  Bytes shortTone(tone.begin(), tone.end() - 2);
  shortTone.push_back(0xF7);
  // Drops the end byte and the last four values, leaving a message still open for the next status
  // byte to interrupt.
  Bytes cutTone(tone.begin(), tone.end() - 5);
  Bytes longSysex = {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01};
  // 600 bytes make 300 complete pairs, each setting parameter 1 to 1, so the length is the only
  // thing wrong with this message.
  longSysex.insert(longSysex.end(), 600, 0x01);
  longSysex.push_back(0xF7);
  std::vector<BadCase> cases = {
      {"other channel", wholeTone(2, 9), receivedIgnored},
      {"other maker", cat({{0xF0, 0x43}, Bytes(tone.begin() + 2, tone.end())}), receivedIgnored},
      {"other Roland model", {0xF0, 0x41, 0x35, 0x00, 0x22, 0x20, 0x01, 0x01, 0xF7}, receivedIgnored},
      {"whole tone one value short", shortTone, receivedMalformed},
      {"whole tone cut by a status byte", cat({cutTone, {0x80, 0x3C, 0x00}}), receivedMalformed},
      {"overlong", longSysex, receivedMalformed},
      {"tone parameter 59", {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0x22, 0x10, 0x3B, 0x01, 0xF7}, receivedMalformed},
      {"patch parameter 7", {0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0x07, 0x01, 0xF7}, receivedMalformed},
      {"odd pair bytes", {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0x22, 0xF7}, receivedMalformed},
      {"unknown level", {0xF0, 0x41, 0x36, 0x00, 0x21, 0x40, 0x01, 0x01, 0x01, 0xF7}, receivedMalformed},
      {"write to tone 33", {0xF0, 0x41, 0x34, 0x00, 0x21, 0x20, 0x01, 0x00, 0x20, 0x02, 0xF7}, receivedMalformed},
      {"header only", {0xF0, 0x41, 0x35, 0xF7}, receivedMalformed},
      {"stray data bytes", {0x12, 0x13, 0x14}, receivedMalformed},
  };
  for (const BadCase& c : cases) {
    Jx8pState state;
    resetState(state);
    Jx8pState before = state;
    std::vector<ReceiveVerdict> verdicts = feed(state, c.bytes);
    ASSERT_FALSE(verdicts.empty()) << c.what;
    EXPECT_EQ(verdicts.front(), c.verdict) << c.what;
    // In the "tone parameter 59" case a valid pair comes before the bad one. An unchanged edit
    // buffer therefore also shows that a message is refused whole, not applied up to its first
    // error.
    EXPECT_EQ(0, std::memcmp(&state.edit, &before.edit, sizeof state.edit)) << c.what;
    EXPECT_EQ(0, std::memcmp(state.patch, before.patch, sizeof state.patch)) << c.what;
    EXPECT_EQ(0, std::memcmp(state.memory, before.memory, sizeof state.memory)) << c.what;
    // Foreign messages must not count as malformed, and the three stray data bytes must count
    // once, not three times.
    EXPECT_EQ(state.counters.malformed, c.verdict == receivedMalformed ? 1u : 0u) << c.what;
  }
  // The note-off that cut the tone short still reaches the voices.
  Jx8pState state;
  resetState(state);
  std::vector<ReceiveVerdict> verdicts = feed(state, cat({cutTone, {0x80, 0x3C, 0x00}}));
  // The status byte 0x80 ends the open tone, giving the malformed verdict, and also starts the
  // note-off, which gives the second.
  ASSERT_EQ(verdicts.size(), 2u);
  EXPECT_EQ(verdicts[1], receivedChannel);
}

TEST(Receive, SystemExclusiveSwitchOffIgnoresEveryToneMessage) {
  Jx8pState state;
  resetState(state);
  setSystemExclusive(state, false);
  Bytes write = {0xF0, 0x41, 0x34, 0x00, 0x21, 0x20, 0x01, 0x00, 0x04, 0x02, 0xF7};
  // The note-on at the end shows that the switch affects tone messages only; channel messages
  // still get through.
  auto verdicts = feed(state, cat({wholeTone(1, 3), write, {0x90, 0x40, 0x50}}));
  EXPECT_EQ(verdicts, (std::vector<ReceiveVerdict>{receivedIgnored, receivedIgnored, receivedChannel}));
  EXPECT_EQ(0, std::memcmp(state.edit.values, clearedTone().values, toneValueCount));
  setSystemExclusive(state, true);
  feed(state, cat({wholeTone(1, 3), write}));
  // The write request copies the edit buffer to the slot it names, 0x04, so the whole tone has to
  // come first in the stream. The temporary tone lives until the end of this statement, which
  // keeps its data pointer valid for the comparison.
  EXPECT_EQ(0, std::memcmp(state.memory[4].values, wholeTone(1, 3).data() + 7, toneValueCount));
}

TEST(Receive, RunningStatusAndRealTimeInsideSystemExclusive) {
  Jx8pState state;
  resetState(state);
  Bytes tone = wholeTone(1, 1);
  tone.insert(tone.begin() + 20, 0xF8);   // a clock byte in the middle of the tone
  auto verdicts = feed(state, cat({{0x90, 0x3C, 0x40, 0x3E, 0x40, 0x40, 0x00}, tone}));
  // One status byte 0x90 serves three notes by running status. The clock is reported before the
  // tone it sits in, because the tone completes only at its end byte.
  EXPECT_EQ(verdicts, (std::vector<ReceiveVerdict>{receivedChannel, receivedChannel, receivedChannel, receivedOther, receivedSysex}));
  // Two, not three: the last note-on has velocity 0, which in MIDI means note-off.
  EXPECT_EQ(state.counters.notes, 2u);
  EXPECT_EQ(state.counters.wholeTones, 1u);
}

TEST(Panel, ToneButtonLoadsTheToneAndSendsProgramChangeThenWholeToneOrProgramChangeOnly) {
  Jx8pState state;
  resetState(state);
  setChannel(state, 16);
  // Channel 16 travels as 0x0F, and slot 0x0B is memory index 11, the tone button pressed below.
  feed(state, cat({wholeTone(16, 7), {0xF0, 0x41, 0x34, 0x0F, 0x21, 0x20, 0x01, 0x00, 0x0B, 0x02, 0xF7}}));
  feed(state, wholeTone(16, 50));   // the edit buffer now differs from memory tone 12
  ToneButtonMessages sent = pressToneButton(state, 11);
  Bytes expected = cat({{0xCF, 0x0B}, wholeTone(16, 7)});
  EXPECT_EQ(Bytes(sent.bytes, sent.bytes + sent.length), expected);
  // The values start at byte 9 of the expected bytes: 2 for the program change and 7 for the tone
  // header.
  EXPECT_EQ(0, std::memcmp(state.edit.values, expected.data() + 9, toneValueCount));
  setSystemExclusive(state, false);
  // SYSTEM EXCLUSIVE off: the program change alone, as the instrument sends it.
  sent = pressToneButton(state, 0);
  EXPECT_EQ(Bytes(sent.bytes, sent.bytes + sent.length), (Bytes{0xCF, 0x00}));
  // Memory tone 1 was never written, so pressing its button loads a cleared tone even though no
  // tone message is sent.
  EXPECT_EQ(0, std::memcmp(state.edit.values, clearedTone().values, toneValueCount));
  // Channels wrap at both ends, which lets a step up from 16 or down from 1 go round.
  setChannel(state, 17);
  EXPECT_EQ(state.channel, 1);
  setChannel(state, 0);
  EXPECT_EQ(state.channel, 16);
}

TEST(BankFile, WrongSizeOrBrokenFileIsRefusedAndMemoryKept) {
  Bytes bank = factoryBank();
  std::string path = testing::TempDir() + "vjx8p-bad.syx";
  Bytes broken = bank;
  // Turns the whole-tone operation of the sixth entry into the parameter operation. The size stays
  // right and five good entries come first, so a loader that copied as it went would already have
  // changed memory tone 1.
  broken[5 * bankEntryLength + 2] = 0x36;
  for (const Bytes& content : {Bytes(bank.begin(), bank.end() - 1), cat({bank, {0xF0}}), broken}) {
    // The temporary stream closes at the end of this statement, so the content is on file before
    // loadBankFile opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), content.size());
    Jx8pState state;
    resetState(state);
    std::string error;
    EXPECT_FALSE(loadBankFile(path.c_str(), state.memory, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(0, std::memcmp(state.memory[0].values, clearedTone().values, toneValueCount));
  }
  std::string error;
  ToneValues memory[memoryToneCount];
  EXPECT_FALSE(loadBankFile("/nonexistent/bank.syx", memory, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  // A file that cannot be written leaves the old one as it was.
  std::ofstream(path, std::ios::binary) << "old";
  EXPECT_FALSE(saveBankFile("/nonexistent/dir/bank.syx", memory, 1, &error));
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  std::remove(path.c_str());
}
