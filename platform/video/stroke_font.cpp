/*
 * Turns Hershey .jhf text into glyph outlines and keeps one lazily loaded font for each stroked
 * font number. A request runs from screenStrokeFont through loadFile, which reads the file into
 * memory, to parse, which appends one glyph per record. The outcome, failure included, stays in a
 * table, so later requests for a font get the same pointer or the same refusal without touching
 * the disk. Asking for the error text or registering a font goes through the same lookup and can
 * itself cause the load.
 */
#include "platform/video/private/stroke_font.h"
#include "platform/video/graphics.h"
#include "platform/video/private/graphics_state.h"
#include <cstdio>

namespace {

constexpr int firstCode = 32;
constexpr int glyphCount = 96;  // the files also hold code 127
constexpr int lastCode = 126;   // the last printable character

// Fetches the next data character of a record, skipping line breaks inside it.
bool nextDataChar(const std::string& text, size_t& at, char& c) {
  while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
  if (at >= text.size()) return false;
  c = text[at++];
  return true;
}

// Accepts leading blanks only: " 12" gives 12, while "1 2", "12 " and an all-blank field give -1,
// which parse rejects together with a count of 0.
int fieldNumber(const std::string& field) {
  int value = 0;
  bool digits = false;
  for (char c : field) {
    if (c == ' ') {
      if (digits) return -1;
      continue;
    }
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    digits = true;
  }
  return digits ? value : -1;
}

// A few published glyphs carry bounds their strokes overrun (triplex 'J' has
// zero width); widen such a bound to the strokes plus the usual side bearing.
void repairBounds(StrokeGlyph& g) {
  constexpr int sideBearing = 2;
  for (size_t i = 0; i + 1 < g.points.size(); i += 2) {
    const int x = g.points[i];
    // The pen-up marker is -128 and would otherwise drag the left bound out to -130.
    if (x == StrokeGlyph::penUp) continue;
    // With left at 0, a stroke at -5 moves it to -7; a bound that no stroke crosses stays as
    // published.
    if (x < g.left) g.left = x - sideBearing;
    if (x > g.right) g.right = x + sideBearing;
  }
}

}  // namespace

bool StrokeFont::parse(const std::string& text) {
  glyphs_.clear();
  error_.clear();
  size_t at = 0;
  while (glyphs_.size() < glyphCount) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    // Running out of text between records is not an error here; the count after the loop decides
    // whether enough glyphs arrived.
    if (at >= text.size()) break;
    if (at + 8 > text.size()) {
      error_ = "truncated glyph header";
      return false;
    }
    int vertices = fieldNumber(text.substr(at + 5, 3));
    at += 8;
    if (vertices < 1) {
      error_ = "bad vertex count for glyph " + std::to_string(glyphs_.size() + firstCode);
      return false;
    }
    StrokeGlyph g;
    for (int v = 0; v < vertices; ++v) {
      char cx, cy;
      if (!nextDataChar(text, at, cx) || !nextDataChar(text, at, cy)) {
        error_ = "truncated glyph " + std::to_string(glyphs_.size() + firstCode);
        return false;
      }
      if (v == 0) {
        // The first pair holds the bounds: "JZ" gives -8 and 8, an advance of 16. A vertex count
        // of 1 therefore makes a glyph without strokes.
        g.left = cx - 'R';
        g.right = cy - 'R';
      } else if (cx == ' ' && cy == 'R') {
        // This pair has to be caught before decoding, which would make it the point (-50, 0).
        g.points.push_back(StrokeGlyph::penUp);
        g.points.push_back(StrokeGlyph::penUp);
      } else {
        g.points.push_back(static_cast<int8_t>(cx - 'R'));
        g.points.push_back(static_cast<int8_t>(cy - 'R'));
      }
    }
    repairBounds(g);
    // The position in the vector is the code minus 32, so records must come in code order without
    // gaps.
    glyphs_.push_back(std::move(g));
  }
  // Needs 122 - 32 + 1 = 91 glyphs, up to 'z'; a file may lack the codes after it.
  if (glyphs_.size() < 'z' - firstCode + 1) {
    error_ = "only " + std::to_string(glyphs_.size()) + " glyphs";
    glyphs_.clear();
    return false;
  }
  return true;
}

bool StrokeFont::loadFile(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    glyphs_.clear();
    error_ = std::string("cannot open ") + path;
    return false;
  }
  std::string text;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() < (1u << 20)) text.append(chunk, got);
  std::fclose(file);
  if (!parse(text)) {
    error_ = std::string(path) + ": " + error_;
    return false;
  }
  return true;
}

const StrokeGlyph* StrokeFont::glyph(unsigned char code) const {
  if (code < firstCode || code > lastCode || code - firstCode >= static_cast<int>(glyphs_.size())) return nullptr;
  return &glyphs_[code - firstCode];
}

namespace {

// Indexed by font number; entry 0 is the bitmap font and has no file.
const char* const fontFiles[5] = {nullptr, "rowmant.jhf", "rowmans.jhf", "futural.jhf", "gothiceng.jhf"};
const char* const fontDirectory = "/usr/share/hershey-fonts/";

struct LoadedFont {
  bool tried = false;
  bool ok = false;
  StrokeFont font;
};
LoadedFont loaded[5];

}  // namespace

const StrokeFont* screenStrokeFont(int font) {
  if (font < fontTriplex || font > fontGothic) return nullptr;
  LoadedFont& slot = loaded[font];
  if (!slot.tried) {
    // Set before loading, so a missing file is not searched for again on every text drawn.
    slot.tried = true;
    slot.ok = slot.font.loadFile((std::string(fontDirectory) + fontFiles[font]).c_str());
  }
  return slot.ok ? &slot.font : nullptr;
}

std::string strokeFontError(int font) {
  if (font < fontTriplex || font > fontGothic) return "Invalid font number";
  // Called for its effect: it fills the slot that the next line reads.
  screenStrokeFont(font);
  return loaded[font].ok ? std::string() : "Font file not found or invalid (" + loaded[font].font.error() + ")";
}

bool registerStrokeFont(int font) {
  if (screenStrokeFont(font)) return true;
  setGraphicsError(strokeFontError(font).c_str());
  return false;
}
