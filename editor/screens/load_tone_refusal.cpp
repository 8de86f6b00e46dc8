// The Load Tone browser's word on a file it did not load, in the title panel and
// in the style of its help lines.
#include "editor/screens/load_tone_parts.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/video/graphics.h"

#include <cstdio>

namespace {

constexpr int refusalTextSize = 6;
constexpr int firstLineY = 23;
constexpr int secondLineY = 41;

void line(const char* text, int y, int highlight, int face) {
  drawEmbossedText(text, 320, y, fontSmall, refusalTextSize, highlight, colourDarkGrey, face, justifyCentreH);
}

}  // namespace

void showLoadRefusal(const char* fileName) {
  char first[96];
  snprintf(first, sizeof first, "%.40s holds no JX-8P tone: not loaded.", fileName);
  drawPanel(40, 10, 600, 56, 0, colourLightGrey, 1);
  line(first, firstLineY, 12, 4);
  line("The tone in TIMBRIX and in your JX-8P stays as it was.", secondLineY, 15, 0);
}
