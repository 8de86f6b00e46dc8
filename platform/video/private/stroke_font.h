// The four stroked fonts, read from Hershey .jhf files. Internal to the platform.
// Glyph coordinates are Hershey units: x relative to the glyph's centre, y pointing
// down, a capital from -12 (top) to 9 (baseline).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct StrokeGlyph {
  int left = 0, right = 0;       // horizontal bounds; the advance is right - left
  std::vector<int8_t> points;    // x,y pairs; a pair (penUp, penUp) lifts the pen
  static constexpr int8_t penUp = -128;
};

constexpr int strokeCapitalTop = -12;
constexpr int strokeBaseline = 9;
constexpr int strokeCapitalHeight = strokeBaseline - strokeCapitalTop;  // 21 units

class StrokeFont {
 public:
  // Parses .jhf text: one glyph per record for codes 32..127, each record
  // columns 0-4 a glyph number (unused), 5-7 the vertex count including the
  // bounds pair, then the pairs as characters offset by 'R'. A record may wrap
  // onto further lines; the vertex count says where it ends. False with a
  // reason in error() when the text is malformed.
  bool parse(const std::string& text);
  bool loadFile(const char* path);
  const std::string& error() const { return error_; }
  // The glyph for a code, or nullptr outside 32..126 or past the file's end.
  const StrokeGlyph* glyph(unsigned char code) const;

 private:
  std::vector<StrokeGlyph> glyphs_;  // index code - 32
  std::string error_;
};

// The screen's stroked fonts 1..4, loaded on first use; nullptr when the font
// number is not a stroked font or its file could not be read (the reason is in
// strokeFontError()).
const StrokeFont* screenStrokeFont(int font);
std::string strokeFontError(int font);
