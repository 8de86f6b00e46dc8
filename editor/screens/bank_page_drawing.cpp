// The bank page's picture, in the Load Tone browser's style: title panel with the
// bank's name, a legend of its keys, 32 cells, four buttons, a status line, and
// the box its questions stand in.
#include "editor/screens/bank_page_parts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/screens/bank_page_edit.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/video/graphics.h"

// Draws the page from bankPage and tells which cell or button lies under a point, using the same
// positions for both. Hit numbers run on from the cells: 0 to 31, then 32 to 35 for the buttons
// and 36 for nothing. drawBankPageScreen paints everything but the cursor frame and leaves the
// mouse hidden for the caller to show; cells, buttons and the status line can then be redrawn
// singly in place.
BankPageState bankPage;

namespace {

// In the browser's four button places.
const char* const bankButtonLabels[browserButtonCount] = {"WRITE", "SEND", "CAPTURE", "OK"};
constexpr int buttonLabelY = 451;
constexpr int buttonLabelSize = 8;
constexpr int cellWidth = 152;
constexpr int cellHeight = 34;
constexpr int cellPitchX = 158;
constexpr int cellPitchY = 40;
constexpr int cellsTop = 80;
constexpr int statusY = 414;        // a status of one line
constexpr int statusTop = 396;      // the strip between the cells (394) and the buttons (430),
constexpr int statusBottom = 428;   // their outlines kept
constexpr int statusFirstLineY = 403;   // a status of two lines
constexpr int statusLinePitch = 14;
constexpr int statusWidth = 630;
constexpr int keyLineWidth = 636;
constexpr int textSize = 5;
constexpr int legendSize = 6;
constexpr EmbossStyle titleStyle = {12, colourLightCyan, colourDarkGrey, colourCyan};  // the browser's title
constexpr int titleCentreY = 28;
constexpr int titleWidth = 536;     // inside the title's panel, 40..600
constexpr int titleSmallestSize = 8;
const char* const noNameText = "(no name)";

int cellLeft(int slot) { return 4 + cellPitchX * (slot % bankCellColumns); }
int cellTop(int slot) { return cellsTop + cellPitchY * (slot / bankCellColumns); }
Box cellBox(int slot) {
  return {int16_t(cellLeft(slot)), int16_t(cellTop(slot)), int16_t(cellLeft(slot) + cellWidth),
          int16_t(cellTop(slot) + cellHeight)};
}

// The file's name up to its first dot, upper-cased, letters spaced when given.
void titleText(const char* path, bool spaced, char* title, int capacity) {
  const char* base = path;
  for (const char* p = path; *p; p++)
    if (*p == '/' || *p == '\\') base = p + 1;
  int n = 0;
  for (const char* p = base; *p && *p != '.' && n + 3 < capacity; p++) {
    if (spaced && n) title[n++] = ' ';
    char c = *p;
    title[n++] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  }
  title[n] = '\0';
}

bool titleFits(const char* title, int size) {
  setTextStyle(fontSmall, size);
  return textWidth(title) <= titleWidth;
}

// The title as wide as its panel holds: spaced as the browser's, else close, else
// smaller, else cut with "..." at the smallest size. Returns the size.
int fitTitle(const char* path, char* title, int capacity) {
  titleText(path, true, title, capacity);
  if (titleFits(title, titleStyle.size)) return titleStyle.size;
  titleText(path, false, title, capacity);
  for (int size = titleStyle.size; size >= titleSmallestSize; size--)
    if (titleFits(title, size)) return size;
  const char* ellipsis = "...";
  int n = int(strlen(title));
  char cut[sizeof bankPage.title];
  do {
    n--;
    snprintf(cut, sizeof cut, "%.*s%s", n, title, ellipsis);
  } while (n > 0 && !titleFits(cut, titleSmallestSize));
  snprintf(title, size_t(capacity), "%s", cut);
  return titleSmallestSize;
}

// Where text breaks into two lines: at the blank nearest its middle, one after a
// ':' or ',' when both lines fit at the cells' size; -1 for no blank.
int statusBreak(const char* text) {
  int length = int(strlen(text)), any = -1, mark = -1;
  auto nearer = [length](int i, int best) { return best < 0 || abs(2 * i - length) < abs(2 * best - length); };
  char first[300];
  setTextStyle(fontSmall, textSize);
  for (int i = 1; i < length && i < int(sizeof first); i++) {
    if (text[i] != ' ') continue;
    if (nearer(i, any)) any = i;
    if (text[i - 1] != ':' && text[i - 1] != ',') continue;
    snprintf(first, sizeof first, "%.*s", i, text);
    if (textWidth(first) <= statusWidth && textWidth(text + i + 1) <= statusWidth && nearer(i, mark)) mark = i;
  }
  return mark >= 0 ? mark : any;
}

}  // namespace

