// What the Load Tone browser knows about the contents of its files beside the
// listing: which files are banks, and the tone name each file holds, for the
// tone-name view (T).
#pragma once
#include <cstdint>

#include "editor/screens/load_tone_parts.h"

constexpr int bankNameFace = 11;     // banks: light cyan names
constexpr int bankNameShadow = 1;

struct LoadEntryContents {
  uint8_t isBank;
  char toneName[11];   // the name of the file's (first) tone, blanks at both ends removed; "" for none
};

extern LoadEntryContents loadEntryContents[loadListingCapacity + 1];   // by entry number, [0] unused
extern uint8_t loadShowToneNames;   // the cells show tone names instead of file names

// Reads every listed file once (entries 1..fileCount, after the listing was sorted).
void readListingContents();
bool listEntryIsBank(int n);
bool listingHasBank();
// What the cell of entry n shows: the file name, or in the tone-name view the
// tone's name (a bank: its file name in brackets). Empty for an empty entry.
void listEntryCellText(int n, char* text, int capacity);
