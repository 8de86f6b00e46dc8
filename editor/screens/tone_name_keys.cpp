// The tone name's characters and the hit rectangles of the Tone name editor.
#include "editor/screens/tone_name_keys.h"
#include "editor/ui/input.h"

// Decides which characters a tone name may hold and turns typed keys and mouse positions into
// them. Typed keys are folded to upper case and looked up in the character string; clicks are
// matched against the rectangle table, whose index the editor uses to fetch the character. Space
// and '=' have no rectangle, so they can only be typed. The editor draws its key panels by table
// index, so the character rows must stay in grid order.
const char toneNameChars[] = " *-/0123456789=@ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_";

// The keys lie one pixel left of their drawn panels and reach one pixel above and
// below them.
const NameKey nameKeyTable[nameKeyCount] = {
    {{170, 180, 189, 204}, 'A'},
    {{194, 180, 213, 204}, 'B'},
    {{218, 180, 237, 204}, 'C'},
    {{242, 180, 261, 204}, 'D'},
    {{266, 180, 285, 204}, 'E'},
    {{290, 180, 309, 204}, 'F'},
    {{314, 180, 333, 204}, 'G'},
    {{338, 180, 357, 204}, 'H'},
    {{362, 180, 381, 204}, 'I'},
    {{386, 180, 405, 204}, 'J'},
    {{410, 180, 429, 204}, 'K'},
    {{434, 180, 453, 204}, 'L'},
    {{458, 180, 477, 204}, 'M'},
    {{170, 207, 189, 231}, 'N'},
    {{194, 207, 213, 231}, 'O'},
    {{218, 207, 237, 231}, 'P'},
    {{242, 207, 261, 231}, 'Q'},
    {{266, 207, 285, 231}, 'R'},
    {{290, 207, 309, 231}, 'S'},
    {{314, 207, 333, 231}, 'T'},
    {{338, 207, 357, 231}, 'U'},
    {{362, 207, 381, 231}, 'V'},
    {{386, 207, 405, 231}, 'W'},
    {{410, 207, 429, 231}, 'X'},
    {{434, 207, 453, 231}, 'Y'},
    {{458, 207, 477, 231}, 'Z'},
    {{170, 234, 189, 258}, '0'},
    {{194, 234, 213, 258}, '1'},
    {{218, 234, 237, 258}, '2'},
    {{242, 234, 261, 258}, '3'},
    {{266, 234, 285, 258}, '4'},
    {{290, 234, 309, 258}, '5'},
    {{314, 234, 333, 258}, '6'},
    {{338, 234, 357, 258}, '7'},
    {{362, 234, 381, 258}, '8'},
    {{386, 234, 405, 258}, '9'},
    {{410, 234, 429, 258}, '-'},
    {{434, 234, 453, 258}, '@'},
    {{458, 234, 477, 258}, '_'},
    {{170, 261, 189, 285}, '/'},
    {{194, 261, 213, 285}, '\\'},
    {{218, 261, 237, 285}, '*'},
    {{450, 310, 480, 340}, 0},   // OK
    {{315, 262, 478, 291}, 0},   // the proposal field
};

// Only a to z change: 'q' (113) becomes 113 - 97 + 65 = 81, 'Q'; other codes pass through
// unchanged.
int toneNameUpper(int ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

bool isToneNameKey(int ch) {
  if (ch == keyBackspace || ch == keyEnter || ch == keyEsc) return true;
  int upper = toneNameUpper(ch);
  // The loop stops at the terminator, so 0 never matches; the editor's '~' for no key fails too.
  for (const char* p = toneNameChars; *p; p++)
    if (*p == upper) return true;
  return false;
}

// A miss gives nameKeyNone, which the editor ignores.
int hitNameKey(int x, int y) {
  return hitTable(nameKeyTable, nameKeyCount, x, y, nameKeyNone);
}
