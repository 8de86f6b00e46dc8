// The window shows the framebuffer after refreshes of only what changed: every
// changed band of rows, each as wide as its changes, and the pointer where it is
// now and nowhere it was. SDL's dummy video driver keeps the window in memory (its
// screen is 1024x768: the scale is 1).
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>

#include "platform/input/mouse.h"
#include "platform/presentation/presenter.h"
#include "platform/presentation/private/presenter_backend.h"
#include "platform/video/graphics.h"

namespace {

// The framebuffer with the pointer drawn over it, as the window should show it.
std::vector<uint32_t> expectedPicture() {
  std::vector<uint32_t> argb(size_t(screenWidth) * screenHeight);
  convertFrameToArgb(frameBuffer(), argb.data());
  int x, y;
  if (mousePointerShown(x, y)) drawPointerOverlay(argb.data(), x, y);
  return argb;
}

// The number of window pixels that differ from the scaled expected picture.
int wrongPixels() {
  std::vector<uint32_t> shown;
  int w = 0, h = 0;
  if (!presenterReadShown(shown, w, h) || w % screenWidth != 0 || w / screenWidth != h / screenHeight) return -1;
  int scale = w / screenWidth;
  std::vector<uint32_t> want = expectedPicture();
  int wrong = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (shown[size_t(y) * w + x] != (want[size_t(y / scale) * screenWidth + x / scale] & 0xFFFFFF)) wrong++;
  return wrong;
}

TEST(WindowRefresh, ChangedBandsAndThePointerReachTheWindow) {
  unsetenv("JXP_VIDEO");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!presenterOpen()) GTEST_SKIP() << presenterErrorText();
  setFillColour(1);
  fillBar(0, 0, screenWidth - 1, screenHeight - 1);
  mouseModelReset();
  mouseDriverReset();
  mouseDriverShow();
  mouseFeedPosition(100, 100);
  presenterRefreshNow();
  EXPECT_EQ(wrongPixels(), 0) << "whole frame";

  // Bands apart, a band whose changes lie at both ends of different rows, the
  // last row and column, and the pointer moved away from where it was drawn.
  setFillColour(14);
  fillBar(300, 200, 340, 230);
  putPixel(0, 50, 4);
  putPixel(screenWidth - 1, 51, 4);
  putPixel(screenWidth - 1, screenHeight - 1, 12);
  mouseFeedPosition(400, 300);
  presenterRefreshChanged();
  EXPECT_EQ(wrongPixels(), 0) << "after a refresh of what changed";

  // More bands than are sent one by one, and the pointer gone.
  for (int row = 0; row < screenHeight; row += 7) putPixel((row * 13) % screenWidth, row, row & 15);
  mouseDriverHide();
  presenterRefreshChanged();
  EXPECT_EQ(wrongPixels(), 0) << "after many bands";
  presenterClose();
}

}  // namespace
