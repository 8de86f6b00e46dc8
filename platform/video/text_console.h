// The text screen inside the editor's window: an 80 x 25 character console that
// stands in for the PC's text mode while graphics are suspended (a child program
// runs, or the editor writes lines between two graphics sessions).
//
// The console keeps its characters in memory at all times. While it is showing
// (a presenter is open and graphics are suspended) every change is also drawn
// into the framebuffer: cells of 8 x 16 pixels (each row of the 8x8 font drawn
// twice), light grey on black, the 640 x 400 text area centred with 40 black
// rows above and below, and an underline cursor. So the window shows the console
// as it shows graphics, and writeSnapshot (or a script's snap step) takes a
// picture of it. reenterGraphics clears the framebuffer again.
//
// For scripted runs, JXP_CONSOLE_TEXT=<file> keeps the console's text in that
// file, rewritten after every change (rows without their trailing blanks).
#pragma once
#include <cstddef>

constexpr int consoleColumns = 80;
constexpr int consoleRows = 25;

// A presenter is open and graphics are suspended.
bool textConsoleShowing();

// Blank screen, cursor home.
void textConsoleClear();
// Output as a terminal would take it: printable characters (32..126) at the
// cursor, wrapping after column 80 and scrolling after row 25; carriage return,
// line feed, and tab to the next multiple of 8. Every other byte is passed over,
// and so are whole escape sequences (ESC [ ... final byte; ESC, any
// intermediate bytes and a final byte).
void textConsoleWrite(const char* bytes, size_t count);
void textConsoleWriteText(const char* text);   // a C string, as textConsoleWrite

// What the console holds: row 0..24 as 80 characters (blanks included).
const char* textConsoleRow(int row);
int textConsoleCursorRow();
int textConsoleCursorColumn();
