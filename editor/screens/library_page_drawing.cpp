// The library page's picture, in the Load Tone browser's style: title panel, a
// legend of its keys, the search field with the count of what it found, the rows
// in a sunken list, a status line and the four buttons.
#include <cstdio>
#include <cstring>

#include "editor/screens/bank_page_parts.h"
#include "editor/screens/library_page_parts.h"
#include "editor/screens/load_bank_listing.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/tone/tone_likeness.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/video/graphics.h"

namespace {

// In the order of the libraryHit numbers from libraryHitLikeness on, and of browserButtons:
// drawLibraryButton uses one index for both tables.
const char* const buttonLabels[browserButtonCount] = {"LIKENESS", "NEXT PAGE", "PREV PAGE", "OK"};
constexpr int buttonLabelY = 451;
constexpr int buttonLabelSize = 8;
constexpr EmbossStyle titleStyle = {12, colourLightCyan, colourDarkGrey, colourCyan};   // the browser's title
constexpr int legendY = 66;
constexpr int legendSize = 6;
constexpr int textSize = 5;
constexpr Box searchField = {6, 76, 214, 93};
constexpr int findingY = 85;
constexpr Box listBox = {4, 96, 635, 405};
constexpr int rowsTop = 99;
// Sixteen rows have to fit the list box: the last one starts at 99 + 15 * 19 = 384 and ends at
// 401, above the box's bottom at 405. A change to libraryRows or to the pitch needs this sum done
// again.
constexpr int rowPitch = 19;
constexpr int rowHeight = 17;
constexpr int nameX = 12;
constexpr int placeX = 128;
constexpr int sameX = 372;
constexpr int distanceRight = 627;
constexpr int statusY = 414;
constexpr int statusWidth = 630;

int rowTop(int row) { return rowsTop + rowPitch * row; }
// The cursor's frame and the hit test both use this box, so what is framed is exactly what a click
// takes.
Box rowBox(int row) {
  return {int16_t(listBox.left + 3), int16_t(rowTop(row)), int16_t(listBox.right - 3),
          int16_t(rowTop(row) + rowHeight)};
}

// The text cut at its end until it is no wider than width, in the rows' size.
void fitText(char* text, int width) {
  // textWidth measures in the style set last, so the style has to be the one rowText draws with.
  setTextStyle(fontSmall, textSize);
  for (size_t n = strlen(text); n > 0 && textWidth(text) > width; n--) text[n - 1] = '\0';
}

void rowText(int x, int row, const char* text, int face, int shadow, int justify) {
  drawShadowText(x, rowTop(row) + rowHeight / 2, text, face, shadow, fontSmall, textSize, justify, justifyCentreV);
}

// The place's colours are the browser's for the file: cyan for a bank, white for
// this editor's files, grey for other ones.
void placeColours(const LibraryFile& f, int& face, int& shadow) {
  // Being a bank is asked first, so a bank has its own colours whatever its current flag says.
  face = f.isBank ? bankNameFace : f.current ? colourWhite : colourDarkGrey;
  shadow = f.isBank ? bankNameShadow : f.current ? colourBlack : colourLightGrey;
}

void drawRow(int row) {
  const LibraryPageState& p = libraryPage;
  // Three numberings meet here: row on the page, n in found, and t in the library. With top 16,
  // row 2 shows found[18], and the tone number read there is what tones and distances are indexed
  // by.
  const int n = p.top + row;
  if (n >= int(p.found.size())) return;
  const int t = p.found[size_t(n)];
  const LibraryTone& tone = p.library.tones[size_t(t)];
  char text[80];
  if (tone.name[0])
    rowText(nameX, row, tone.name, colourWhite, colourBlack, justifyLeft);
  else
    rowText(nameX, row, "(no name)", colourDarkGrey, colourLightGrey, justifyLeft);
  int face, shadow;
  placeColours(p.library.files[size_t(tone.file)], face, shadow);
  libraryPlaceText(t, text, sizeof text);
  // The place may take 372 - 128 - 8 = 236 pixels, which keeps a gap before the column of same
  // tones.
  fitText(text, sameX - placeX - 8);
  rowText(placeX, row, text, face, shadow, justifyLeft);
  const int same = sameToneCount(p.library, t);
  if (same) {
    char place[64];
    libraryPlaceText(firstSameTone(p.library, t), place, sizeof place);
    // The count leaves out the place already named: three other places read as the first one and
    // "+2".
    if (same > 1)
      snprintf(text, sizeof text, "= %s  +%d", place, same - 1);
    else
      snprintf(text, sizeof text, "= %s", place);
    // In likeness order 40 pixels at the right are kept for the distance, so the text gets 215
    // pixels instead of 255.
    fitText(text, (p.order == libraryByLikeness ? distanceRight - 40 : distanceRight) - sameX);
    rowText(sameX, row, text, colourYellow, colourBrown, justifyLeft);
  }
  // distances is filled by orderLibraryByLikeness before it sets this order, so it must not be
  // read while the order is by name.
  if (p.order == libraryByLikeness) {
    // Half a unit is added before the division, so the number is rounded to the nearest unit and
    // not cut down.
    snprintf(text, sizeof text, "%d", (p.distances[size_t(t)] + likenessUnit / 2) / likenessUnit);
    rowText(distanceRight, row, text, colourLightCyan, colourDarkGrey, justifyRight);
  }
}

}  // namespace

