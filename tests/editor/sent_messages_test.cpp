// The editor's memory of what it sent, and the notices the MIDI line shows from what
// comes back and what is lost.
#include "editor/frame/midi_input_notice.h"
#include "editor/midi/sent_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
// Two ten-byte system exclusive messages, alike except for the ninth byte (0x40 against 0x3F), so
// a comparison that stopped early would take one for the other.
const Bytes resUp = {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0x23, 0x40, 0xF7};
const Bytes resDown = {0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0x23, 0x3F, 0xF7};

void send(const Bytes& bytes, uint64_t at) {
  // The bytes go in one at a time, all stamped with the same moment, so it makes no difference
  // which of them dates the message.
  for (uint8_t b : bytes) sentMessagesNoteByte(b, at);
}

bool cameBack(const Bytes& bytes, uint64_t since) { return sentMessageCameBack(bytes.data(), int(bytes.size()), since); }

TEST(SentMessages, AMessageComesBackOnceWhenItWasSentSinceTheMomentAsked) {
  sentMessagesReset();
  send(resUp, 1000);
  EXPECT_FALSE(cameBack(resUp, 1001));   // sent before: the synthesizer's own
  EXPECT_FALSE(cameBack(resDown, 900));  // never sent
  // The bound is inclusive: sent at 1000 counts as since 1000. The two refused questions before
  // must not have used the entry up.
  EXPECT_TRUE(cameBack(resUp, 1000));
  EXPECT_FALSE(cameBack(resUp, 900));    // its echo came already
}

TEST(SentMessages, EqualMessagesComeBackEarliestFirst) {
  sentMessagesReset();
  send(resUp, 1000);
  send(resDown, 1050);
  send(resUp, 1100);
  // Both copies qualify here, and the one of 1000 must be taken: had the one of 1100 gone, the
  // question since 1100 below would fail.
  EXPECT_TRUE(cameBack(resUp, 1000));
  EXPECT_FALSE(cameBack(resUp, 1101));   // the later one is left, sent at 1100
  EXPECT_TRUE(cameBack(resUp, 1100));
  EXPECT_TRUE(cameBack(resDown, 0));
}

TEST(SentMessages, OnlyWholeSystemExclusiveIsKept) {
  sentMessagesReset();
  Bytes broken(resUp.begin(), resUp.begin() + 5);
  broken.push_back(0x90);   // a note on breaks it off
  send(broken, 1000);
  send({0x90, 0x3C, 0x40}, 1000);
  EXPECT_FALSE(cameBack(broken, 0));
  Bytes withClock = resUp;
  // The question is asked with the plain message, so the clock byte must be left out of what is
  // kept.
  withClock.insert(withClock.begin() + 4, 0xF8);   // a clock byte may stand inside
  send(withClock, 1000);
  EXPECT_TRUE(cameBack(resUp, 0));
}

TEST(SentMessages, TheOldestAreForgottenBeyondWhatIsKept) {
  sentMessagesReset();
  send(resDown, 1);
  // With resDown this makes one message more than is kept. Equal messages must each take a place,
  // or resDown would still be found.
  for (int i = 0; i < sentMessagesKept; i++) send(resUp, 2);
  EXPECT_FALSE(cameBack(resDown, 0));
}

TEST(SentMessages, EchoDelayIsBothWaysOnTheLineAndTheHostsLatency) {
  // A MIDI byte lasts 0.32 ms, so ten bytes both ways take 6.4 ms and 67 take 42.88 ms, cut to 6
  // and 42 and added to 1000.
  EXPECT_EQ(1006u, echoDelayMillis(10));
  EXPECT_EQ(1042u, echoDelayMillis(67));
}

struct NoticeCase {
  const char* what;
  MidiInputSeen seen;
  uint64_t now;
  const char* text;   // nullptr: none stands
};

TEST(MidiInputNotice, StandsWhileItHappensAndForAWhileAfter) {
  const NoticeCase cases[] = {
      {"nothing heard", {0, 0}, 50000, nullptr},
      {"an echo just now", {49000, 0}, 50000, "MIDI THRU loop: the editor hears itself"},
      {"an echo long ago", {30000, 0}, 50000, nullptr},
      {"bytes lost", {0, 1234}, 50000, "MIDI input too fast: 1234 bytes lost"},
      {"the loop first", {49000, 1234}, 50000, "MIDI THRU loop: the editor hears itself"},
  };
  for (const NoticeCase& c : cases) {
    // The notice carries state from call to call, so each case starts with a zeroed one, against
    // which 1234 lost bytes are news.
    MidiInputNotice notice{};
    char text[linkStateTextLength] = "";
    bool stands = midiInputNoticeText(notice, c.seen, c.now, text);
    EXPECT_EQ(c.text != nullptr, stands) << c.what;
    if (c.text) {
      EXPECT_EQ(std::string(c.text), text) << c.what;
    }
  }
}

TEST(MidiInputNotice, LostBytesGoOnceNoMoreAreLost) {
  MidiInputNotice notice{};
  char text[linkStateTextLength];
  EXPECT_TRUE(midiInputNoticeText(notice, {0, 100}, 1000, text));
  EXPECT_TRUE(midiInputNoticeText(notice, {0, 100}, 1000 + midiNoticeShownMillis - 1, text));
  EXPECT_FALSE(midiInputNoticeText(notice, {0, 100}, 1000 + midiNoticeShownMillis, text));
  // One more lost byte brings the notice back, and its text gives the total of 101, not the one
  // byte that is new.
  EXPECT_TRUE(midiInputNoticeText(notice, {0, 101}, 20000, text));
  EXPECT_EQ(std::string("MIDI input too fast: 101 bytes lost"), text);
}

}  // namespace
