#include "editor/screens/data_loss_warning.h"

#include "editor/ui/action_trace.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"

namespace {

// The warning is embossed twice, a pixel apart, in two colourings.
constexpr EmbossStyle headingFirst = {10, colourWhite, colourDarkGrey, colourRed};
constexpr EmbossStyle lineFirst = {9, colourWhite, colourDarkGrey, colourRed};
constexpr EmbossStyle headingSecond = {10, colourLightRed, colourDarkGrey, colourRed};
constexpr EmbossStyle lineSecond = {9, colourLightRed, colourDarkGrey, colourRed};

}  // namespace

int showDataLossWarning(const char* prompt) {
  discardWaitingKeys();
  drawOutlinedPanel(40, 180, 600, 440, panelRaised);
  drawEmbossedCentred("W A R N I N G:", 319, 219, headingFirst);
  drawEmbossedCentred("ALL DATA WILL BE LOST!!!", 319, 269, lineFirst);
  drawEmbossedCentred("W A R N I N G:", 320, 220, headingSecond);
  drawEmbossedCentred("ALL DATA WILL BE LOST!!!", 320, 270, lineSecond);
  drawEmbossedCentred(prompt, 320, 350, lineSecond);
  traceAction(prompt);
  // An extended key answers "cancel" as a whole; its scan code must not stay
  // behind to be taken as the menu's next command (Up arrives as 0, 'H').
  return readWholeKey();
}
