// The connection check's panel: the request, the wait with its countdown, the
// report and the offer to take the synthesizer's channel over.
#include "editor/frame/connection_check.h"

#include "editor/frame/connection_findings.h"
#include "editor/tone/editor_settings.h"
#include "editor/frame/link_state_text.h"
#include "editor/midi/mpu_port.h"
#include "editor/midi/paced_messages.h"
#include "editor/screens/channel_mismatch.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/machine/machine.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// The panel covers the lower menu, as the data-loss warning does.
constexpr int panelLeft = 40, panelTop = 180, panelRight = 600, panelBottom = 440;
constexpr int centreX = 320;
constexpr int headingY = 205;
constexpr int portsY = 235;
constexpr int firstLineY = 270;
constexpr int lineStep = 22;
constexpr int promptY = 420;
constexpr int countdownStepMillis = 1000;

const EmbossStyle headingStyle = {10, colourLightCyan, colourDarkGrey, colourCyan};
const EmbossStyle lineStyle = {6, colourWhite, colourDarkGrey, colourBlack};
const EmbossStyle portsStyle = {6, colourWhite, colourDarkGrey, colourBlue};
const EmbossStyle promptStyle = {6, colourYellow, colourDarkGrey, colourBrown};

// Leaves the mouse hidden: the caller draws the rest and then calls mouseShow. Drawing the panel
// anew also covers the earlier text, so connectionCheck uses it for both the request and the
// report.
void drawBody(const char* ports) {
  mouseHide();
  drawOutlinedPanel(panelLeft, panelTop, panelRight, panelBottom, panelRaised);
  drawEmbossedCentred("CONNECTION CHECK", centreX, headingY, headingStyle);
  drawEmbossedCentred(ports, centreX, portsY, portsStyle);
}

void drawCountdown(int seconds) {
  char text[64];
  snprintf(text, sizeof text, "Listening for %2d s - Esc stops", seconds);
  setFillColour(panelGrey);
  // Clears the old countdown first, or the new digits would be drawn over it; the 4 pixels left at
  // each side spare the panel's outline.
  fillBar(panelLeft + 4, promptY - 12, panelRight - 4, promptY + 12);
  drawEmbossedCentred(text, centreX, promptY, promptStyle);
}

// Listens until a whole tone arrived, the time is up or Esc is pressed.
void listen(ConnectionFindings& findings) {
  IncomingReader reader;
  incomingReaderReset(reader);
  uint64_t start = monotonicMillis();
  int shown = -1;
  for (;;) {
    uint64_t elapsed = monotonicMillis() - start;
    if (elapsed >= uint64_t(connectionCheckMillis)) break;
    // Rounded up, so the display runs from 15 to 1 and never shows 0: at 0 ms 15999 / 1000 is 15,
    // at 14001 ms 1998 / 1000 is 1. The test above keeps the unsigned subtraction from wrapping.
    int left = int((connectionCheckMillis - elapsed + countdownStepMillis - 1) / countdownStepMillis);
    if (left != shown) {
      drawCountdown(left);
      shown = left;
    }
    bool complete = false;
    for (int16_t b = receivedByte(); b >= 0 && !complete; b = receivedByte())
      complete = findingsFeed(findings, reader, uint8_t(b));
    // A whole tone ends the wait early and skips findingsWaitEnded, which is for a message cut
    // short by the time limit or Esc.
    if (complete) return;
    if (wholeKeyIfWaiting(noKey) == keyEsc) break;   // idles when no key waits
  }
  findingsWaitEnded(findings, reader);
}

void traceFindings(const ConnectionFindings& f) {
  char text[96];
  snprintf(text, sizeof text, "check tone %d channel %d program %d garbled %d loop %d anything %d", f.wholeTone,
           f.toneChannel, f.programChange, f.garbled, f.loopBack, f.anything);
  traceAction(text);
}

}  // namespace

void connectionCheck() {
  char ports[linkStateTextLength + 16];
  char hostPorts[linkStateTextLength];
  hostPortsText(machineResolvedDescription().c_str(), hostPorts);
  snprintf(ports, sizeof ports, "Host ports: %s", mpu.noMidi ? "none, NO MIDI" : hostPorts);
  drawBody(ports);
  traceAction("connection check");

  ConnectionFindings findings;
  // Reset before the branch, as the code after it reads the findings also when there is no MIDI
  // and nothing was listened to.
  findingsReset(findings);
  char lines[connectionReportLines][connectionLineLength];
  int count = 0;
  if (mpu.noMidi) {
    snprintf(lines[count++], connectionLineLength, "NO MIDI: the editor runs without MIDI");
  } else {
    drawEmbossedCentred("Please press any tone button on the JX-8P", centreX, firstLineY, lineStyle);
    mouseShow();
    // Bytes from before the check must not count as findings. This has to come before the send, or
    // it could drop the returning test message.
    discardReceivedBytes();
    sendPacedMessage(loopTestMessage, loopTestLength, 0);
    listen(findings);
    traceFindings(findings);
    count = connectionReport(findings, editorSettings.midiChannel, lines);
  }

  drawBody(ports);
  // Six lines from 270 in steps of 22 end at 380, which keeps them above the prompt at 420.
  for (int i = 0; i < count; i++) drawEmbossedCentred(lines[i], centreX, firstLineY + i * lineStep, lineStyle);
  bool offer = channelDiffers(findings, editorSettings.midiChannel);
  char prompt[64];
  if (offer)
    snprintf(prompt, sizeof prompt, "U: use channel %d - any other key: back", findings.toneChannel);
  else
    snprintf(prompt, sizeof prompt, "Press any key to go back");
  drawEmbossedCentred(prompt, centreX, promptY, promptStyle);
  mouseShow();
  // A key left over from the wait would otherwise answer the prompt before the user has read it.
  discardWaitingKeys();
  int answer = toupper(readWholeKey());
  // Done for any whole tone, also when the channels agree or the offer is declined.
  if (findings.wholeTone) synthToneFoundOn(findings.toneChannel);   // the menu's mismatch line knows it too
  if (offer && answer == 'U') takeSynthChannel();
  // Drops what arrived while the report was on the screen, so that it is not left for the next
  // reader.
  discardReceivedBytes();
}
