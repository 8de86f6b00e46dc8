// The Load Tone browser's pieces: the listing of tone files, the page grid and its
// hit table, and the drawing the browser's loop calls.
#pragma once
#include <cstdint>

#include "editor/tone/tone_bank.h"
#include "editor/ui/box.h"
#include "editor/ui/events.h"
#include "platform/host/files.h"

constexpr int loadListingCapacity = 499;   // entries 1..499
constexpr int loadSlotsPerPage = 66;
constexpr int loadSlotColumns = 6;
constexpr int loadHitCancel = 66;
constexpr int loadHitNextPage = 67;
constexpr int loadHitPrevPage = 68;
constexpr int loadHitOk = 69;
constexpr int loadHitNothing = 70;
// The four button places along the bottom, left to right, which the bank page
// shares: CANCEL, NEXT PAGE, PREV PAGE, OK.
constexpr int browserButtonCount = 4;
extern const Box browserButtons[browserButtonCount];
constexpr int loadFrameErase = 7;   // drawCursorFrame in the panel colour

struct LoadListEntry {
  char name[9];          // shown: the file name up to its first ".", at most 8 characters
  char sizeText[12];     // size in bytes, right-aligned in at least two characters
  char dateText[9];      // the packed DOS date-time as a signed decimal, cut after 8 characters
  uint32_t size;
  char fileName[256];    // the name in the directory, loaded as it stands; "" when empty
};

struct LoadBrowserState {
  LoadListEntry entries[loadListingCapacity + 1];   // [0] unused
  int fileCount;    // entries filled, 0..499
  int pageCount;    // one more after every 65th file read
  int page;         // page shown; page p holds entries p * 66 + 1 .. p * 66 + 66
  int cursor;       // 0..65 a slot, 66..70 as the hit table, above 70 nothing
  BlinkState blink;  // the cursor's blink and the buttons of the latest mouse reading
  bool refusalShown;   // the title panel tells of a refused file until the next event
};
extern LoadBrowserState loadBrowser;

// Listing (load_tone_listing.cpp).
// Fills an entry's texts from what the directory search found.
void describeListEntry(LoadListEntry& entry, const DirectoryEntry& found);
// The order of the listing: by the real file name or by date text.
enum ListingOrder { listByName, listByDate };
// Reads the sysex directory's "*.syx" files into entries 1..499 in the order the
// search gives them and sorts them. Page count as it counts; page, cursor and
// phase are left alone.
void readListingEntries(ListingOrder order);
// Exchange sort of entries 1..fileCount by name (byDate false) or date text, the
// keys compared as byte strings.
void sortListing(bool byDate);
// Entry n of the listing, or nullptr when n is not one of the files read.
const LoadListEntry* listingEntry(int n);
bool isCurrentListEntry(const LoadListEntry& entry);
// The file of entry n as a path: the sysex directory's folder and the real name.
// False (and path empty) for an empty entry.
bool listEntryPath(int n, char* path, int capacity);
// Where the sysex directory text points: the folder part (up to its last slash or
// backslash, may be empty) and the file pattern that follows it, "*.syx" appended.
void splitSysexSearch(char* folder, int folderCapacity, char* pattern, int patternCapacity);

// Drawing and hit table (load_tone_drawing.cpp).
int hitLoadSlot(int x, int y);
void drawCursorFrame(int slot, int colour);
void drawLoadTitle();
void drawLoadBrowserScreen();        // the whole screen as it opens, before the names
void drawLoadSlotPanels();           // the 66 raised slot panels
void drawLoadSlotPanel(int slot, int pressed);
void drawLoadSlotName(int slot);     // the name of the shown page's entry in slot, if any
void drawLoadPageNames();            // every name of the shown page
void drawCancelButton(int pressed);
void drawNextPageButton(int pressed);
void drawPrevPageButton(int pressed);
void drawOkButton(int pressed);
// One of the four buttons by its hit number (loadHitCancel .. loadHitOk).
void drawBrowserButton(int hit, int pressed);
void showLoadHelp();
// The title panel says that the file holds no tone and nothing changed; the
// browser draws the title again at its next event.
void showLoadRefusal(const char* fileName);

// The browser (load_tone_browser.cpp).
void readListing(ListingOrder order);
void loadSlotFile(int slot);
// Loads the file at path as a click on its slot does: the tone cleared first (a
// missing file leaves the defaults), read (current: the 89-byte layout) and
// sent; a file that holds no tone leaves the tone as it was. The tone's history
// starts anew either way.
enum FileLoad { fileLoadRead, fileLoadRefused, fileLoadMissing };
FileLoad loadToneFromFile(const char* path, bool current);
// Slot 0..31 of a bank loaded as the tone and sent, its history started anew;
// false, with the tone as it was, when the slot holds no tone.
bool loadToneFromBank(const ToneBank& bank, int slot);
// The whole file page drawn again as it stood (after the bank page or the new-bank
// dialog): page, cursor and names kept.
void redrawBrowserPage();

// Banks on the file page (load_bank_drawing.cpp): the line under the cells that
// explains the banks' colour and keys, drawn while a bank is listed or the cells
// show tone names; and K, a new bank under a typed name, whose page then opens.
void drawBankHelpLine();
void newBankFromBrowser();
// The file page listed again from the directory, at its first page: after a bank
// file was made.
void relistBrowserFiles();