void drawKeyLine(const char* const* pieces, const char* styles, int y, int size) {
  int count = int(strlen(styles));
  int total = 0;
  for (;; size--) {
    setTextStyle(fontSmall, size);
    total = 0;
    for (int i = 0; i < count; i++) total += textWidth(pieces[i]);
    if (total <= keyLineWidth || size == 1) break;
  }
  int x = 320 - total / 2;
  for (int i = 0; i < count; i++) {
    int highlight = colourWhite, face = colourBlack;   // 'p': plain white
    if (styles[i] == 'k') highlight = colourYellow, face = colourBrown;
    if (styles[i] == 'b') highlight = colourLightCyan, face = colourBlue;
    drawEmbossedText(pieces[i], x, y, fontSmall, size, highlight, colourDarkGrey, face, justifyLeft);
    setTextStyle(fontSmall, size);
    x += textWidth(pieces[i]);
  }
}

Box bankCellBox(int slot) { return cellBox(slot); }

int hitBankCell(int x, int y) {
  for (int s = 0; s < bankToneCount; s++)
    if (boxHolds(cellBox(s), x, y)) return s;
  const int button = hitTable(browserButtons, browserButtonCount, x, y, -1);
  return button < 0 ? bankHitNothing : bankHitWrite + button;
}

void drawBankCursorFrame(int slot, int colour) {
  if (slot < 0 || slot >= bankToneCount) return;
  setColour(colour);
  drawRectangle(cellLeft(slot) + 2, cellTop(slot) + 2, cellLeft(slot) + cellWidth - 2, cellTop(slot) + cellHeight - 2);
}

void drawBankCell(int slot, int pressed) {
  int x = cellLeft(slot), y = cellTop(slot);
  drawOutlinedPanel(cellBox(slot), pressed);
  if (pressed) return;   // a pressed cell is blank, as a pressed file slot is
  drawShadowText(x + 18, y + cellHeight / 2, slotName(slot).text, colourDarkGrey, colourWhite, fontSmall, textSize,
                 justifyCentreH, justifyCentreV);
  char name[bankNameLength + 1];
  bankToneName(bankPage.bank, slot, name, sizeof name);
  int face = colourWhite, shadow = colourBlack;
  switch (bankPage.look[slot]) {
    case bankCellCaptured: case bankCellMatches: face = colourLightGreen; shadow = colourGreen; break;
    case bankCellAgain: case bankCellDiffers: face = colourLightRed; shadow = colourRed; break;
    case bankCellSending: face = colourYellow; shadow = colourBrown; break;
    default: break;
  }
  const char* shown = name;
  if (!bankPage.bank.tones[slot].filled) {
    shown = "- empty -";
    face = dimTextFace;
    shadow = dimTextShadow;
  } else if (!name[0]) {   // a tone without a name, in the look of the moment if it has one
    shown = noNameText;
    if (bankPage.look[slot] == bankCellPlain) face = dimTextFace, shadow = dimTextShadow;
  }
  drawShadowText(x + 88, y + cellHeight / 2, shown, face, shadow, fontSmall, textSize, justifyCentreH, justifyCentreV);
  if (bankPage.look[slot] == bankCellAgain)
    drawShadowText(x + cellWidth - 12, y + cellHeight / 2, "2x", colourLightRed, colourRed, fontSmall, textSize,
                   justifyCentreH, justifyCentreV);
}

