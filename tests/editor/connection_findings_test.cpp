// What the connection check and the follower make of received bytes: byte streams
// as a synthesizer, a bad cable or a MIDI THRU loop deliver them, and the lines the
// check reports for each.
#include "editor/frame/connection_findings.h"
#include "editor/frame/link_state_text.h"
#include "editor/midi/incoming_messages.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Seven header bytes, 59 data bytes and F7 make 67 bytes, the length a later test compares with
// wholeToneMessageLength. The data bytes are 'A' to 'J' and then 10 to 58, all below 0x80, so none
// can be taken for a status byte.
Bytes wholeTone(uint8_t channelByte) {
  Bytes b = {0xF0, 0x41, 0x35, channelByte, 0x21, 0x20, 0x01};
  for (int i = 0; i < 59; i++) b.push_back(uint8_t(i < 10 ? 'A' + i : i));
  b.push_back(0xF7);
  return b;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const Bytes loop(loopTestMessage, loopTestMessage + loopTestLength);
// The low nibble of 0xC3 is the channel counted from 0, so this is program 5 on channel 3, or
// channel 4 when counted from 1.
const Bytes programChange = {0xC3, 0x05};
// The header differs from that of a whole tone only in 0x36 for 0x35. Parameter 34 gets the value
// 99.
const Bytes parameter = {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 34, 99, 0xF7};

// Feeds one byte at a time and notes a kind whenever the reader says a message is complete. The
// reader carries its state from byte to byte, so it is reset once, before the first. A message
// still open when the bytes run out adds nothing to the result.
std::vector<IncomingKind> kindsOf(const Bytes& bytes) {
  IncomingReader r;
  incomingReaderReset(r);
  std::vector<IncomingKind> kinds;
  IncomingMessage m;
  for (uint8_t b : bytes)
    if (incomingReaderFeed(r, b, m)) kinds.push_back(m.kind);
  return kinds;
}

TEST(IncomingMessages, StreamsBecomeMessages) {
  Bytes tone = wholeTone(0);
  Bytes toneWithClock = tone;
  // Offset 30 lies among the data bytes. A real-time byte may come between any two bytes of a
  // sysex, so it must neither end the tone nor be stored in it.
  toneWithClock.insert(toneWithClock.begin() + 30, 0xF8);   // real time inside the sysex
  // Drops the last data byte together with F7, then puts F7 back: a properly ended message of 66
  // bytes, one too few.
  Bytes shortTone(tone.begin(), tone.end() - 2);
  shortTone.push_back(0xF7);
  // Without an F7 the reader learns of the cut only from the next status byte. That byte has two
  // jobs: it reports the broken message and begins its own, so neither may be lost.
  Bytes cutTone(tone.begin(), tone.begin() + 40);
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<IncomingKind> kinds;
  } cases[] = {
      {"whole tone", tone, {incomingWholeTone}},
      {"clock and sensing inside", toneWithClock, {incomingWholeTone}},
      {"program change then tone", join({programChange, tone}), {incomingProgramChange, incomingWholeTone}},
      {"tone parameter", parameter, {incomingToneParameters}},
      {"tone a byte short", shortTone, {incomingBroken}},
      {"tone cut by a program change", join({cutTone, programChange}), {incomingBroken, incomingProgramChange}},
      {"tone cut by a new tone", join({cutTone, tone}), {incomingBroken, incomingWholeTone}},
      {"data without status", {0x12, 0x34}, {incomingBroken, incomingBroken}},
      {"F7 alone", {0xF7}, {incomingBroken}},
      {"running status notes", {0x90, 60, 100, 62, 100}, {incomingOtherChannel, incomingOtherChannel}},
      {"program change running status", {0xC0, 1, 2}, {incomingProgramChange, incomingProgramChange}},
      {"other maker's sysex", loop, {incomingOtherSysex}},
      {"patch level is not a tone parameter", {0xF0, 0x41, 0x36, 0, 0x21, 0x30, 0x01, 4, 2, 0xF7},
       {incomingOtherSysex}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kinds, kindsOf(c.bytes)) << c.name;
}

TEST(IncomingMessages, MessageKeepsChannelProgramAndBytes) {
  IncomingReader r;
  incomingReaderReset(r);
  std::vector<IncomingMessage> got;
  IncomingMessage m;
  // 0x0F is the highest channel and checks that the channel byte is kept in full.
  Bytes tone = wholeTone(0x0F);
  for (uint8_t b : join({programChange, tone}))
    if (incomingReaderFeed(r, b, m)) got.push_back(m);
  // Fatal on failure, because the lines below index both messages.
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(incomingProgramChange, got[0].kind);
  EXPECT_EQ(3, got[0].channel);
  EXPECT_EQ(5, got[0].program);
  EXPECT_EQ(incomingWholeTone, got[1].kind);
  EXPECT_EQ(15, got[1].channel);
  // Also fatal: the next line reads this many bytes from the message.
  ASSERT_EQ(wholeToneMessageLength, got[1].length);
  EXPECT_EQ(tone, Bytes(got[1].bytes, got[1].bytes + got[1].length));
}

TEST(IncomingMessages, OverlongSysexIsReadToItsEnd) {
  Bytes big = {0xF0, 0x7D};
  // The resize fills up to 1000 bytes and F7 makes 1001, far beyond the 67 of a whole tone. The
  // reader must go on to the F7, report one foreign sysex and not a broken one, and still read the
  // tone that follows.
  big.resize(1000, 0x11);
  big.push_back(0xF7);
  EXPECT_EQ((std::vector<IncomingKind>{incomingOtherSysex, incomingWholeTone}), kindsOf(join({big, wholeTone(0)})));
}

// Keeps the findings beside the lines, so a test can look at either.
struct Report {
  ConnectionFindings findings;
  std::vector<std::string> lines;
};

// Runs the check as one wait: bytes are fed until findingsFeed says to stop, then the wait is
// ended in either case. A tone cut after 50 bytes with nothing behind it completes no message, so
// it is findingsWaitEnded, given the reader, that has to notice it. The editor's channel counts
// from 1, while a message's channel counts from 0.
Report check(const Bytes& bytes, int editorChannel) {
  Report r;
  findingsReset(r.findings);
  IncomingReader reader;
  incomingReaderReset(reader);
  for (uint8_t b : bytes)
    if (findingsFeed(r.findings, reader, b)) break;
  findingsWaitEnded(r.findings, reader);
  char lines[connectionReportLines][connectionLineLength];
  int n = connectionReport(r.findings, editorChannel, lines);
  for (int i = 0; i < n; i++) r.lines.push_back(lines[i]);
  return r;
}

const std::vector<std::string> nothingCauses = {
    "- JX-8P MIDI OUT to the interface's MIDI IN", "- the host port above is the JX-8P's interface",
    "- a tone button pressed on the JX-8P within 15 s"};

// Takes the first list by value and appends to that copy, so the shared list of causes stays as it
// is for the next case.
std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// The order of the lines is fixed by the report and not by arrival. Garbled bytes before a program
// change are still listed after it, and a loop seen before a tone comes last.
TEST(ConnectionFindings, EachOutcomeHasItsLines) {
  Bytes tone = wholeTone(4);
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"tone on the editor's channel", join({programChange, wholeTone(0)}),
       {"Tone received: cable, interface, SYSTEM EXCLUSIVE on", "JX-8P on channel 1, the editor's channel"}},
      {"tone on another channel", tone,
       {"Tone received: cable, interface, SYSTEM EXCLUSIVE on", "JX-8P on channel 5, the editor on 1"}},
      {"program change alone", programChange, {"Program change only: JX-8P SYSTEM EXCLUSIVE is off"}},
      {"tone cut short", Bytes(tone.begin(), tone.begin() + 50),
       {"A message cut short or garbled: cable or interface"}},
      {"garbled then program change", join({{0x41, 0x35}, programChange}),
       {"Program change only: JX-8P SYSTEM EXCLUSIVE is off", "A message cut short or garbled: cable or interface"}},
      {"loop", loop, {"The editor's test bytes came back: a MIDI THRU loop"}},
      {"loop and a tone", join({loop, tone}),
       {"Tone received: cable, interface, SYSTEM EXCLUSIVE on", "JX-8P on channel 5, the editor on 1",
        "The editor's test bytes came back: a MIDI THRU loop"}},
      {"nothing", {}, with({"Nothing arrived. Check:"}, nothingCauses)},
      {"only active sensing", {0xFE, 0xFE}, with({"No tone or program change arrived. Check:"}, nothingCauses)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lines, check(c.bytes, 1).lines) << c.name;
}

