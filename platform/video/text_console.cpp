// The 80 x 25 text console: a character grid, a tiny terminal interpreter for
// what programs write, and the drawing of the grid into the framebuffer.
#include "platform/video/text_console.h"
#include "platform/video/private/bitmap_font.h"
#include "platform/video/private/graphics_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
constexpr int topMargin = (screenHeight - consoleRows * cellHeight) / 2;   // 40
constexpr int textColour = 7;
constexpr int backColour = 0;

enum EscapeState { plainText, afterEscape, inSequence };

struct TextConsole {
  char cells[consoleRows][consoleColumns + 1];
  int row = 0;
  int column = 0;
  EscapeState escape = plainText;
};

TextConsole console;
bool consoleReady = false;

void blankRow(int row) {
  memset(console.cells[row], ' ', consoleColumns);
  console.cells[row][consoleColumns] = '\0';
}

void prepare() {
  if (consoleReady) return;
  for (int r = 0; r < consoleRows; r++) blankRow(r);
  consoleReady = true;
}

void lineFeed() {
  if (console.row < consoleRows - 1) {
    console.row++;
    return;
  }
  memmove(console.cells[0], console.cells[1], sizeof console.cells[0] * (consoleRows - 1));
  blankRow(consoleRows - 1);
}

void putCharacter(char c) {
  if (console.column >= consoleColumns) {   // the wrap waits for the next character
    console.column = 0;
    lineFeed();
  }
  console.cells[console.row][console.column++] = c;
}

void takeByte(unsigned char b) {
  switch (console.escape) {
    case afterEscape:
      // ESC [ opens a control sequence; intermediate bytes (ESC ( B) wait for the final one.
      if (b == '[') console.escape = inSequence;
      else if (b < 0x20 || b > 0x2F) console.escape = plainText;
      return;
    case inSequence:
      if (b >= 0x40 && b <= 0x7E) console.escape = plainText;
      return;
    case plainText:
      break;
  }
  if (b >= 32 && b <= 126) {
    putCharacter(char(b));
  } else if (b == '\r') {
    console.column = 0;
  } else if (b == '\n') {
    lineFeed();
  } else if (b == '\t') {
    int next = (console.column / 8 + 1) * 8;
    console.column = next < consoleColumns ? next : consoleColumns - 1;
  } else if (b == 27) {
    console.escape = afterEscape;
  }
}

void drawCell(int row, int column) {
  const uint8_t* glyph = screenBitmapFont().glyph(static_cast<unsigned char>(console.cells[row][column]));
  int x0 = column * cellWidth, y0 = topMargin + row * cellHeight;
  for (int y = 0; y < cellHeight; y++) {
    uint8_t bits = glyph ? glyph[y / 2] : 0;
    uint8_t* line = &graphics.pixels[(y0 + y) * screenWidth + x0];
    for (int x = 0; x < cellWidth; x++) line[x] = (bits & (0x80 >> x)) ? textColour : backColour;
  }
}

void drawCursor() {
  int column = console.column < consoleColumns ? console.column : consoleColumns - 1;
  int x0 = column * cellWidth, y0 = topMargin + console.row * cellHeight;
  for (int y = cellHeight - 3; y < cellHeight - 1; y++)
    memset(&graphics.pixels[(y0 + y) * screenWidth + x0], textColour, cellWidth);
}

// The whole picture: a full redraw is a few hundred thousand byte stores, cheap
// next to the frame interval, and keeps the margins right after any drawing.
void render() {
  if (!textConsoleShowing()) return;
  memset(graphics.pixels, backColour, sizeof graphics.pixels);
  for (int r = 0; r < consoleRows; r++)
    for (int c = 0; c < consoleColumns; c++) drawCell(r, c);
  drawCursor();
}

// JXP_CONSOLE_TEXT=<file>: after every change the file holds the console's rows,
// blanks at their ends and empty rows at the end left out, so that scripted runs
// can read what the console showed.
void mirrorToFile() {
  const char* path = getenv("JXP_CONSOLE_TEXT");
  if (!path || !*path) return;
  FILE* f = fopen(path, "w");
  if (!f) return;
  int used = consoleRows;
  while (used > 0 && strspn(console.cells[used - 1], " ") == size_t(consoleColumns)) used--;
  for (int r = 0; r < used; r++) {
    int length = consoleColumns;
    while (length > 0 && console.cells[r][length - 1] == ' ') length--;
    fprintf(f, "%.*s\n", length, console.cells[r]);
  }
  fclose(f);
}

}  // namespace

bool textConsoleShowing() { return graphics.shown && !graphics.active; }

void textConsoleClear() {
  consoleReady = false;
  prepare();
  console.row = 0;
  console.column = 0;
  console.escape = plainText;
  render();
  mirrorToFile();
}

void textConsoleWrite(const char* bytes, size_t count) {
  prepare();
  for (size_t i = 0; i < count; i++) takeByte(static_cast<unsigned char>(bytes[i]));
  render();
  mirrorToFile();
}

void textConsoleWriteText(const char* text) { textConsoleWrite(text, strlen(text)); }

const char* textConsoleRow(int row) {
  prepare();
  if (row < 0 || row >= consoleRows) return "";
  return console.cells[row];
}

int textConsoleCursorRow() { return console.row; }
int textConsoleCursorColumn() { return console.column; }
