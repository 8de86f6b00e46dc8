/*
 * Fills a table of 8-byte glyphs indexed by PC character code, from a console font on disk or from
 * pictures in the source. The first use of either accessor at the end runs prepareFont0, which
 * tries the font paths in order and falls back to the pictures; later calls reuse the shared
 * font0. Loading is all or nothing, so the two sources are not mixed. Whether a code has a glyph
 * is decided by present_, not by the contents of rows_.
 */
#include "platform/video/private/bitmap_font.h"
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

constexpr uint16_t boxLineCodePoint = 0x2500;  // code 196 of the PC character set

// These 96 codes are both what is copied from a font file and what the file must supply: adding
// one here makes fonts without it fail to load.
bool wanted(int code) { return (code >= 32 && code <= 126) || code == 196; }

// Printable ASCII codes equal their Unicode values, so 196 is the one wanted code that needs
// translating.
int codePointOf(int code) { return code == 196 ? boxLineCodePoint : code; }

bool readWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  gzFile file = gzopen(path, "rb");  // also reads uncompressed files
  if (!file) return false;
  uint8_t chunk[4096];
  int got;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > (1u << 20)) break;  // no console font is this large
  }
  // got is 0 at the end of the file, negative on a read error and still positive after the size
  // break, so an oversized file counts as a failure too.
  bool ok = got == 0;
  gzclose(file);
  return ok;
}

// Built-in glyphs: 5 columns by 7 rows, placed at columns 1..5, rows 0..6 of the cell.
struct OwnGlyph {
  char code;
  // Adjacent literals join into one string of 35 characters: row 2, column 3 is character 2 * 5 +
  // 3 = 13.
  const char* picture;  // 7 rows of 5, '#' set
};