TEST(ConnectionFindings, ChannelOfferOnlyForAnotherChannel) {
  EXPECT_TRUE(channelDiffers(check(wholeTone(4), 1).findings, 1));
  EXPECT_FALSE(channelDiffers(check(wholeTone(4), 5).findings, 5));
  // The program change came on channel 4 and the editor is on 1, yet no change is offered: a
  // program change alone does not count as a known channel.
  EXPECT_FALSE(channelDiffers(check(programChange, 1).findings, 1));
  // The check stops at the whole tone: what comes after it is not looked at.
  EXPECT_FALSE(check(join({wholeTone(0), loop}), 1).findings.loopBack);
}

// The text is written into a local buffer and returned as a string, which copies it before the
// buffer goes.
std::string stateText(MidiCableState state, const char* system, const char* port, bool noMidi = false) {
  MidiCableStatus s;
  s.state = state;
  s.system = system;
  s.port = port;
  char text[linkStateTextLength];
  linkStateText(s, noMidi, text);
  return text;
}

// An ALSA name loses its client part and the trailing numbers, and a bridged JACK name keeps what
// follows the last colon and space. A plain JACK name such as system:midi_playback_1 is shown
// whole.
TEST(LinkStateText, EachState) {
  EXPECT_EQ("MIDI: UM-ONE MIDI 1 (ALSA)", stateText(midiCableConnected, "ALSA", "UM-ONE:UM-ONE MIDI 1 24:0"));
  EXPECT_EQ("MIDI: UM-ONE MIDI 1 (JACK)",
            stateText(midiCableConnected, "JACK", "a2j:UM-ONE [20] (playback): UM-ONE MIDI 1"));
  EXPECT_EQ("MIDI: system:midi_playback_1 (JACK)", stateText(midiCableConnected, "JACK", "system:midi_playback_1"));
  EXPECT_EQ("MIDI: virtual ports TIMBRIX - not connected",
            stateText(midiCableVirtualUnconnected, "JACK", "TIMBRIX"));
  EXPECT_EQ("MIDI port lost - reconnecting", stateText(midiCableLost, "ALSA", "UM-ONE:UM-ONE MIDI 1 24:0"));
  EXPECT_EQ("MIDI: waiting for port vjx8p:in (JACK)", stateText(midiCableWaitingForPort, "JACK", "vjx8p:in"));
  EXPECT_EQ("MIDI: JACK server not answering - retrying", stateText(midiCableServerNotAnswering, "JACK", ""));
  EXPECT_EQ("MIDI: no MIDI server - waiting", stateText(midiCableNoServer, "JACK", "default"));
  // The same status as the line before, but with noMidi set, which overrides the state. The last
  // line shows it overriding a connected port too.
  EXPECT_EQ("NO MIDI", stateText(midiCableNoServer, "JACK", "default", true));
  EXPECT_EQ("NO MIDI", stateText(midiCableNone, "", ""));
  EXPECT_EQ("NO MIDI", stateText(midiCableConnected, "ALSA", "UM-ONE:UM-ONE MIDI 1 24:0", true));
}

