// A sample page: every font at the sizes the screens use and every toolkit
// routine on one screen, written as a PNG for looking at.
//   SAMPLE_PAGE_OUT=docs/images/sample-page.png build/tests/editor_sample_page_test
// Without SAMPLE_PAGE_OUT the page goes to the test's temporary directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/screens/edit_control_rects.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/snapshot/snapshot.h"
#include "platform/video/graphics.h"
#include "platform/video/private/graphics_state.h"

namespace {

struct FontSample { int font, size; const char* text; };

const FontSample fontSamples[] = {
    {fontBitmap8x8, 1, "Bitmap 1: TIMBRIX tone editor 0123"},
    {fontBitmap8x8, 2, "Bitmap 2: JX-8P"},
    {fontTriplex, 2, "Triplex 2: Portamento time 0123456789"},
    {fontTriplex, 5, "Triplex 5: Tone Editor"},
    {fontTriplex, 6, "Triplex 6: Tone Editor"},
    {fontSmall, 2, "Small 2: VCF CUTOFF -50 +50 0123456789"},
    {fontSmall, 4, "Small 4: ENVELOPE-1 OK HELP"},
    {fontSmall, 5, "Small 5: Save tone as"},
    {fontSmall, 6, "Small 6: P A T C H"},
    {fontSmall, 7, "Small 7: Load Tone"},
    {fontSmall, 8, "Small 8: E D I T"},
    {fontSmall, 9, "Small 9: Tone name"},
    {fontSmall, 10, "Small 10: Random"},
    {fontSmall, 12, "Small 12: JX-8P"},
    {fontSansSerif, 2, "Sans 2: Pitch bend range, after touch"},
    {fontGothic, 4, "Gothic 4: Roland JX-8P Tone Editor"},
};

int litPixels(int x1, int y1, int x2, int y2, int background) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += getPixel(x, y) != background;
  return n;
}

// A button as the screens draw one: a panel inset by two pixels, its label a hot
// letter in yellow over the rest of the word in green.
void drawSampleButton(int x1, int y1, int x2, int y2, int pressed, const char* hot, const char* rest) {
  drawPanel(x1 + 2, y1 + 2, x2 - 2, y2 - 2, pressed, 7, 0);
  const int cx = (x1 + x2) / 2, ty = y1 + 10;
  drawShadowText(cx, ty, hot, 14, 8, fontSmall, 4, justifyCentreH, justifyTop);
  drawShadowText(cx, ty, rest, 10, 8, fontSmall, 4, justifyCentreH, justifyTop);
}

// A slider track and its knob at value 0..127.
void drawSampleSlider(int control, int value, int lineColour) {
  const Box& t = editControlRects[control];
  setColour(7);
  drawRectangle(t.left, t.top, t.right, t.bottom);
  drawSliderKnob(16, &t, t.left, t.bottom - 20 - value * 63 / 100, lineColour);
}

