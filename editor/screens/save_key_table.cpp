// The Save Tone dialog's hit table, the file name alphabet and the proposal.
#include "editor/screens/save_key_table.h"

#include "editor/tone/tone_record.h"
#include "editor/ui/input.h"

// Mouse and keyboard input for a file name meet here: a click is resolved by position through one
// ordered table, while a typed key is folded to upper case and tested against one alphabet. The
// same alphabet filters the tone's name slots into the proposal. "=" can be typed but has no key
// on the screen.
const char fileNameChars[] = "!-0123456789=@ABCDEFGHIJKLMNOPQRSTUVWXYZ_";

namespace {

// Key k sits in column k mod 6 and row k div 6; the last row reaches y 297, so a
// click just below its keys, beside the proposal field, still counts.
constexpr SaveKey charKey(int k, char ch) {
  int c = k % 6, r = k / 6;
  int x1 = 4 + 106 * c, y1 = 80 + 31 * r;
  return SaveKey{{int16_t(x1), int16_t(y1), int16_t(x1 + 100), int16_t(k >= 36 ? 297 : y1 + 26)}, ch, saveKeyChar};
}

}  // namespace

const SaveKey saveKeyTable[saveKeyCount] = {
    charKey(0, 'A'),   charKey(1, 'B'),   charKey(2, 'C'),   charKey(3, 'D'),   charKey(4, 'E'),
    charKey(5, 'F'),   charKey(6, 'G'),   charKey(7, 'H'),   charKey(8, 'I'),   charKey(9, 'J'),
    charKey(10, 'K'),  charKey(11, 'L'),  charKey(12, 'M'),  charKey(13, 'N'),  charKey(14, 'O'),
    charKey(15, 'P'),  charKey(16, 'Q'),  charKey(17, 'R'),  charKey(18, 'S'),  charKey(19, 'T'),
    charKey(20, 'U'),  charKey(21, 'V'),  charKey(22, 'W'),  charKey(23, 'X'),  charKey(24, 'Y'),
    charKey(25, 'Z'),  charKey(26, '0'),  charKey(27, '1'),  charKey(28, '2'),  charKey(29, '3'),
    charKey(30, '4'),  charKey(31, '5'),  charKey(32, '6'),  charKey(33, '7'),  charKey(34, '8'),
    charKey(35, '9'),  charKey(36, '-'),  charKey(37, '@'),  charKey(38, '!'),  charKey(39, '_'),
    {{428, 266, 634, 297}, 0, saveKeyProposal},
    {{4, 430, 316, 475}, 0, saveKeyCancel},
    {{322, 430, 634, 475}, 0, saveKeySave},
    {{0, 0, 639, 479}, 0, saveKeyNothing},
};

int hitSaveKey(int x, int y) {
  return hitTable(saveKeyTable, saveKeyCount, x, y, -1);
}

int fileNameUpper(int ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

bool isFileNameChar(int ch) {
  if (ch <= 0) return false;
  for (const char* p = fileNameChars; *p; p++)
    if (*p == ch) return true;
  return false;
}

bool isFileNameKey(int ch) {
  return isFileNameChar(fileNameUpper(ch)) || ch == keyBackspace || ch == keyEnter || ch == keyEsc;
}

void buildSaveProposal(char out[saveNameMax + 1]) {
  int n = 0;
  for (int i = 0; i < 10 && n < saveNameMax; i++) {
    int ch = tone.slots[i] & 0xFF;
    // Lower case is dropped rather than folded, and a dropped character uses up no place: "My Tone
    // 1" gives "MT1".
    if (isFileNameChar(ch)) out[n++] = char(ch);
  }
  out[n] = 0;
}
