// Every message of the editor, byte for byte, as it reaches the MPU-401's data port.
#include "editor/tone/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/tone_record.h"
#include "platform/machine/cpu.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

// An interface in UART mode that is always ready and records its data port.
struct RecordingInterface : PortDevice {
  // Holds only what went to the data port 330h, in order, so a test can compare whole messages.
  std::vector<uint8_t> data;
  // Counts reads and writes on both ports, so even a poll of the status port shows up here when
  // nothing should be sent.
  int accesses = 0;
  uint8_t portRead(uint16_t port) override {
    accesses++;
    // On the MPU-401's status port, bit 6 clear means ready to take a byte and bit 7 set means no
    // byte waiting to be read. 80h therefore lets a sender go on at once and gives it nothing to
    // fetch.
    return port == 0x331 ? 0x80 : 0xFF;
  }
  void portWrite(uint16_t port, uint8_t value) override {
    accesses++;
    if (port == 0x330) data.push_back(value);
  }
};

using Bytes = std::vector<uint8_t>;

class SynthMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp also runs in the middle of a test, so the earlier claim on the ports goes before the
    // new one is made.
    portReleaseAll();
    portClaim(0x330, 0x331, &device);
    editorSettings.mpuBase = 0x330;
    editorSettings.midiChannel = 1;
    mpu = {0, 0, -1, 150, 0, 0, 0};
    for (int i = 0; i < toneRecordSize; i++) {
      // The low byte equals the slot number: slot 34 holds 122h and must go out as 22h, which is
      // 34.
      tone.slots[i] = static_cast<int16_t>(0x100 + i);   // the high byte must never show
      tone.image[i] = static_cast<uint8_t>(i);
    }
  }
  void TearDown() override { portReleaseAll(); }
  // Clears the record first, so the result belongs to this action alone. The access counter is
  // left as it is.
  Bytes sent(const std::function<void()>& action) {
    device.data.clear();
    action();
    return device.data;
  }
  RecordingInterface device;
};

// 67 bytes: 7 of header, the 59 image values 0 to 58, and F7h. cc is the channel counted from 0.
Bytes wholeTone(uint8_t cc) {
  Bytes b = {0xF0, 0x41, 0x35, cc, 0x21, 0x20, 0x01};
  for (int i = 0; i < 59; i++) b.push_back(static_cast<uint8_t>(i));
  b.push_back(0xF7);
  return b;
}

struct MessageCase {
  const char* name;
  std::function<void()> send;
  std::function<Bytes(uint8_t cc)> expected;
};

TEST_F(SynthMessagesTest, EverySenderForChannelsOneAndSixteen) {
  const MessageCase cases[] = {
      {"tone parameter 34", [] { sendToneParameter(34); },
       [](uint8_t cc) { return Bytes{0xF0, 0x41, 0x36, cc, 0x21, 0x20, 0x01, 34, 34, 0xF7}; }},
      {"tone parameter 0 (first name character)", [] { sendToneParameter(0); },
       [](uint8_t cc) { return Bytes{0xF0, 0x41, 0x36, cc, 0x21, 0x20, 0x01, 0, 0, 0xF7}; }},
      {"patch parameter 6 (slot 71)", [] { sendPatchParameter(6); },
       [](uint8_t cc) { return Bytes{0xF0, 0x41, 0x36, cc, 0x21, 0x30, 0x01, 6, 71, 0xF7}; }},
      {"after-touch mode", [] { sendAfterTouchMode(0x142); },
       [](uint8_t cc) { return Bytes{0xF0, 0x41, 0x36, cc, 0x21, 0x30, 0x01, 4, 0x42, 0xF7}; }},
      {"kind 4 sends nothing", [] { sendIndividualParameter(4, 1); }, [](uint8_t) { return Bytes{}; }},
      {"whole tone", [] { sendWholeTone(); }, wholeTone},
      {"note on", [] { sendNoteOn(editorSettings.midiChannel - 1, 60, 100); },
       [](uint8_t cc) { return Bytes{static_cast<uint8_t>(0x90 + cc), 60, 100}; }},
      {"control change", [] { sendControlChange(editorSettings.midiChannel - 1, 123, 0); },
       [](uint8_t cc) { return Bytes{static_cast<uint8_t>(0xB0 + cc), 0x7B, 0}; }},
      {"all notes off", [] { allNotesOff(editorSettings.midiChannel - 1); },
       [](uint8_t cc) {
         uint8_t s = static_cast<uint8_t>(0xB0 + cc);
         return Bytes{s, 0x7B, 0, s, 0x7B, 0};
       }},
      {"loaded tone", [] { transmitLoadedTone(); },
       [](uint8_t cc) {
         Bytes b = wholeTone(cc);
         // Seven messages of 10 bytes follow the 67 of the whole tone, 137 in all. Parameter p
         // carries slot 65 + p.
         for (uint8_t p = 0; p <= 6; p++) {
           Bytes m = {0xF0, 0x41, 0x36, cc, 0x21, 0x30, 0x01, p, static_cast<uint8_t>(65 + p), 0xF7};
           b.insert(b.end(), m.begin(), m.end());
         }
         return b;
       }},
  };
  for (uint8_t channel : {1, 16}) {
    for (const MessageCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", channel " + std::to_string(channel));
      // A fresh start for each case: sendWholeTone copies the image over the slots, which would
      // take away the high bytes the next case relies on. It also sets the channel back to 1, so
      // the channel is chosen after it.
      SetUp();
      editorSettings.midiChannel = channel;
      EXPECT_EQ(c.expected(static_cast<uint8_t>(channel - 1)), sent(c.send));
    }
  }
}

