// The help sequence: five pages of explanations, then the information page. Each
// page waits in its footer; the user reads on page by page or breaks off straight
// to the information page, which always ends the sequence.
#include "editor/screens/help_pages.h"

#include "editor/screens/help_page_parts.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"

bool helpMore = false;

namespace {

constexpr int buttonLeft = 1;
constexpr int buttonRight = 2;

// The footer panel and where a click counts as inside it.
constexpr int footerLeft = 10, footerTop = 444, footerRight = 629, footerBottom = 471;

void drawFooterPanel(int pressed) { drawPanel(footerLeft, footerTop, footerRight, footerBottom, pressed, 7, 1); }

void drawFooterPrompt(const char* text) {
  drawEmbossedText(text, 320, 456, fontSmall, pageFontSize(6), 10, 8, 2, justifyCentreH);
}

// One step of a footer's wait. An extended key's scan code is taken as well, so
// that it never counts as a key of its own. A button only counts once every
// button has been seen up since the prompt appeared: a button still held from the
// click that opened this page must not answer it too.
void pollFooter(int& key, int& x, int& y, int& buttons, bool& armed) {
  pollInput(key, x, y, buttons);
  if (key == 0) key = translateKey(0);
  if (buttons == 0) armed = true;
  if (!armed) buttons = 0;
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
  setBackgroundColour(0);
  clearScreen();
  setFillColour(7);
  fillBar(0, 0, screenWidth - 1, screenHeight - 1);
  setColour(15);
  drawRectangle(0, 0, screenWidth - 1, screenHeight - 1);
  drawPanel(40, 10, 600, 65, 0, 7, 1);
  drawEmbossedText(title, 321, 34, fontSmall, pageFontSize(9), 11, 8, 3, justifyCentreH);
}

void pageFooter() {
  int key, x, y, buttons;
  bool armed = false;
  if (helpMore) {
    drawFooterPanel(0);
    drawFooterPrompt("More: ENTER or left mouse button. Cancel: ESC or right mouse.");
    mouseShow();
    do {
      pollFooter(key, x, y, buttons, armed);
    } while (key != keyEsc && key != keyEnter && !(buttons != 0 && y > footerTop));
    mouseHide();
    if (key == keyEsc || buttons == buttonRight) helpMore = false;
    drawFooterPanel(1);
    waitMillis(100);
    return;
  }
  drawOkFooter(0);
  mouseShow();
  do {
    pollFooter(key, x, y, buttons, armed);
  } while (key != keyEnter && !(buttons == buttonLeft && insideFooter(x, y)));
  mouseHide();
}

void drawPageText(const PageText& t) {
  switch (t.style) {
    case styleHeading:
      drawEmbossedText(t.text, 50, t.y, fontSmall, pageFontSize(t.size), t.colour, 8, t.face, justifyLeft);
      break;
    case styleCentred:
      drawEmbossedText(t.text, 320, t.y, fontSmall, pageFontSize(t.size), t.colour, 8, t.face, justifyCentreH);
      break;
    case styleLine:
      setTextStyle(fontBitmap8x8, 1);
      setTextJustify(justifyLeft, justifyCentreV);
      setColour(t.colour);
      drawText(50, t.y, t.text);
      break;
    case styleOverlay:
      drawShadowText(50, t.y, t.text, t.colour, 0, fontBitmap8x8, 1, justifyLeft, justifyCentreV);
      break;
    case styleKnob:
      drawSliderKnob(knobFull, trackEditScreen, 392, t.y, -1, t.colour);
      break;
  }
}

void drawHelpPage(int page) {
  const HelpPage& p = helpPages[page - 1];
  drawPageFrame(p.title);
  for (int i = 0; i < p.textCount; ++i) drawPageText(p.texts[i]);
}

void drawInformationPage() {
  drawPageFrame("I N F O R M A T I O N S");
  drawLogo(135, 90, 1);
}

void showHelp(bool full) {
  helpMore = full;
  for (int page = 1; page <= helpPageCount && helpMore; ++page) {
    drawHelpPage(page);
    pageFooter();
  }
  helpMore = false;
  drawInformationPage();
  pageFooter();
  drawOkFooter(1);
  waitMillis(100);
}
