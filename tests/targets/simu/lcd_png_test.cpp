#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "morvex.h"

namespace {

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
  buf[0] = 0x8F;              // (0,0) full ink, (0,1) level 8
  buf[211 + 31 * LCD_W] = 0x30;  // (211,63) level 3
  const std::string path = std::string(MORVEX_TEST_BINARY_DIR) + "/lcd_png_test.png";
  ASSERT_TRUE(writeLcdPng(path.c_str(), buf, 3));
  unsigned w = 0, h = 0;
  auto px = readGreyPng(path, &w, &h);
  ASSERT_EQ(w, 636u);
  ASSERT_EQ(h, 192u);
  auto at = [&](int x, int y) { return int(px[y * w + x]); };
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
  ASSERT_EQ(h, 64u * 2 + 2);
  EXPECT_EQ(px[63 * w], 200);
  EXPECT_EQ(px[64 * w], 255);  // separating band
  EXPECT_EQ(px[66 * w], 0);
  remove(path.c_str());

  EXPECT_FALSE(writeLcdPng(path.c_str(), a, 0));
  EXPECT_FALSE(writeLcdPng(path.c_str(), a, 17));
  EXPECT_FALSE(writeLcdPng(path.c_str(), nullptr, 1));
  EXPECT_FALSE(writeLcdPng("/nonexistent-dir/x.png", a, 1));
}

}  // namespace
