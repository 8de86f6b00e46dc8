// The characters a tone name is made of and the Tone name editor's on-screen keys.
#pragma once
#include "editor/ui/box.h"

// Space, "*", "-", "/", the digits, "=", "@", A..Z, the backslash and "_".
extern const char toneNameChars[];

// One hit box of the editor; ch is the character of a key and 0 for the OK button
// and the proposal field.
struct NameKey {
  Box box;
  char ch;
};
constexpr int nameCharKeyCount = 42;
constexpr int nameKeyOk = 42;         // the OK button
constexpr int nameKeyProposal = 43;   // the field that offers the old name
constexpr int nameKeyCount = 44;
constexpr int nameKeyNone = -1;
extern const NameKey nameKeyTable[nameKeyCount];

// Key k of the 42 sits in column k mod 13 and row k div 13.
constexpr int nameKeyColumns = 13;

// A..Z for a..z, every other code unchanged.
int toneNameUpper(int ch);
// True when the upper-case form is one of toneNameChars, or for Backspace, Enter, Esc.
bool isToneNameKey(int ch);
// The first entry of nameKeyTable that holds the point, or nameKeyNone.
int hitNameKey(int x, int y);
