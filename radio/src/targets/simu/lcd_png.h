#pragma once
// PNG pictures of frame buffers, for developers and tests.

#include <cstdint>
#include <string>
#include <vector>

#include "simulcd.h"

// Grey of LCD pixel (x, y) of a frame buffer as the unlit panel shows it: level z
// (0 background ... 15 full ink) becomes 200 - 200 * z / 15.
uint8_t lcdPixelGrey(const pixel_t *buf, int x, int y);

// Writes buf (212x64, displayBuf layout) as an 8-bit grey PNG, every LCD pixel a
// scale x scale block (scale 1...16). Returns false when the file cannot be written.
bool writeLcdPng(const char *path, const pixel_t *buf, int scale = 1);

// The same for several frames stacked top to bottom, separated by a white band.
bool writeLcdPngFrames(const char *path, const pixel_t *const *frames, int count, int scale = 1);

// A picture as 8-bit red, green, blue triples, rows top to bottom.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t *at(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
};

// Reads a PNG file of any colour type and depth (window snapshots, the pictures above) as RGB.
// Returns false, with libpng's reason in `error` when given, for a missing or malformed file.
bool readPngRgb(const char *path, RgbPicture &picture, std::string *error = nullptr);
