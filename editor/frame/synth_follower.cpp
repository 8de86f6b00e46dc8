// Taking what the synthesizer sends while the editor waits.
#include "editor/frame/synth_follower.h"

#include "editor/frame/action_trace.h"
#include "editor/frame/channel_mismatch.h"
#include "editor/frame/editor_settings.h"
#include "editor/frame/main_menu.h"
#include "editor/midi/mpu_port.h"
#include "editor/screens/save_tone_dialog.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/tone_record.h"

#include <cctype>

namespace {

IncomingReader reader;
// Bytes taken in one look, so that a flood of input cannot hold the screen.
constexpr int bytesPerLook = 4096;
constexpr int wholeToneValuesOffset = 7;

// The user's answer to the warning: true when the tone may be replaced.
bool replaceAnswered() {
  if (!editorState.toneModified) return true;
  uint8_t loadBefore = editorState.confirmLoad;
  loadAnswered(false);
  int answer = toupper(showDataLossWarning("C(ancel), S(ave), G(et Tone)"));
  if (answer == 'S') {
    traceAction("save tone dialog l");
    saveToneDialog('l');
    return editorState.confirmLoad != 0;
  }
  if (answer == 'G') {
    loadAnswered(true);
    return true;
  }
  loadAnswered(loadBefore != 0);
  return false;
}

}  // namespace

void followerForget() {
  discardReceivedBytes();
  incomingReaderReset(reader);
}

bool followerNext(IncomingMessage& m) {
  for (int i = 0; i < bytesPerLook; i++) {
    int16_t b = receivedByte();
    if (b < 0) return false;
    if (!incomingReaderFeed(reader, uint8_t(b), m)) continue;
    synthMessageHeard(m);
    if (m.kind == incomingWholeTone || m.kind == incomingToneParameters) return true;
  }
  return false;
}

bool onEditorChannel(const IncomingMessage& m) { return m.channel == editorSettings.midiChannel - 1; }

bool takeArrivedTone(const IncomingMessage& m, bool& warned) {
  warned = editorState.toneModified != 0;
  if (!replaceAnswered()) {
    traceAction("arrived tone declined");
    return false;
  }
  // As GET TONE: a cleared tone (default patch settings), the values put into the
  // image, then into the slots; the tone counts as fetched and unsaved.
  toneFetchBegun();
  clearTone();
  for (int i = 0; i < toneValueCount; i++) tone.image[i] = m.bytes[wholeToneValuesOffset + i];
  toneFetched();
  syncSlotsFromImage();
  traceActionNumber("arrived tone channel", m.channel + 1);
  return true;
}
