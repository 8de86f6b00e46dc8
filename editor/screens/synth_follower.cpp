// Taking what the synthesizer sends while the editor waits.
#include "editor/screens/synth_follower.h"

#include "editor/ui/action_trace.h"
#include "editor/screens/channel_mismatch.h"
#include "editor/tone/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "editor/midi/sent_messages.h"
#include "editor/screens/data_loss_warning.h"
#include "editor/screens/save_tone_dialog.h"
#include "editor/tone/editor_state.h"
#include "editor/tone/param_catalogue.h"
#include "editor/tone/tone_record.h"
#include "platform/runtime/service.h"

#include <cctype>

namespace {

IncomingReader reader;
ControllerReader controllers;
IncomingMessage putBack;
bool hasPutBack = false;
constexpr int wholeToneValuesOffset = jx8p::headerLength;   // also where the number-value pairs start
// The clock is read once in so many bytes of a look.
constexpr int bytesPerClockLook = 1024;

// Its moments are the platform's clock (platformMillis), which is no look of the
// program's: a menu at rest still sleeps its long slices.
struct FollowerLook {
  bool open;              // a look is under way: followerNext returned a message
  uint64_t startedAt;
  int bytes;              // read in this look
  bool inputLeft;         // the last look ended on its time, not on empty input
  uint64_t inputEmptyAt;  // when a look last found nothing more to read
  uint64_t echoHeardAt;
};
FollowerLook look;

// An echo arrived after the last look that found the input empty, and was sent at
// most its echo delay before that.
bool isOwnEcho(const IncomingMessage& m) {
  uint64_t delay = echoDelayMillis(m.length);
  uint64_t since = look.inputEmptyAt > delay ? look.inputEmptyAt - delay : 0;
  if (!sentMessageCameBack(m.bytes, m.length, since)) return false;
  look.echoHeardAt = platformMillis();
  traceAction("own message came back");
  return true;
}

bool followed(const IncomingMessage& m) { return m.kind == incomingWholeTone || m.kind == incomingToneParameters; }

void lookEnded(bool inputLeft) {
  look.open = false;
  look.inputLeft = inputLeft;
  if (!inputLeft) look.inputEmptyAt = platformMillis();
}

// The user's answer to the warning: true when the tone may be replaced.
bool replaceAnswered() {
  if (!editorState.toneModified) return true;
  uint8_t loadBefore = editorState.confirmLoad;
  loadAnswered(false);
  int answer = toupper(showDataLossWarning("C(ancel), S(ave), G(et Tone)"));
  if (answer == 'S') {
    traceAction("save tone dialog l");
    saveToneDialog(saveBeforeLoad);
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
  controllerReaderReset(controllers);
  hasPutBack = false;
  lookEnded(false);
}

void followerPutBack(const IncomingMessage& m) {
  putBack = m;
  hasPutBack = true;
}

bool followerNext(IncomingMessage& m, ControllerMove* move) {
  if (hasPutBack) {
    m = putBack;
    hasPutBack = false;
    return true;
  }
  if (!look.open) {
    look.open = true;
    look.startedAt = platformMillis();
    look.bytes = 0;
  }
  for (;;) {
    if (++look.bytes % bytesPerClockLook == 0 && platformMillis() - look.startedAt >= uint64_t(followerLookMillis)) {
      lookEnded(true);
      return false;
    }
    int16_t b = receivedByte();
    if (b < 0) {
      lookEnded(false);
      return false;
    }
    if (!incomingReaderFeed(reader, uint8_t(b), m) || isOwnEcho(m)) continue;
    synthMessageHeard(m);
    if (followed(m)) return true;
    ControllerMove knob;
    if (controllerMoveOf(controllers, m, knob, knobMap) && move) {
      *move = knob;
      return true;
    }
  }
}

bool followerInputLeft() { return look.inputLeft; }

bool followerInputWaiting() { return hasPutBack || look.inputLeft || receivedByteWaiting(); }

uint64_t followerEchoHeardAt() { return look.echoHeardAt; }

bool takeArrivedParameters(const IncomingMessage& m, bool* moved) {
  bool any = false;
  int end = m.length - 1;   // the F7
  for (int i = wholeToneValuesOffset; i + 1 < end; i += 2) {
    int p = m.bytes[i];
    if (p > lastToneParameterSlot || toneParamCatalogue[p].kind == noControl) continue;
    tone.slots[p] = m.bytes[i + 1];
    traceActionNumber("synth parameter", p);
    if (moved) moved[p] = true;
    any = true;
  }
  if (any) toneEdited();
  return any;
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