// Only the midi= setting of the mpu401 part counts, wherever it stands among the settings, and
// quotes allow spaces in it. The port before the bar is out and the one after it is in; an empty
// one shows as a dash. Both virtual and auto give virtual ports, and a file counts as none.
TEST(LinkStateText, HostPortsFromTheResolvedMachine) {
  struct Case {
    const char* description;
    const char* text;
  } cases[] = {
      {"mpu401 base=330 irq=2 midi=jack:synth:in|synth:out", "out synth:in, in synth:out (JACK)"},
      {"mpu401 base=330 midi=\"alsa:UM-ONE:UM-ONE MIDI 1 24:0|UM-ONE:UM-ONE MIDI 1 24:0\" irq=2",
       "out UM-ONE MIDI 1, in UM-ONE MIDI 1 (ALSA)"},
      {"mpu401 midi=jack:|synth:out", "out -, in synth:out (JACK)"},
      {"mpu401 midi=virtual; sb midi=none", "virtual ports"},
      {"mpu401 midi=jack:virtual", "virtual ports (JACK)"},
      {"mpu401 base=330 irq=2 midi=jack:auto", "virtual ports (JACK)"},
      {"mpu401 midi=file:/tmp/out", "none"},
      {"none", "none"},
  };
  for (const Case& c : cases) {
    char text[linkStateTextLength];
    hostPortsText(c.description, text);
    EXPECT_STREQ(c.text, text) << c.description;
  }
}

}  // namespace
