/*
 * Checks the PNG snapshot writer and reader for the LCD frame buffer. writeLcdPng scales each
 * panel pixel into a square block of grey, and writeLcdPngFrames stacks frames with a white band
 * between them. readPngRgb loads a PNG back as RGB and refuses damaged or oversized files, giving
 * a reason. Pictures go under the test binary directory, are decoded with libpng's simplified API
 * and are removed afterwards.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "morvex.h"

namespace {

// Decodes a PNG as 8-bit grey, one byte per pixel in rows of width bytes; returns an empty vector
// if libpng fails, and sets width and height only on success.
std::vector<uint8_t> readGreyPng(const std::string &path, unsigned *width, unsigned *height)
{
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *width = image.width;
  *height = image.height;
  return pixels;
}

TEST(LcdPng, GreyLevelsAsTheUnlitPanelShowsThem)
{
  pixel_t buf[DISPLAY_BUFFER_SIZE] = {};
  // Each byte holds two vertically stacked pixels of one column, the low nibble for the upper row,
  // so 0x8F gives level 15 at (0,0) and level 8 at (0,1).
  buf[0] = 0x8F;              // (0,0) full ink, (0,1) level 8
  // Byte row 31 of the last column holds panel rows 62 and 63; 0x30 leaves row 62 at level 0 and
  // puts level 3 in row 63.
  buf[211 + 31 * LCD_W] = 0x30;  // (211,63) level 3
  const std::string path = std::string(MORVEX_TEST_BINARY_DIR) + "/lcd_png_test.png";
  ASSERT_TRUE(writeLcdPng(path.c_str(), buf, 3));
  unsigned w = 0, h = 0;
  auto px = readGreyPng(path, &w, &h);
  // At scale 3 the 212 x 64 panel becomes 636 x 192.
  ASSERT_EQ(w, 636u);
  ASSERT_EQ(h, 192u);
  auto at = [&](int x, int y) { return int(px[y * w + x]); };
  // Panel pixel (x, y) fills the 3 x 3 block from (3x, 3y). (0,3) and (2,5) are pixel (0,1) at
  // level 8, grey 94, and (633,189) to (635,191) are pixel (211,63) at level 3. (632,189) already
  // belongs to column 210, which is unlit and grey 200, like (3,0) and (0,6).
  struct Case {
    int x, y, grey;
  } cases[] = {
      {0, 0, 0}, {2, 2, 0}, {0, 3, 94}, {2, 5, 94}, {3, 0, 200}, {0, 6, 200}, {635, 191, 160}, {633, 189, 160}, {632, 189, 200},
  };
  for (const auto &c : cases) EXPECT_EQ(at(c.x, c.y), c.grey) << c.x << "," << c.y;
  remove(path.c_str());
}

TEST(LcdPng, StackedFramesAndRefusedArguments)
{
  pixel_t a[DISPLAY_BUFFER_SIZE] = {}, b[DISPLAY_BUFFER_SIZE];
  memset(b, 0xFF, sizeof(b));
  const pixel_t *frames[] = {a, b};
  const std::string path = std::string(MORVEX_TEST_BINARY_DIR) + "/lcd_png_frames.png";
  ASSERT_TRUE(writeLcdPngFrames(path.c_str(), frames, 2, 1));
  unsigned w = 0, h = 0;
  auto px = readGreyPng(path, &w, &h);
  ASSERT_EQ(w, 212u);
  // Two frames at scale 1 are 64 rows each, with a two-row band between them.
  ASSERT_EQ(h, 64u * 2 + 2);
  // Row 63 is the last row of the all-zero frame, so unlit grey; row 66 starts the frame filled
  // with 0xFF, level 15 everywhere, so black.
  EXPECT_EQ(px[63 * w], 200);
  EXPECT_EQ(px[64 * w], 255);  // separating band
  EXPECT_EQ(px[66 * w], 0);
  remove(path.c_str());

  // Scales 0 and 17, a null buffer and a path in a missing directory are each refused with false.
  EXPECT_FALSE(writeLcdPng(path.c_str(), a, 0));
  EXPECT_FALSE(writeLcdPng(path.c_str(), a, 17));
  EXPECT_FALSE(writeLcdPng(path.c_str(), nullptr, 1));
  EXPECT_FALSE(writeLcdPng("/nonexistent-dir/x.png", a, 1));
}

TEST(LcdPng, ReadBackAsRgb)
{
  pixel_t buf[DISPLAY_BUFFER_SIZE] = {};
  buf[0] = 0x8F;  // (0,0) full ink, (0,1) level 8
  const std::string path = std::string(MORVEX_TEST_BINARY_DIR) + "/lcd_png_rgb.png";
  // Scale 2 gives 424 x 128.
  ASSERT_TRUE(writeLcdPng(path.c_str(), buf, 2));
  RgbPicture picture;
  ASSERT_TRUE(readPngRgb(path.c_str(), picture));
  ASSERT_EQ(picture.width, 424);
  ASSERT_EQ(picture.height, 128);
  struct Case {
    int x, y, grey;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {0, 2, 94}, {1, 3, 94}, {2, 0, 200}, {423, 127, 200}};
  // A grey pixel comes back with equal red, green and blue.
  for (const auto &c : cases) {
    const uint8_t *p = picture.at(c.x, c.y);
    EXPECT_EQ(int(p[0]), c.grey) << c.x << "," << c.y;
    EXPECT_EQ(int(p[1]), c.grey) << c.x << "," << c.y;
    EXPECT_EQ(int(p[2]), c.grey) << c.x << "," << c.y;
  }
  remove(path.c_str());
}

// Reads a whole file in 4096-byte chunks; a file that cannot be opened gives an empty string,
// which the caller checks before relying on it.
std::string fileBytes(const std::string &path)
{
  std::string bytes;
  if (FILE *f = fopen(path.c_str(), "rb")) {
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), f)) > 0) bytes.append(chunk, n);
    fclose(f);
  }
  return bytes;
}

TEST(LcdPng, DamagedFilesAreRefusedWithAReason)
{
  const std::string dir = MORVEX_TEST_BINARY_DIR;
  pixel_t buf[DISPLAY_BUFFER_SIZE] = {};
  ASSERT_TRUE(writeLcdPng((dir + "/lcd_png_good.png").c_str(), buf, 1));
  const std::string good = fileBytes(dir + "/lcd_png_good.png");
  ASSERT_FALSE(good.empty());
  // A valid file wider than any snapshot: refused before its pixels are allocated.
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = 5000;
  image.height = 1;
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> row(5000, 128);
  // This is a well-formed grey PNG 5000 pixels wide, so only the reader's size check can refuse
  // it.
  ASSERT_TRUE(png_image_write_to_file(&image, (dir + "/lcd_png_wide.png").c_str(), 0, row.data(), 0, nullptr));
  const std::string wide = fileBytes(dir + "/lcd_png_wide.png");

  const struct {
    const char *what;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"not a picture", "plain text, not a picture"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"5000 pixels wide", wide},
  };
  const std::string path = dir + "/lcd_png_bad.png";
  // Each case overwrites the same file. The picture starts with width 5 so the test can see that a
  // failed read resets it to empty and still fills in a reason.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(c.content.data(), 1, c.content.size(), f);
    fclose(f);
    RgbPicture picture;
    picture.width = 5;
    std::string error;
    EXPECT_FALSE(readPngRgb(path.c_str(), picture, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(picture.width, 0);
    EXPECT_TRUE(picture.rgb.empty());
  }
  RgbPicture picture;
  std::string error;
  // A file that cannot be opened also yields false with an error text.
  EXPECT_FALSE(readPngRgb("/nonexistent-dir/x.png", picture, &error));
  EXPECT_FALSE(error.empty());
  for (const char *name : {"/lcd_png_bad.png", "/lcd_png_good.png", "/lcd_png_wide.png"}) remove((dir + name).c_str());
}

}  // namespace
