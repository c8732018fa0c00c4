/*
 * Turns 4-bit LCD frame buffers into grey PNG files through libpng's write API, and reads PNG
 * files back as RGB through its simplified read API. Each LCD pixel is given the grey the
 * simulator window shows with the backlight off, then repeated scale times across and down.
 * writeLcdPng is writeLcdPngFrames with a single frame. readPngRgb fills its RgbPicture only on
 * success and leaves it empty otherwise.
 */
#include "lcd_png.h"

#include "simuwindow_logic.h"

#include <png.h>

#include <cstdio>
#include <vector>

// The same grey as the window shows with the backlight off.
uint8_t lcdPixelGrey(const pixel_t *buf, int x, int y)
{
  // Maps the pixel's level to the unlit colour and keeps its red channel as the grey.
  return lcdLevelColour(lcdPixelLevel(buf, x, y), false).r;
}

bool writeLcdPngFrames(const char *path, const pixel_t *const *frames, int count, int scale)
{
  // Rejects bad arguments before any file is created. This also bounds the image at 64 frames of
  // 3392 by 1024 pixels each.
  if (!path || !frames || count < 1 || count > 64 || scale < 1 || scale > 16) return false;
  for (int i = 0; i < count; i++)
    if (!frames[i]) return false;
  const int gap = 2 * scale;
  const int width = LCD_W * scale, frameHeight = LCD_H * scale;
  // Only count - 1 gaps are added, so no band follows the last frame. For example, count 2 and
  // scale 3 give a width of 636, a frame height of 192, a gap of 6 and a height of 390.
  const int height = count * frameHeight + (count - 1) * gap;
  std::vector<png_byte> row(width);  // before setjmp: a libpng error returns there
  FILE *f = fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // setjmp returns nonzero when libpng reports an error later. The struct and the file are then
  // released here, and false is returned.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; y++) {
    // Each frame and its following gap make one period. With scale 3, y = 195 gives frame 0 and fy
    // 195, which is in the gap, so the row is white (255). y = 198 starts frame 1 at fy 0.
    int frame = y / (frameHeight + gap), fy = y % (frameHeight + gap);
    for (int x = 0; x < width; x++)
      row[x] = fy < frameHeight ? lcdPixelGrey(frames[frame], x / scale, fy / scale) : 255;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes reach the file only at fclose, so a write failure can surface there.
  return fclose(f) == 0;
}

bool writeLcdPng(const char *path, const pixel_t *buf, int scale)
{
  // The address of buf serves as a one-element frame array.
  return writeLcdPngFrames(path, &buf, 1, scale);
}

static constexpr png_uint_32 MAX_READ_SIDE = 4096;

bool readPngRgb(const char *path, RgbPicture &picture, std::string *error)
{
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  // A null path skips the read, and the error branch reports "no file name" for it.
  bool ok = path && png_image_begin_read_from_file(&image, path);
  // Tools read snapshots of a few hundred pixels; a huge header is a damaged file.
  if (ok && (image.width > MAX_READ_SIDE || image.height > MAX_READ_SIDE)) {
    // The reason is stored where libpng keeps its own messages, so the failure branch reports both
    // kinds the same way.
    snprintf(image.message, sizeof(image.message), "%ux%u pixels is too large", image.width, image.height);
    ok = false;
  }
  if (ok) {
    image.format = PNG_FORMAT_RGB;
    // With format set to PNG_FORMAT_RGB, PNG_IMAGE_SIZE is width * height * 3 bytes. A row stride
    // of 0 tells libpng that rows are packed.
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    ok = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr);
  }
  if (!ok) {
    if (error) *error = path ? image.message : "no file name";
    png_image_free(&image);
    // On failure the caller gets an empty picture (0 x 0, no bytes), never a partial one.
    picture = RgbPicture();
    return false;
  }
  picture.width = int(image.width);
  picture.height = int(image.height);
  return true;
}
