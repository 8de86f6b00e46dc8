// The channel mismatch line: what the synthesizer's messages tell of its channel,
// the line's text and the take-over key, and the line on the main menu and the Edit
// Tone screen, drawn headless, coming and going without touching the rest of the
// picture.
#include "edit_screen_harness.h"
#include "editor/frame/main_menu.h"
#include "editor/midi/incoming_messages.h"
#include "editor/screens/channel_mismatch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace editharness;

namespace {

// Builds a whole tone message of 67 bytes: seven header bytes, the values 0 to 58 and the closing
// 0xF7. Channels are counted from 1 here and from 0 in the bytes, so channel 5 is sent as 4.
Bytes wholeTone(int channel) {
  Bytes b = {0xF0, 0x41, 0x35, uint8_t(channel - 1), 0x21, 0x20, 0x01};
  for (int i = 0; i < 59; i++) b.push_back(uint8_t(i));
  b.push_back(0xF7);
  return b;
}
// Keeps 40 of the 67 bytes, so the closing 0xF7 is lost and the next status byte, such as that of
// a following noteOn, breaks the message off.
Bytes cutTone(int channel) {
  Bytes b = wholeTone(channel);
  b.resize(40);
  return b;
}
// The channel sits in the low four bits of the status byte: channel 5 gives 0xC4, channel 16 gives
// 0xCF.
Bytes programChange(int channel) { return {uint8_t(0xC0 + channel - 1), 3}; }
Bytes toneParameter(int channel) { return {0xF0, 0x41, 0x36, uint8_t(channel - 1), 0x21, 0x20, 0x01, 34, 99, 0xF7}; }
Bytes noteOn(int channel) { return {uint8_t(0x90 + channel - 1), 60, 100}; }
// Has the layout of toneParameter with the channel in the same place; the sixth byte, 0x30 instead
// of 0x20, sets it apart. Code that looked at the channel byte alone would take both for the same.
Bytes patchParameter(int channel) { return {0xF0, 0x41, 0x36, uint8_t(channel - 1), 0x21, 0x30, 0x01, 4, 2, 0xF7}; }

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Runs the bytes through a fresh reader and a zeroed SynthChannel, so no table case sees what an
// earlier one heard. The channel is updated only when a byte completes a message.
SynthChannel told(const Bytes& bytes) {
  SynthChannel synth = {0};
  IncomingReader reader;
  incomingReaderReset(reader);
  IncomingMessage m;
  for (uint8_t b : bytes)
    if (incomingReaderFeed(reader, b, m)) synthChannelTold(synth, m);
  return synth;
}

// Gives an empty string when the channels agree, so one comparison covers both whether a line is
// due and what it says.
std::string lineOf(const SynthChannel& synth, int editorChannel, char key) {
  if (!channelsDisagree(synth, editorChannel)) return "";
  char text[mismatchLineLength];
  mismatchLineText(synth, editorChannel, key, text);
  return text;
}

const char* const fiveOnOne = "JX-8P sends on channel 5, the editor uses 1: press U to use 5";

TEST(ChannelMismatch, TheSynthesizersLastToneProgramOrParametersTellItsChannel) {
  struct Case {
    const char* name;
    Bytes received;
    int editorChannel;
    std::string line;      // with key U; "" for none
    int afterTakeOver;     // the editor's channel once the key is pressed
  } cases[] = {
      {"nothing heard", {}, 1, "", 1},
      {"tone on another channel", wholeTone(5), 1, fiveOnOne, 5},
      {"tone on the editor's channel", wholeTone(1), 1, "", 1},
      {"program change on another channel", programChange(5), 1, fiveOnOne, 5},
      {"program change on the editor's channel", programChange(1), 1, "", 1},
      {"parameter on another channel", toneParameter(5), 1, fiveOnOne, 5},
      {"parameter on the editor's channel", toneParameter(1), 1, "", 1},
      {"a tone button: program change, then tone", joined({programChange(5), wholeTone(5)}), 1, fiveOnOne, 5},
      {"the synthesizer set to the editor's channel", joined({wholeTone(5), toneParameter(1)}), 1, "", 1},
      {"the editor set to the synthesizer's", wholeTone(5), 5, "", 5},
      {"MIDI CHANNEL past the synthesizer's", wholeTone(5), 6,
       "JX-8P sends on channel 5, the editor uses 6: press U to use 5", 5},
      {"two-digit channels", wholeTone(16), 10, "JX-8P sends on channel 16, the editor uses 10: press U to use 16", 16},
      {"notes tell nothing", noteOn(5), 1, "", 1},
      {"patch parameters tell nothing", patchParameter(5), 1, "", 1},
      {"a tone cut short tells nothing", joined({cutTone(5), noteOn(1)}), 1, "", 1},
      {"what tells nothing keeps what was told", joined({wholeTone(5), noteOn(1), patchParameter(1)}), 1, fiveOnOne, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SynthChannel synth = told(c.received);
    EXPECT_EQ(c.line, lineOf(synth, c.editorChannel, 'U'));
    // With nothing heard, or the channels already agreeing, the take-over has to leave the
    // editor's channel as it was; otherwise it becomes the synthesizer's. Either way no line may
    // remain.
    int after = channelAfterTakeOver(synth, c.editorChannel);
    EXPECT_EQ(c.afterTakeOver, after);
    EXPECT_EQ("", lineOf(synth, after, 'U')) << "the key leaves a line";
  }
}

// The line's strip on each screen: every pixel the line changes lies inside it.
struct Strip {
  // All four edges are inclusive: 444 to 476 is 33 rows.
  int left, top, right, bottom;
};

// Both pictures must be whole screens, stored row after row. The first differing pixel outside the
// strip decides.
bool onlyInside(const Pixels& a, const Pixels& b, const Strip& s) {
  for (int y = 0; y < screenHeight; y++)
    for (int x = 0; x < screenWidth; x++) {
      size_t i = size_t(y) * screenWidth + size_t(x);
      bool inside = x >= s.left && x <= s.right && y >= s.top && y <= s.bottom;
      if (a[i] != b[i] && !inside) return false;
    }
  return true;
}

// Three bytes for each of the 16 channels, sent in two passes: 96 bytes, running from 0xB0 to 0xBF
// and then again.
Bytes allNotesOffTwice() {
  Bytes b;
  for (int pass = 0; pass < 2; pass++)
    for (int n = 0; n < 16; n++) b.insert(b.end(), {uint8_t(0xB0 + n), 0x7B, 0x00});
  return b;
}

// What hear() reports is kept outside the fixture and outlives a test, so both SetUp and TearDown
// let channel 1 be heard.
class MismatchLineOnScreen : public RecordedScreenRun {
 protected:
  void SetUp() override {
    setenv("JXP_TRACE", "1", 1);
    startRecording();
    hear(wholeTone(1));   // agreed: no line
  }
  void TearDown() override {
    hear(wholeTone(1));
    RecordedScreenRun::TearDown();
  }
  // Each call starts a new reader, so the bytes must hold whole messages; one split over two calls
  // would be lost.
  static void hear(const Bytes& bytes) {
    IncomingReader reader;
    incomingReaderReset(reader);
    IncomingMessage m;
    for (uint8_t b : bytes)
      if (incomingReaderFeed(reader, b, m)) synthMessageHeard(m);
  }
  // Runs one watch of the line, which may draw or remove it, and returns what that wrote to
  // stderr. An empty string means that nothing was traced.
  static std::string watched(MismatchScreen screen) {
    testing::internal::CaptureStderr();
    watchMismatchLine(screen);
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(MismatchLineOnScreen, ComesWithTheMessageAndGoesWithTheKeyLeavingTheRestAsItWas) {
  struct Screen {
    const char* name;
    MismatchScreen screen;
    void (*drawWhole)();
    Strip strip;
    char key;
    int otherKey;   // the other screen's key, which does nothing here
  } screens[] = {
      {"main menu", mismatchOnMainMenu, [] { clearScreen(); drawMainMenu(); }, {4, 444, 635, 476}, 'U', 'J'},
      {"Edit Tone", mismatchOnEditTone, drawWholeEditScreen, {0, 138, 453, 152}, 'J', 'U'},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    editorSettings.midiChannel = 1;
    s.drawWhole();
    // The picture without the line, against which its drawing and its removal are both measured.
    Pixels agreed = screenPixels();
    EXPECT_EQ("", watched(s.screen)) << "nothing to draw while they agree";

    hear(programChange(5));
    std::string line = std::string("JX-8P sends on channel 5, the editor uses 1: press ") + s.key + " to use 5";
    EXPECT_EQ("trace: mismatch line " + line + "\n", watched(s.screen));
    Pixels mismatched = screenPixels();
    EXPECT_GT(differingPixels(agreed, mismatched), 200);
    EXPECT_TRUE(onlyInside(agreed, mismatched, s.strip)) << "the line reaches outside its strip";
    EXPECT_EQ("", watched(s.screen)) << "drawn once";
    s.drawWhole();
    EXPECT_EQ(mismatched, screenPixels()) << "a whole redraw shows the line as the wait drew it";

    EXPECT_TRUE(isTakeChannelKey(s.screen, s.key));
    // 'a' - 'A' is 32, so this tries the same key in lower case.
    EXPECT_TRUE(isTakeChannelKey(s.screen, s.key + ('a' - 'A')));
    EXPECT_FALSE(isTakeChannelKey(s.screen, s.otherKey));
    // Forgets the bytes recorded so far, so that the comparison below sees only what the take-over
    // sends.
    device.data.clear();
    EXPECT_TRUE(takeSynthChannel());
    EXPECT_EQ(5, editorSettings.midiChannel);
    EXPECT_EQ(allNotesOffTwice(), device.data) << "all notes off first, as MIDI CHANNEL does";
    EXPECT_FALSE(channelMismatchShown());
    EXPECT_EQ("trace: mismatch line gone\n", watched(s.screen));
    EXPECT_EQ(agreed, screenPixels()) << "the line's going leaves the screen as it was";

    // The second take-over finds both on channel 5: it must report false, send nothing and leave
    // the setting alone.
    device.data.clear();
    EXPECT_FALSE(takeSynthChannel()) << "nothing to take once they agree";
    EXPECT_TRUE(device.data.empty());
    EXPECT_EQ(5, editorSettings.midiChannel);

    editorSettings.midiChannel = 6;   // MIDI CHANNEL one past it: the line is back, saying so
    EXPECT_EQ("trace: mismatch line JX-8P sends on channel 5, the editor uses 6: press " + std::string(1, s.key) +
                  " to use 5\n",
              watched(s.screen));
    // Agreement returns through the setting alone, without the key. The watch is called for its
    // drawing and its trace is ignored.
    editorSettings.midiChannel = 5;
    watched(s.screen);
    EXPECT_EQ(agreed, screenPixels());
    // Puts both sides back on channel 1 for the next screen. Were channel 5 still the last one
    // heard, that screen's first picture would be taken during a mismatch.
    hear(wholeTone(1));
    editorSettings.midiChannel = 1;
  }
}

}  // namespace