const OwnGlyph ownGlyphs[] = {
    {' ', "....." "....." "....." "....." "....." "....." "....."},
    {'0', ".###." "#...#" "#..##" "#.#.#" "##..#" "#...#" ".###."},
    {'1', "..#.." ".##.." "..#.." "..#.." "..#.." "..#.." ".###."},
    {'2', ".###." "#...#" "....#" "...#." "..#.." ".#..." "#####"},
    {'3', "#####" "...#." "..#.." "...#." "....#" "#...#" ".###."},
    {'4', "...#." "..##." ".#.#." "#..#." "#####" "...#." "...#."},
    {'5', "#####" "#...." "####." "....#" "....#" "#...#" ".###."},
    {'6', "..##." ".#..." "#...." "####." "#...#" "#...#" ".###."},
    {'7', "#####" "....#" "...#." "..#.." ".#..." ".#..." ".#..."},
    {'8', ".###." "#...#" "#...#" ".###." "#...#" "#...#" ".###."},
    {'9', ".###." "#...#" "#...#" ".####" "....#" "...#." ".##.."},
    {'A', ".###." "#...#" "#...#" "#####" "#...#" "#...#" "#...#"},
    {'B', "####." "#...#" "#...#" "####." "#...#" "#...#" "####."},
    {'C', ".###." "#...#" "#...." "#...." "#...." "#...#" ".###."},
    {'D', "###.." "#..#." "#...#" "#...#" "#...#" "#..#." "###.."},
    {'E', "#####" "#...." "#...." "####." "#...." "#...." "#####"},
    {'F', "#####" "#...." "#...." "####." "#...." "#...." "#...."},
    {'G', ".###." "#...#" "#...." "#.###" "#...#" "#...#" ".####"},
    {'H', "#...#" "#...#" "#...#" "#####" "#...#" "#...#" "#...#"},
    {'I', ".###." "..#.." "..#.." "..#.." "..#.." "..#.." ".###."},
    {'J', "..###" "...#." "...#." "...#." "...#." "#..#." ".##.."},
    {'K', "#...#" "#..#." "#.#.." "##..." "#.#.." "#..#." "#...#"},
    {'L', "#...." "#...." "#...." "#...." "#...." "#...." "#####"},
    {'M', "#...#" "##.##" "#.#.#" "#.#.#" "#...#" "#...#" "#...#"},
    {'N', "#...#" "#...#" "##..#" "#.#.#" "#..##" "#...#" "#...#"},
    {'O', ".###." "#...#" "#...#" "#...#" "#...#" "#...#" ".###."},
    {'P', "####." "#...#" "#...#" "####." "#...." "#...." "#...."},
    {'Q', ".###." "#...#" "#...#" "#...#" "#.#.#" "#..#." ".##.#"},
    {'R', "####." "#...#" "#...#" "####." "#.#.." "#..#." "#...#"},
    {'S', ".####" "#...." "#...." ".###." "....#" "....#" "####."},
    {'T', "#####" "..#.." "..#.." "..#.." "..#.." "..#.." "..#.."},
    {'U', "#...#" "#...#" "#...#" "#...#" "#...#" "#...#" ".###."},
    {'V', "#...#" "#...#" "#...#" "#...#" "#...#" ".#.#." "..#.."},
    {'W', "#...#" "#...#" "#...#" "#.#.#" "#.#.#" "#.#.#" ".#.#."},
    {'X', "#...#" "#...#" ".#.#." "..#.." ".#.#." "#...#" "#...#"},
    {'Y', "#...#" "#...#" ".#.#." "..#.." "..#.." "..#.." "..#.."},
    {'Z', "#####" "....#" "...#." "..#.." ".#..." "#...." "#####"},
    {'-', "....." "....." "....." "#####" "....." "....." "....."},
    {'.', "....." "....." "....." "....." "....." ".##.." ".##.."},
    {',', "....." "....." "....." "....." "....." ".##.." ".#..."},
    {':', "....." ".##.." ".##.." "....." ".##.." ".##.." "....."},
    {'/', "....#" "....#" "...#." "..#.." ".#..." "#...." "#...."},
    {'+', "....." "..#.." "..#.." "#####" "..#.." "..#.." "....."},
    {'_', "....." "....." "....." "....." "....." "....." "#####"},
    {'(', "...#." "..#.." ".#..." ".#..." ".#..." "..#.." "...#."},
    {')', ".#..." "..#.." "...#." "...#." "...#." "..#.." ".#..."},
    {'!', "..#.." "..#.." "..#.." "..#.." "..#.." "....." "..#.."},
    {'?', ".###." "#...#" "....#" "...#." "..#.." "....." "..#.."},
    {'=', "....." "....." "#####" "....." "#####" "....." "....."},
    {'\'', "..#.." "..#.." ".#..." "....." "....." "....." "....."},
    {'"', ".#.#." ".#.#." "....." "....." "....." "....." "....."},
    {'*', "....." "#.#.#" ".###." "#####" ".###." "#.#.#" "....."},
    {'#', ".#.#." ".#.#." "#####" ".#.#." "#####" ".#.#." ".#.#."},
    {'%', "##..." "##..#" "...#." "..#.." ".#..." "#..##" "...##"},
    {'&', ".##.." "#..#." "#.#.." ".#..." "#.#.#" "#..#." ".##.#"},
    {'<', "...#." "..#.." ".#..." "#...." ".#..." "..#.." "...#."},
    {'>', ".#..." "..#.." "...#." "....#" "...#." "..#.." ".#..."},
    {'[', ".###." ".#..." ".#..." ".#..." ".#..." ".#..." ".###."},
    {']', ".###." "...#." "...#." "...#." "...#." "...#." ".###."},
};

}  // namespace

