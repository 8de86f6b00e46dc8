// Pieces shared by the help sequence, its page texts and the keyboard shortcut card.
#pragma once
#include <cstdint>

// The size at which a text of these pages is set in the small font. This graphics
// library's small font runs about a quarter wider than the one the pages were laid
// out for; one size down keeps each heading clear of the words beside it and every
// text on the page.
constexpr int pageFontSizeStep = 0;
constexpr int pageFontSize(int size) { return size - pageFontSizeStep; }

// Clears the screen, paints the grey page with its white frame and the title panel
// with the embossed title.
void drawPageFrame(const char* title);
// The bottom prompt of a help page. With more true (the user reads on) it asks to
// read on (Enter, left button) or break off (Esc, right button) and returns
// whether he reads on; with more false it shows OK, waits for Enter or a left click
// inside the panel and returns false.
bool pageFooter(bool more);
// The footer panel, raised or pressed, with "OK" on it.
void drawOkFooter(int pressed);

// How a text of a help page is drawn.
enum PageTextStyle : uint8_t {
  styleHeading,        // embossed, small font, left at x 50
  styleCentred,        // embossed, small font, centred on x 320
  styleLine,           // 8x8 font in one colour, left at x 50
  styleOverlay,        // 8x8 font with a black shadow, left at x 50
  styleKnob,           // a slider knob icon at (392, y), colour its line colour
};

// One text of a page, vertically centred on y. Embossed styles use size,
// highlight and face (shadow 8); the 8x8 styles use colour.
struct PageText {
  int16_t y;
  PageTextStyle style;
  uint8_t size;
  uint8_t colour;     // 8x8 styles: the colour; embossed styles: the highlight
  uint8_t face;
  const char* text;
};

// The five help pages, 1..5.
constexpr int helpPageCount = 5;
struct HelpPage {
  const char* title;
  const PageText* texts;
  int textCount;
};
extern const HelpPage helpPages[helpPageCount];

void drawPageText(const PageText& text);
// The frame, every text and, on page 1, the two knob icons; no footer.
void drawHelpPage(int page);
// The information page without its footer.
void drawInformationPage();
// Strictly inside the footer panel: x 11..628, y 445..470.
bool insideFooter(int x, int y);
// The shortcut card with its raised OK footer, as showShortcutCard draws it.
void drawShortcutCard();
