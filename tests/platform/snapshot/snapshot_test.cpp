// PNG snapshots of the framebuffer, read back with libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <cstdio>
#include <string>
#include <vector>
#include "platform/snapshot/snapshot.h"
#include "platform/video/graphics.h"

namespace {

// Draws a known picture into the framebuffer, saves it as a PNG and checks the file twice: its raw
// header bytes first, then its decoded pixels against the palette. The fixture clears the screen
// to colour 0 before each test, so no earlier drawing shows in the picture. Paths that cannot be
// written must give false.
class Snapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    setBackgroundColour(0);
    clearScreen();
  }
};

TEST_F(Snapshot, IsAFourBitPalettePngOfTheFramebuffer) {
  for (int c = 0; c < 16; ++c) {
    setFillColour(c);
    fillBar(c * 40, 0, c * 40 + 39, 479);
  }
  setColour(15);
  drawLine(0, 0, 639, 479);
  const std::string path = ::testing::TempDir() + "snapshot_test.png";
  ASSERT_TRUE(writeSnapshot(path.c_str()));

  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The signature takes 8 bytes, the chunk's length and type 4 each, width and height 4 each, so
  // bit depth is byte 24 and colour type byte 25.
  unsigned char head[26];
  ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
  std::fclose(f);
  EXPECT_EQ(head[24], 4) << "bit depth";
  EXPECT_EQ(head[25], 3) << "colour type: palette";

  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  EXPECT_EQ(img.colormap_entries, 16u);
  // Asking for RGB makes libpng expand the palette, so colours are compared and not indexes.
  img.format = PNG_FORMAT_RGB;
  ASSERT_EQ(img.width, static_cast<unsigned>(screenWidth));
  ASSERT_EQ(img.height, static_cast<unsigned>(screenHeight));
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr));
  int mismatches = 0;
  for (int i = 0; i < screenWidth * screenHeight; ++i) {
    const uint32_t want = screenPalette[frameBuffer()[i]];
    const uint32_t got = (rgb[i * 3] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2];
    mismatches += want != got;
  }
  EXPECT_EQ(mismatches, 0);
  std::remove(path.c_str());
}

TEST_F(Snapshot, FailureIsReported) {
  EXPECT_FALSE(writeSnapshot("/nonexistent-dir/shot.png"));
  EXPECT_FALSE(writeSnapshot(""));
  EXPECT_FALSE(writeSnapshot(nullptr));
}

}  // namespace