bool BitmapFont::loadConsoleFont(const char* path) {
  // Cleared first, so that an early return leaves no glyphs behind from an earlier load.
  std::memset(rows_, 0, sizeof rows_);
  std::memset(present_, 0, sizeof present_);
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes) || bytes.size() < 4) return false;
  const uint8_t mode = bytes[2], height = bytes[3];
  // Bit 1 of mode says that a Unicode table follows the bitmaps; without it nothing tells which
  // glyph belongs to which code.
  if (bytes[0] != 0x36 || bytes[1] != 0x04 || height != 8 || !(mode & 0x02)) return false;
  const size_t glyphCount = (mode & 0x01) ? 512 : 256;
  // The table starts after the 4-byte header and the bitmaps: at 4 + 256 * 8 = 2052, or at 4100
  // with 512 glyphs.
  size_t at = 4 + glyphCount * height;
  if (bytes.size() < at) return false;
  const uint8_t* bitmaps = &bytes[4];

  // Unicode table: per glyph, 16-bit code points up to 0xFFFF; 0xFFFE starts
  // combining sequences, which we skip.
  bool found[256] = {};
  // Testing at + 1 keeps both bytes of a code point inside the file. A table cut short just ends
  // the loops; the check for missing characters below then decides.
  for (size_t g = 0; g < glyphCount && at + 1 < bytes.size(); ++g) {
    bool inSequence = false;
    while (at + 1 < bytes.size()) {
      uint16_t u = static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) { inSequence = true; continue; }
      if (inSequence) continue;
      // One glyph may list several code points and so serve several codes; when several glyphs
      // list the same code point, the first one keeps it.
      for (int code = 0; code < 256; ++code)
        if (wanted(code) && !found[code] && codePointOf(code) == u) {
          std::memcpy(rows_[code], bitmaps + g * height, 8);
          found[code] = present_[code] = true;
        }
    }
  }
  for (int code = 0; code < 256; ++code)
    if (wanted(code) && !found[code]) {
      // Clearing present_ is enough, since glyph() then returns null whatever was copied into
      // rows_.
      std::memset(present_, 0, sizeof present_);
      return false;
    }
  return true;
}

void BitmapFont::useBuiltInGlyphs() {
  std::memset(rows_, 0, sizeof rows_);
  std::memset(present_, 0, sizeof present_);
  for (const OwnGlyph& own : ownGlyphs) {
    unsigned char code = static_cast<unsigned char>(own.code);
    // Picture column 0 lands on bit 6, which leaves bit 7 and the two lowest bits blank as
    // spacing: the top of 'A', ".###.", becomes 0x20 + 0x10 + 0x08 = 0x38. Row 7 stays blank too.
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (own.picture[row * 5 + col] == '#') rows_[code][row] |= static_cast<uint8_t>(0x40 >> col);
    present_[code] = true;
  }
  // Must follow the loop above, because it copies the finished capitals.
  for (int code = 'a'; code <= 'z'; ++code) {
    std::memcpy(rows_[code], rows_[code - 'a' + 'A'], 8);
    present_[code] = true;
  }
  // All eight pixels are set, so that neighbouring cells join into an unbroken line.
  rows_[196][3] = 0xFF;
  present_[196] = true;
}

// Callers must handle null even for printable codes: the built-in set has no '$' or '@', for
// example.
const uint8_t* BitmapFont::glyph(unsigned char code) const { return present_[code] ? rows_[code] : nullptr; }

namespace {
BitmapFont font0;
bool font0Ready = false;
bool font0FromFile = false;

void prepareFont0() {
  if (font0Ready) return;
  // Set before the search, so that the files are tried once, whatever the outcome.
  font0Ready = true;
  static const char* const candidates[] = {
      "/usr/share/consolefonts/Lat15-VGA8.psf.gz", "/usr/share/consolefonts/Uni2-VGA8.psf.gz",
      "/usr/share/consolefonts/Lat2-VGA8.psf.gz"};
  for (const char* path : candidates)
    if (font0.loadConsoleFont(path)) {
      font0FromFile = true;
      return;
    }
  font0.useBuiltInGlyphs();
}
}  // namespace

const BitmapFont& screenBitmapFont() {
  prepareFont0();
  return font0;
}

bool screenBitmapFontFromFile() {
  prepareFont0();
  return font0FromFile;
}
