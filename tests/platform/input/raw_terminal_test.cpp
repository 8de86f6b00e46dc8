// Terminal bytes into key codes, as both the text screen and the utility's console
// read them.
#include "platform/input/keyboard.h"
#include "platform/input/raw_terminal.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<int> keysOf(const std::string& bytes) {
  std::vector<int> codes;
  decodeTerminalKeys(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), codes);
  return codes;
}

}  // namespace

TEST(RawTerminalKeys, BytesBecomeTheKeyboardBuffersCodes) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> codes;
  } cases[] = {
      {"plain characters", "aZ5", {'a', 'Z', '5'}},
      {"line feed and carriage return are Enter", "\n\r", {charEnter, charEnter}},
      {"Delete is Backspace", "\x7f", {charBackspace}},
      {"a cursor key", "\033[A", {0, scanUp}},
      {"the keypad form", "\033OD", {0, scanLeft}},
      {"a numbered key", "\033[6~", {0, scanPgDn}},
      {"Shift+Tab", "\033[Z", {0, scanShiftTab}},
      {"F2 and a character after it", "\033OQx", {0, scanF2, 'x'}},
      {"a lone ESC is Esc", "\033", {charEsc}},
      {"ESC and a character is Esc then the character", "\033x", {charEsc, 'x'}},
      // An unknown key is one key, never an Esc and loose characters (F5 here).
      {"an unknown sequence is one extended key", "\033[15~a", {0, 0, 'a'}},
      {"an unfinished sequence is Esc and its bytes", "\033[1", {charEsc, '[', '1'}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.codes, keysOf(c.bytes)) << c.what;
}
