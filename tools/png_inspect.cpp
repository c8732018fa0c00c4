// Looks into PNG pictures (window snapshots) for the scripted tests, with the project's own
// PNG reader, so that no image program needs to be installed.
//
//   png_inspect size FILE                  prints "WIDTHxHEIGHT"
//   png_inspect same A B X Y W H           status 0 when the area shows the same pixels in both
//                                          pictures, 1 when it differs
//   png_inspect colours FILE X Y W H       "#RRGGBB COUNT" per colour in the area, most common
//   png_inspect colours FILE X Y W H out   first; with "out" the colours around the area instead
//
// Any other outcome (unreadable file, area outside a picture, bad arguments) prints a reason on
// standard error and ends with status 2, so that a script cannot take a failure for "differs".

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lcd_png.h"

namespace {

constexpr int STATUS_ERROR = 2;

struct Area {
  int x, y, w, h;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

int usage()
{
  fprintf(stderr,
          "usage: png_inspect size FILE\n"
          "       png_inspect same A B X Y W H\n"
          "       png_inspect colours FILE X Y W H [out]\n");
  return STATUS_ERROR;
}

bool parseInt(const char *text, int &value)
{
  char *end = nullptr;
  long v = strtol(text, &end, 10);
  if (!*text || *end || v < 0 || v > 1 << 20) return false;
  value = int(v);
  return true;
}

bool parseArea(char **argv, Area &area)
{
  if (!parseInt(argv[0], area.x) || !parseInt(argv[1], area.y) || !parseInt(argv[2], area.w) ||
      !parseInt(argv[3], area.h) || area.w == 0 || area.h == 0) {
    fprintf(stderr, "png_inspect: bad area %s %s %s %s\n", argv[0], argv[1], argv[2], argv[3]);
    return false;
  }
  return true;
}

bool load(const char *path, RgbPicture &picture)
{
  std::string error;
  if (readPngRgb(path, picture, &error)) return true;
  fprintf(stderr, "png_inspect: cannot read %s: %s\n", path, error.c_str());
  return false;
}

bool fits(const char *path, const RgbPicture &picture, const Area &a)
{
  if (a.x + a.w <= picture.width && a.y + a.h <= picture.height) return true;
  fprintf(stderr, "png_inspect: area %dx%d+%d+%d lies outside %s (%dx%d)\n", a.w, a.h, a.x, a.y, path,
          picture.width, picture.height);
  return false;
}

int same(char **argv)
{
  RgbPicture a, b;
  Area area;
  if (!parseArea(argv + 2, area) || !load(argv[0], a) || !load(argv[1], b) || !fits(argv[0], a, area) ||
      !fits(argv[1], b, area))
    return STATUS_ERROR;
  for (int y = area.y; y < area.y + area.h; y++)
    if (memcmp(a.at(area.x, y), b.at(area.x, y), 3 * size_t(area.w)) != 0) return 1;
  return 0;
}

int colours(char **argv, bool outside)
{
  RgbPicture picture;
  Area area;
  if (!parseArea(argv + 1, area) || !load(argv[0], picture) || !fits(argv[0], picture, area))
    return STATUS_ERROR;
  std::map<uint32_t, long> counts;
  for (int y = 0; y < picture.height; y++)
    for (int x = 0; x < picture.width; x++) {
      if (area.contains(x, y) == outside) continue;
      const uint8_t *p = picture.at(x, y);
      counts[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]]++;
    }
  std::vector<std::pair<uint32_t, long>> sorted(counts.begin(), counts.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](auto &l, auto &r) { return l.second > r.second; });
  for (auto &[colour, count] : sorted) printf("#%06X %ld\n", colour, count);
  return 0;
}

}  // namespace

int main(int argc, char **argv)
{
  if (argc == 3 && strcmp(argv[1], "size") == 0) {
    RgbPicture picture;
    if (!load(argv[2], picture)) return STATUS_ERROR;
    printf("%dx%d\n", picture.width, picture.height);
    return 0;
  }
  if (argc == 8 && strcmp(argv[1], "same") == 0) return same(argv + 2);
  if ((argc == 7 || (argc == 8 && strcmp(argv[7], "out") == 0)) && strcmp(argv[1], "colours") == 0)
    return colours(argv + 2, argc == 8);
  return usage();
}
