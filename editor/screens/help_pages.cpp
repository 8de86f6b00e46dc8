// The help sequence: five pages of explanations, then the information page. Each
// page waits in its footer; the user reads on page by page or breaks off straight
// to the information page, which always ends the sequence.
#include "editor/screens/help_pages.h"

#include "editor/tone/editor_settings.h"
#include "editor/tone/editor_places.h"
#include "editor/screens/help_page_parts.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"

#include <string>

namespace {

constexpr int buttonLeft = 1;
constexpr int buttonRight = 2;

// The footer panel and where a click counts as inside it.
constexpr int footerLeft = 10, footerTop = 444, footerRight = 629, footerBottom = 471;

void drawFooterPanel(int pressed) { drawOutlinedPanel(footerLeft, footerTop, footerRight, footerBottom, pressed); }

void drawFooterPrompt(const char* text) {
  drawEmbossedText(text, 320, 456, fontSmall, pageFontSize(6), colourLightGreen, colourDarkGrey, colourGreen,
                   justifyCentreH);
}

// One step of a footer's wait. An extended key's scan code is taken as well, so
// that it never counts as a key of its own. A button only counts once every
// button has been seen up since the prompt appeared: a button still held from the
// click that opened this page must not answer it too.
InputEvent pollFooter(bool& armed) {
  InputEvent e = pollEvent();
  if (e.key == 0) e.key = translateKey(0);
  if (e.buttons == 0) armed = true;
  if (!armed) e.buttons = 0;
  return e;
}

}  // namespace

bool insideFooter(int x, int y) {
  return x > footerLeft && x < footerRight && y > footerTop && y < footerBottom;
}

void drawOkFooter(int pressed) {
  drawFooterPanel(pressed);
  drawFooterPrompt("OK");
}

void drawPageFrame(const char* title) {
  drawGreyPage(0);
  drawOutlinedPanel(40, 10, 600, 65, panelRaised);
  drawEmbossedText(title, 321, 34, fontSmall, pageFontSize(9), colourLightCyan, colourDarkGrey, colourCyan,
                   justifyCentreH);
}

bool pageFooter(bool more) {
  InputEvent e;
  bool armed = false;
  if (more) {
    drawFooterPanel(panelRaised);
    drawFooterPrompt("More: ENTER or left mouse button. Cancel: ESC or right mouse.");
    mouseShow();
    do {
      e = pollFooter(armed);
    } while (e.key != keyEsc && e.key != keyEnter && !(e.buttons != 0 && e.y > footerTop));
    mouseHide();
    if (e.key == keyEsc || e.buttons == buttonRight) more = false;
    drawFooterPanel(panelPressed);
    waitMillis(100);
    return more;
  }
  drawOkFooter(panelRaised);
  mouseShow();
  do {
    e = pollFooter(armed);
  } while (e.key != keyEnter && !(e.buttons == buttonLeft && insideFooter(e.x, e.y)));
  mouseHide();
  return false;
}

void drawPageText(const PageText& t) {
  switch (t.style) {
    case styleHeading:
      drawEmbossedText(t.text, 50, t.y, fontSmall, pageFontSize(t.size), t.colour, colourDarkGrey, t.face, justifyLeft);
      break;
    case styleCentred:
      drawEmbossedText(t.text, 320, t.y, fontSmall, pageFontSize(t.size), t.colour, colourDarkGrey, t.face,
                       justifyCentreH);
      break;
    case styleLine:
      setTextStyle(fontBitmap8x8, 1);
      setTextJustify(justifyLeft, justifyCentreV);
      setColour(t.colour);
      drawText(50, t.y, t.text);
      break;
    case styleOverlay:
      drawShadowText(50, t.y, t.text, t.colour, colourBlack, fontBitmap8x8, 1, justifyLeft, justifyCentreV);
      break;
    case styleKnob:
      drawSliderKnob(knobFull, nullptr, 392, t.y, t.colour);
      break;
  }
}

void drawHelpPage(int page) {
  const HelpPage& p = helpPages[page - 1];
  drawPageFrame(p.title);
  for (int i = 0; i < p.textCount; ++i) drawPageText(p.texts[i]);
}

// A path as one line of the page: one too long keeps its end.
std::string pathLine(const std::string& path) {
  constexpr size_t widest = 72;   // 8x8 characters from x 50 to the frame
  return path.size() <= widest ? path : "..." + path.substr(path.size() - (widest - 3));
}

// Where TIMBRIX.INI and the tone folder are, when the editor keeps them in the
// user's folders; nothing otherwise.
void drawUserFolderLines() {
  if (!editorPlaces.inUserFolders) return;
  std::string settings = pathLine(editorPlaces.settingsFile);
  std::string tones = pathLine(toneFolderShown(editorSettings.sysexDir));
  const PageText lines[] = {
      {250, styleLine, 1, 1, 0, "Settings (TIMBRIX.INI) are kept in"},
      {265, styleLine, 1, 0, 0, settings.c_str()},
      {295, styleLine, 1, 1, 0, "Tone files are kept in"},
      {310, styleLine, 1, 0, 0, tones.c_str()},
  };
  for (const PageText& line : lines) drawPageText(line);
}

void drawInformationPage() {
  drawPageFrame("I N F O R M A T I O N S");
  drawLogo(135, 90, logoAtRest);
  drawUserFolderLines();
}

void showHelp(bool full) {
  bool more = full;   // true while the user reads on
  for (int page = 1; page <= helpPageCount && more; ++page) {
    drawHelpPage(page);
    more = pageFooter(more);
  }
  drawInformationPage();
  pageFooter(false);
  drawOkFooter(panelPressed);
  waitMillis(100);
}