TEST(SamplePage, EveryFontAndEveryToolkitRoutine) {
  resetDrawingState();
  setBackgroundColour(0);
  clearScreen();
  setFillColour(8);
  fillBar(0, 0, 639, 479);

  // The logo as the Edit Tone screen's button, normal and held down.
  drawPanel(10, 10, 111, 60, 0, 7, 1);
  drawLogo(19, 23, 1);
  drawPanel(10, 76, 111, 126, 1, 7, 1);
  drawLogo(19, 89, 0);

  // Panels: raised, sunken, outlined, pressed over raised; and buttons. A black
  // box behind them, so that the dark grey outline shows.
  drawPanel(122, 6, 398, 98, 1, 0, 0);
  drawPanel(130, 14, 190, 44, 0, 7, 0);
  drawPanel(205, 14, 265, 44, 1, 7, 0);
  drawPanel(280, 14, 340, 44, 0, 3, 1);
  drawPanel(130, 58, 190, 88, 0, 7, 0);
  drawPanel(130, 58, 190, 88, 2, 7, 0);
  drawLettering("RAISED", 141, 47, 15);
  drawLettering("SUNKEN", 216, 47, 15);
  drawLettering("OUTLINED", 289, 47, 15);
  drawLettering("PRESSED", 144, 91, 15);
  drawSampleButton(200, 56, 244, 86, 0, "H   ", " ELP");
  drawSampleButton(250, 56, 294, 86, 1, "P    ", " ATCH");
  drawPanel(302, 58, 342, 84, 0, 7, 0);
  drawShadowText(322, 66, "OK", 11, 8, fontSmall, 4, justifyCentreH, justifyTop);

  // Groove around the lettering samples.
  drawGroove(130, 104, 390, 136);
  drawLettering("ABCDEFGHIJKLMNOPQRSTUVWXYZ 123-", 136, 110, 15);
  drawLettering("SYNC-1 XMOD ENVELOPE-2 mi", 136, 122, 11);

  // Sliders of the Edit Tone screen's table: knobs, a recoloured arrow pair.
  drawSampleSlider(34, 100, 12);
  drawSampleSlider(35, 40, 9);
  drawSliderKnob(12, &editControlRects[35], editControlRects[35].left, editControlRects[35].bottom - 20 - 40 * 63 / 100, 9);
  drawSampleSlider(41, 127, 9);
  drawLettering("CUTOFF", 408, 17, 15);
  drawLettering("RES", 454, 23, 15);
  drawLettering("LEVEL", 501, 23, 15);
  // The font samples on a black sunken panel.
  drawPanel(8, 146, 400, 471, 1, 0, 1);
  int y = 152;
  for (const FontSample& s : fontSamples) {
    setTextStyle(s.font, s.size);
    setTextJustify(justifyLeft, justifyTop);
    setColour(s.font == fontBitmap8x8 ? 15 : (s.font == fontSmall ? 10 : 11));
    drawText(14, y, s.text);
    const int h = textHeight(s.text);
    const int w = textWidth(s.text);
    SCOPED_TRACE(s.text);
    EXPECT_GT(litPixels(14, y, 14 + w, y + h, 0), 0);
    EXPECT_LE(14 + w, 398);
    y += h + 3;
  }
  EXPECT_LE(y, 475);

  // Shadowed and embossed texts.
  drawGroove(414, 150, 630, 226);
  drawEmbossedText("E D I T", 522, 172, fontSmall, 8, 11, 1, 9, justifyCentreH);
  drawEmbossedText("T O N E", 522, 204, fontSmall, 8, 11, 1, 9, justifyCentreH);
  const int triples[][3] = {{14, 8, 6}, {10, 8, 2}, {11, 8, 3}, {12, 8, 4}, {15, 8, 0}, {15, 8, 7}};
  const char* names[] = {"BROWN", "GREEN", "CYAN", "RED", "BLACK", "GREY"};
  drawPanel(414, 236, 630, 330, 0, 7, 0);
  for (int i = 0; i < 6; ++i)
    drawEmbossedText(names[i], 470 + (i % 2) * 106, 256 + (i / 2) * 28, fontSmall, 6, triples[i][0], triples[i][1],
                     triples[i][2], justifyCentreH);
  drawShadowText(522, 344, "Shadow triplex 5", 15, 0, fontTriplex, 5, justifyCentreH, justifyTop);
  drawShadowText(522, 372, "Triplex 6", 14, 0, fontTriplex, 6, justifyCentreH, justifyTop);
  drawShadowText(522, 404, "Small 4 shadow", 11, 0, fontSmall, 4, justifyCentreH, justifyTop);
  drawShadowText(522, 424, "Bitmap shadow", 10, 0, fontBitmap8x8, 1, justifyCentreH, justifyTop);
  drawShadowText(522, 448, "Centred both ways", 15, 1, fontSmall, 5, justifyCentreH, justifyCentreV);

  std::string path;
  if (const char* out = getenv("SAMPLE_PAGE_OUT"); out && *out) path = out;
  else path = ::testing::TempDir() + "sample-page.png";
  ASSERT_TRUE(writeSnapshot(path.c_str())) << path;
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  fseek(f, 0, SEEK_END);
  EXPECT_GT(ftell(f), 2000);
  fclose(f);
  if (const char* out = getenv("SAMPLE_PAGE_OUT"); out && *out)
    printf("sample page: %s\n", path.c_str());
  else
    std::remove(path.c_str());   // the test's own copy
}

}  // namespace