// Rows give 0 to 15, buttons 16 to 19, and anything else, the gaps between rows included,
// libraryHitNothing. A row is returned even when no tone stands in it, so the caller has to
// compare it with found.
int hitLibrary(int x, int y) {
  for (int r = 0; r < libraryRows; r++)
    if (boxHolds(rowBox(r), x, y)) return r;
  const int button = hitTable(browserButtons, browserButtonCount, x, y, -1);
  return button < 0 ? libraryHitNothing : libraryHitLikeness + button;
}

// Drawn with libraryFrameErase, the same rectangle takes the frame away again; runLibraryPage does
// so after each event, before the cursor can move.
void drawLibraryCursorFrame(int row, int colour) {
  if (row < 0 || row >= libraryRows) return;
  const Box b = rowBox(row);
  setColour(colour);
  drawRectangle(b.left, b.top, b.right, b.bottom);
}

void drawLibraryTitle() {
  drawOutlinedPanel(40, 10, 600, 56, panelRaised);
  drawEmbossedCentred("L I B R A R Y", 320, 28, titleStyle);
}

void drawLibraryFinding() {
  const LibraryPageState& p = libraryPage;
  // The count line changes its length with the search and the order, so its strip is wiped first;
  // the field's own panel covers the old search text.
  setFillColour(colourLightGrey);
  fillBar(searchField.right + 2, searchField.top, listBox.right, searchField.bottom);
  drawPanel(searchField.left, searchField.top, searchField.right, searchField.bottom, panelPressed, panelGrey,
            panelPlain);
  char text[160];
  if (p.search[0]) {
    snprintf(text, sizeof text, "%s_", p.search);
    drawShadowText(searchField.left + 8, findingY, text, colourYellow, colourBrown, fontSmall, textSize, justifyLeft,
                   justifyCentreV);
  } else {
    drawShadowText(searchField.left + 8, findingY, "type a name to search", colourDarkGrey, colourLightGrey, fontSmall,
                   textSize, justifyLeft, justifyCentreV);
  }
  const int tones = int(p.library.tones.size()), files = int(p.library.files.size());
  char order[64];
  // A tone without a name leaves likenessOf empty, and the line then says "like the tone in
  // memory".
  if (p.order == libraryByName)
    snprintf(order, sizeof order, "by name");
  else
    snprintf(order, sizeof order, "like %s", p.likenessOf[0] ? p.likenessOf : "the tone in memory");
  if (p.search[0])
    snprintf(text, sizeof text, "%d of %d tones in %d files, %s", int(p.found.size()), tones, files, order);
  else
    snprintf(text, sizeof text, "%d tones in %d files, %s", tones, files, order);
  drawShadowText(listBox.right - 4, findingY, text, colourWhite, colourBlack, fontSmall, textSize, justifyRight,
                 justifyCentreV);
}

// The panel is drawn first and wipes the old rows, since drawRow draws nothing for a row past the
// end of found.
void drawLibraryRows() {
  drawPanel(listBox.left, listBox.top, listBox.right, listBox.bottom, panelPressed, panelGrey, panelPlain);
  for (int r = 0; r < libraryRows; r++) drawRow(r);
}

// hit has to be one of the four button numbers, as the index is not checked: libraryHitNextPage,
// 17, gives index 1.
void drawLibraryButton(int hit, int pressed) {
  const int index = hit - libraryHitLikeness;
  const Box& b = browserButtons[index];
  drawOutlinedPanel(b, pressed);
  const char* label = buttonLabels[index];
  // The label names the order a press would bring, so the button has to be drawn again once the
  // order has changed, as switchOrder does.
  if (hit == libraryHitLikeness && libraryPage.order == libraryByLikeness) label = "BY NAME";
  const bool ok = hit == libraryHitOk;
  drawEmbossedText(label, (b.left + b.right) / 2, buttonLabelY, fontSmall, buttonLabelSize,
                   ok ? colourLightCyan : colourLightGreen, colourDarkGrey, ok ? colourCyan : colourGreen,
                   justifyCentreH);
}

// A line too long for the page is drawn smaller.
void drawLibraryStatus(const char* text, int colour) {
  // The strip is wiped before the text is looked at, so an empty text clears the line.
  setFillColour(colourLightGrey);
  fillBar(2, statusY - 8, 637, statusY + 8);
  if (!text[0]) return;
  int size = textSize;
  // Sizes 5 down to 2 are measured and the first that fits 630 pixels is kept; if none does, the
  // line is drawn at size 1 unmeasured.
  for (; size > 1; size--) {
    setTextStyle(fontSmall, size);
    if (textWidth(text) <= statusWidth) break;
  }
  drawShadowText(320, statusY, text, colour, colour == colourWhite ? colourBlack : colourDarkGrey, fontSmall, size,
                 justifyCentreH, justifyCentreV);
}

// Leaves the mouse hidden; runLibraryPage shows it once the status line is drawn too.
void drawLibraryScreen() {
  mouseHide();
  drawGreyPage(0);
  drawLibraryTitle();
  const char* legend[] = {"", "A-Z", " : search   ", "Tab", " : likeness   ", "Enter", " : load   ", "Esc", " : back"};
  // The pattern has one letter for each piece of the legend, nine of both, so a piece added needs
  // its letter here.
  drawKeyLine(legend, "pkpkpkpkp", legendY, legendSize);
  drawLibraryFinding();
  drawLibraryRows();
  for (int b = libraryHitLikeness; b <= libraryHitOk; b++) drawLibraryButton(b, panelRaised);
}
