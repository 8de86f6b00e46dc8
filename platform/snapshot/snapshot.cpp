/*
 * Hands the framebuffer to libpng's simplified writer as a colour-mapped image, so pixel bytes go
 * out as palette indices and only the 16 palette entries need converting.
 */
#include "platform/snapshot/snapshot.h"
#include "platform/video/graphics.h"
#include <cstring>
#include <png.h>

bool writeSnapshot(const char* path) {
  if (!path || !*path) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = screenWidth;
  image.height = screenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  uint8_t colourMap[16 * 3];
  for (int i = 0; i < 16; ++i) {
    // Entry 6, 0xAA5500, becomes the bytes AA, 55, 00; each cast drops the higher bits.
    colourMap[i * 3] = static_cast<uint8_t>(screenPalette[i] >> 16);
    colourMap[i * 3 + 1] = static_cast<uint8_t>(screenPalette[i] >> 8);
    colourMap[i * 3 + 2] = static_cast<uint8_t>(screenPalette[i]);
  }
  const bool ok = png_image_write_to_file(&image, path, 0, frameBuffer(), screenWidth, colourMap) != 0;
  png_image_free(&image);
  return ok;
}
