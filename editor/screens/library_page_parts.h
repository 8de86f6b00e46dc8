// The library page of the Load Tone browser: every tone of the tone folder as
// rows of name, place and the other places of the same tone; typed letters search
// by name, Tab orders by likeness to the tone in memory, Enter or a click loads.
#pragma once
#include <vector>

#include "editor/tone/tone_library.h"
#include "editor/ui/events.h"

constexpr int libraryRows = 16;                          // rows a page
constexpr int librarySearchLength = jx8p::toneNameLength;
constexpr int libraryHitLikeness = libraryRows;          // the buttons, in the browser's places
constexpr int libraryHitNextPage = libraryRows + 1;
constexpr int libraryHitPrevPage = libraryRows + 2;
constexpr int libraryHitOk = libraryRows + 3;
constexpr int libraryHitNothing = libraryRows + 4;
constexpr int libraryFrameErase = 7;

enum LibraryOrder { libraryByName, libraryByLikeness };

struct LibraryPageState {
  ToneLibrary library;
  std::vector<int> byName;        // every tone by name
  std::vector<int> byLikeness;    // every tone by likeness, once Tab asked for it
  std::vector<int> distances;     // by tone, from the tone likeness ordered by
  std::vector<int> found;         // the tones shown: the order's tones the search holds
  LibraryOrder order;
  char likenessOf[jx8p::toneNameLength + 1];   // the name of the tone likeness ordered by
  char search[librarySearchLength + 1];
  int top;                        // found[top] is the first row
  int cursor;                     // the framed row, 0..libraryRows - 1
  BlinkState blink;
};
extern LibraryPageState libraryPage;

// The folder's tones read, ordered by name, nothing searched.
void openLibrary(const char* folder, const char* pattern);
// The search text changed, or the order: the tones shown again from the first.
void findLibraryTones();
// Orders by likeness to the 59 values (named name), or back by name.
void orderLibraryByLikeness(const uint8_t* values, const char* name);
void orderLibraryByName();

// Where tone t lives: its file, a bank's with the slot ("FACTORY.syx A1").
void libraryPlaceText(int t, char* text, int capacity);

// Drawing and hit table (library_page_drawing.cpp).
int hitLibrary(int x, int y);
void drawLibraryScreen();              // everything, the status line empty
void drawLibraryTitle();
void drawLibraryFinding();             // the search field and the count line
void drawLibraryRows();
void drawLibraryCursorFrame(int row, int colour);
void drawLibraryButton(int hit, int pressed);
// The line under the rows: colour 15 for what was done, 11 for hints.
void drawLibraryStatus(const char* text, int colour);
