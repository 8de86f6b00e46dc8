// The small pictures beside the switch positions of the Edit Tone screen.
#include "editor/screens/edit_screen_draw.h"
#include "editor/tone/param_catalogue.h"
#include "platform/video/graphics.h"

namespace {

constexpr int symbolRows = 5;

// Rows from the top; '#' is a pixel set, anything else is left alone.
struct SymbolPicture {
  ParamSymbol symbol;
  const char* rows[symbolRows];
};

const SymbolPicture symbolPictures[] = {
    {symTriangle, {"..#......", ".#.#.....", "#...#...#", ".....#.#.", "......#.."}},
    {symPulse, {"..##....#", "..##....#", "..##....#", "..##....#", "#########"}},
    {symSquare, {"####..###", "#..#..#..", "#..#..#..", "...#..#..", "...####.."}},
    {symNoise, {"..#.....#", "#...#.#..", "...#...#.", ".#.......", ".....#..."}},
    {symGate, {".######..", ".#....#..", ".#....#..", ".#....#..", "##....###"}},
    {symEnvelope, {"..#......", "..##.....", ".#..###..", ".#.....#.", "#.......#"}},
    {symEnvelopeInverted, {"#.......#", ".#.....#.", ".#..###..", ".#.#.....", "..#......"}},
    {symSine, {".###......", "#...#.....", ".....#...#", "......###.", ".........."}},
};

}  // namespace

void drawSymbol(int symbol, int x, int y, int colour) {
  for (const SymbolPicture& picture : symbolPictures) {
    if (picture.symbol != symbol) continue;
    for (int r = 0; r < symbolRows; r++)
      for (int c = 0; picture.rows[r][c]; c++)
        if (picture.rows[r][c] == '#') putPixel(x + c, y + r, colour);
    return;
  }
}
