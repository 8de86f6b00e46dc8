// The Save Tone dialog's hit table and the characters a tone file name may hold.
#pragma once
#include <cstdint>

#include "editor/ui/box.h"

// "!", "-", "0".."9", "=", "@", "A".."Z", "_": no space, no lower case.
extern const char fileNameChars[];
constexpr int saveNameMax = 8;

// What a hit entry does when the left button goes down on it.
enum SaveKeyMeaning : uint8_t { saveKeyChar, saveKeyProposal, saveKeyCancel, saveKeySave, saveKeyNothing };

struct SaveKey {
  Box box;
  char ch;                  // the character of a character key, else 0
  SaveKeyMeaning meaning;
};

constexpr int saveCharKeyCount = 40;
// 40 character keys (six to a row, the last row four keys reaching down to y 297),
// the proposal field, CANCEL, SAVE, and the whole screen, in search order.
constexpr int saveKeyCount = saveCharKeyCount + 4;
extern const SaveKey saveKeyTable[saveKeyCount];

// Index of the first entry holding (x, y), or -1 off the screen.
int hitSaveKey(int x, int y);
// True for a character whose upper-case form is in fileNameChars, and for
// Backspace, Enter and Esc.
bool isFileNameKey(int ch);
bool isFileNameChar(int ch);   // exactly as given, no case folding
int fileNameUpper(int ch);     // a..z as A..Z, anything else unchanged

// The tone name's characters that may stand in a file name, in order, at most
// eight of them: out holds 0..8 characters and a terminating 0.
void buildSaveProposal(char out[saveNameMax + 1]);
