// Font 0: an 8x8 bitmap font, one byte per row, bit 7 the leftmost pixel.
// Internal to the platform (text drawing and tests).
#pragma once
#include <cstdint>

class BitmapFont {
 public:
  // Reads a PSF1 console font (gzip-compressed or plain) with a Unicode table and
  // 8-pixel rows of height 8. Only the characters the screens use are taken:
  // 32..126 and 196 (the box line U+2500). False when the file is missing,
  // malformed or lacks one of them; the font is then left empty.
  bool loadConsoleFont(const char* path);
  // Our own glyphs for when no console font is found: space, digits, capitals
  // (lower case drawn as capitals) and common punctuation, plus 196.
  void useBuiltInGlyphs();
  // 8 rows of the glyph, or nullptr when the font has none for this code.
  const uint8_t* glyph(unsigned char code) const;

 private:
  uint8_t rows_[256][8] = {};
  bool present_[256] = {};
};

// The screen's font 0, read on first use from the console font
// (/usr/share/consolefonts) or, failing that, the built-in glyphs.
const BitmapFont& screenBitmapFont();
// True when screenBitmapFont() came from a console font file.
bool screenBitmapFontFromFile();