void drawBankButton(int hit, int pressed) {
  const Box& b = browserButtons[hit - bankHitWrite];
  const char* label = bankButtonLabels[hit - bankHitWrite];
  drawOutlinedPanel(b, pressed);
  int centre = (b.left + b.right) / 2;
  if (hit == bankHitOk || pressed) {
    drawEmbossedText(label, centre, buttonLabelY, fontSmall, buttonLabelSize,
                     hit == bankHitOk ? colourLightCyan : colourLightGreen, colourDarkGrey,
                     hit == bankHitOk ? colourCyan : colourGreen, justifyCentreH);
    return;
  }
  // The key letter in yellow over the green label's first letter, as NEXT PAGE has it.
  setTextStyle(fontSmall, buttonLabelSize);
  int left = centre - textWidth(label) / 2;
  char first[2] = {label[0], '\0'};
  int firstWidth = textWidth(first);
  drawEmbossedText(label + 1, left + firstWidth, buttonLabelY, fontSmall, buttonLabelSize, colourLightGreen,
                   colourDarkGrey, colourGreen, justifyLeft);
  drawEmbossedText(first, left, buttonLabelY, fontSmall, buttonLabelSize, colourYellow, colourDarkGrey, colourBrown,
                   justifyLeft);
}

// A line too wide for the page goes into two, broken at a blank; what two lines
// cannot hold at the cells' size (a long reason of the system's) is drawn smaller.
// With nothing to say, the line shows the keys that change the bank's slots.
void drawBankStatus(const char* text, int colour) {
  setFillColour(colourLightGrey);
  fillBar(2, statusTop, 637, statusBottom);
  if (!text[0]) {
    drawBankEditKeys(statusY);
    return;
  }
  char first[300];
  const char* lines[2] = {text, ""};
  int cut = statusBreak(text);
  setTextStyle(fontSmall, textSize);
  if (textWidth(text) > statusWidth && cut >= 0) {
    snprintf(first, sizeof first, "%.*s", cut, text);
    lines[0] = first;
    lines[1] = text + cut + 1;
  }
  int size = textSize;
  for (; size > 1; size--) {
    setTextStyle(fontSmall, size);
    if (textWidth(lines[0]) <= statusWidth && textWidth(lines[1]) <= statusWidth) break;
  }
  int shadow = colour == colourWhite ? colourBlack : colourDarkGrey;
  if (!lines[1][0]) {
    drawShadowText(320, statusY, text, colour, shadow, fontSmall, size, justifyCentreH, justifyCentreV);
    return;
  }
  for (int i = 0; i < 2; i++)
    drawShadowText(320, statusFirstLineY + statusLinePitch * i, lines[i], colour, shadow, fontSmall, size,
                   justifyCentreH, justifyCentreV);
}

void drawBankPageScreen() {
  mouseHide();
  drawGreyPage(0);
  EmbossStyle title = titleStyle;
  title.size = fitTitle(bankPage.path, bankPage.title, sizeof bankPage.title);
  drawOutlinedPanel(40, 10, 600, 56, panelRaised);
  drawEmbossedCentred(bankPage.title, 320, titleCentreY, title);
  const char* legend[] = {"", "L", " : load   ", "W", " : write   ", "S", " : send bank   ", "C", " : capture   ",
                          "V", " : verify   ", "Esc", " : back"};
  drawKeyLine(legend, "pkpkpkpkpkpkp", 66, legendSize);
  for (int s = 0; s < bankToneCount; s++) drawBankCell(s, panelRaised);
  for (int b = bankHitWrite; b <= bankHitOk; b++) drawBankButton(b, panelRaised);
  drawBankStatus("", colourLightCyan);
}

void drawBankQuestion(const char* line1, const char* line2, const char* line3) {
  drawOutlinedPanel(20, 150, 620, 300, panelRaised);
  drawPanel(26, 156, 614, 294, panelPressed, panelGrey, panelPlain);
  const char* lines[3] = {line1, line2, line3};
  for (int i = 0; i < 3; i++)
    if (lines[i] && lines[i][0])
      drawShadowText(320, 180 + 28 * i, lines[i], i == 0 ? colourWhite : colourYellow,
                     i == 0 ? colourBlack : colourBrown, fontSmall, textSize, justifyCentreH, justifyCentreV);
  const char* answer[] = {"", "Y", " : yes      any other key : no"};
  drawKeyLine(answer, "pkp", 272, legendSize);
}
