// The library: every tone of every tone file and bank of the tone folder, read
// once into an index, with the places that hold the same tone (the same 59
// values), searched by name and ordered by name or by likeness to a tone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "jx8p/messages.h"

// One file of the folder that holds at least one tone.
struct LibraryFile {
  std::string name;   // as the folder lists it
  bool isBank;
  bool current;       // a single tone in this editor's 89-byte layout
};

constexpr int libraryNoSlot = -1;   // the tone of a single-tone file

struct LibraryTone {
  uint8_t values[jx8p::toneValueCount];
  char name[jx8p::toneNameLength + 1];   // blanks at both ends removed; "" for none
  int file;                              // in ToneLibrary::files
  int slot;                              // a bank's slot 0..31, libraryNoSlot for a single tone
  int group;                             // tones with the same values share it
};

struct ToneLibrary {
  std::vector<LibraryFile> files;
  std::vector<LibraryTone> tones;
  // Tones by group: group g is groupMembers[groupStart[g] .. groupStart[g + 1] - 1],
  // in the order of tones.
  std::vector<int> groupMembers;
  std::vector<int> groupStart;
};

// Reads every file of folder whose name matches pattern ("*.syx"), each as loading
// reads it: a bank gives its filled slots, any other file the tone loading it
// takes; a file that holds no tone is left out. Then finds the same tones.
void buildToneLibrary(ToneLibrary& library, const char* folder, const char* pattern);
// The groups of the same values for the tones as they stand (buildToneLibrary does
// it; for a library put together otherwise).
void groupSameTones(ToneLibrary& library);

// The other tones with the same values as tone t: how many, and the first of them.
int sameToneCount(const ToneLibrary& library, int t);
int firstSameTone(const ToneLibrary& library, int t);   // -1 when there is none

// Every tone by name (letters as they stand, tones without a name last), then by
// file name and slot.
void orderByName(const ToneLibrary& library, std::vector<int>& order);
// Every tone by its distance from values (toneDistance), the nearest first; equal
// distances by name as orderByName. distances[t] is tone t's distance.
void orderByLikeness(const ToneLibrary& library, const uint8_t* values, std::vector<int>& order,
                     std::vector<int>& distances);
// The tones of order whose name holds text, without regard to letter case, in
// the order they stand; all of them for an empty text.
void searchByName(const ToneLibrary& library, const std::vector<int>& order, const char* text,
                  std::vector<int>& found);