TEST_F(SynthMessagesTest, AllNotesOffEverywhereIsThirtyTwoMessages) {
  Bytes expected;
  // One full round over the 16 channels, then a second, 96 bytes in all. allNotesOff instead sends
  // its two messages for one channel back to back.
  for (int pass = 0; pass < 2; pass++)
    for (int n = 0; n < 16; n++) expected.insert(expected.end(), {static_cast<uint8_t>(0xB0 + n), 0x7B, 0x00});
  editorSettings.midiChannel = 9;   // the channel setting plays no part
  EXPECT_EQ(expected, sent(allNotesOffEverywhere));
}

TEST_F(SynthMessagesTest, WholeToneSendsTheOlderImageWhenSlotsWereNotSynced) {
  // Slot and image both give 34 after SetUp, so only a differing slot can show which one is sent.
  tone.slots[34] = 99;   // an edit that has not reached the image
  Bytes b = sent(sendWholeTone);
  ASSERT_EQ(67u, b.size());
  EXPECT_EQ(34, b[7 + 34]);
  EXPECT_EQ(34, tone.slots[34]) << "the image went back into the slots";
}

// A value of 80h or more would end the message (F7h) or start another: it goes
// out as 7Fh, and the slot keeps it.
TEST_F(SynthMessagesTest, DataBytesOfSysexStayBelow80h) {
  // C8h must come out as 7Fh; merely dropping its top bit would give 48h. 7Fh itself is the
  // highest value that passes unchanged.
  tone.image[12] = 0xC8;
  tone.image[13] = 0xF7;
  tone.image[14] = 0x7F;
  Bytes b = sent(sendWholeTone);
  EXPECT_EQ(0x7F, b[7 + 12]);
  EXPECT_EQ(0x7F, b[7 + 13]);
  EXPECT_EQ(0x7F, b[7 + 14]);
  EXPECT_EQ(0xC8, tone.slots[12]);
  // The high byte is dropped before the limit applies: 1FFh becomes FFh and then 7Fh, while 122h
  // in the first test stays 22h.
  tone.slots[40] = 0x1FF;
  tone.slots[65 + 2] = 0x80;
  Bytes t = sent([] { sendToneParameter(40); });
  Bytes p = sent([] { sendPatchParameter(2); });
  // Byte 7 is the parameter number and byte 8 its value.
  EXPECT_EQ(0x7F, t[8]);
  EXPECT_EQ(0x7F, p[8]);
  for (const Bytes* m : {&b, &t, &p})
    for (size_t i = 1; i + 1 < m->size(); i++) EXPECT_LT((*m)[i], 0x80) << i;
}

TEST_F(SynthMessagesTest, NoMidiModeSendsNothingButStillSyncsTheLoadedTone) {
  mpu.noMidi = 1;
  device.accesses = 0;
  tone.slots[20] = 77;
  sendWholeTone();
  // Set again because sendWholeTone may already have put 20 back; the check below must rest on
  // transmitLoadedTone alone.
  tone.slots[20] = 77;
  transmitLoadedTone();
  EXPECT_EQ(20, tone.slots[20]);
  sendToneParameter(1);
  sendPatchParameter(1);
  sendAfterTouchMode(1);
  sendNoteOn(0, 60, 100);
  sendControlChange(0, 123, 0);
  allNotesOff(0);
  allNotesOffEverywhere();
  EXPECT_EQ(0, device.accesses);
}

}  // namespace
