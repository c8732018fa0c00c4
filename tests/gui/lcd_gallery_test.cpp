// Draws the gallery of fonts, glyphs and primitives and writes it as a PNG
// (build/tests/lcd-gallery.png, or the path in MORVEX_LCD_GALLERY; tools/lcd-gallery.sh).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "morvex.h"

namespace {

// A line of n consecutive character codes starting at first.
std::string codes(int first, int n)
{
  // Each code is narrowed to char, so codes above 0x7F keep their byte value in the string; first
  // + n must stay within one byte for the row to mean anything.
  std::string s;
  for (int c = first; c < first + n; c++) s += char(c);
  return s;
}

// Four rows of raw codes fill rows 0 to 31 in steps of 8, the normal font's line height, then
// bold, inverted, fixed-width and aligned samples follow.
void pageNormalAndBold()
{
  lcdClear();
  lcdDrawText(0, 0, codes(0x20, 32).c_str());
  lcdDrawText(0, 8, codes(0x40, 32).c_str());
  lcdDrawText(0, 16, codes(0x60, 32).c_str());
  lcdDrawText(0, 24, codes(0x80, 21).c_str());
  lcdDrawText(0, 32, "Bold: ABCDEFGHIJKLMNOPQRSTUVWXYZ", BOLD);
  lcdDrawText(0, 40, "abcdefghijklmnopqrstuvwxyz 0123", BOLD);
  lcdDrawText(1, 48, "Invers", INVERS);
  // lcdNextPos holds the column after the previous run, so adding 3 chains the runs on one row
  // with a gap and no width arithmetic.
  lcdDrawText(lcdNextPos + 3, 48, "Bold invers", BOLD | INVERS);
  lcdDrawText(lcdNextPos + 3, 48, "Fixed iIl1", FIXEDWIDTH);
  // With RIGHT the x is where the text ends, so LCD_W puts it flush against the right border.
  lcdDrawText(LCD_W, 48, "Right", RIGHT);
  lcdDrawText(0, 56, "Left");
  lcdDrawText(LCD_W / 2, 56, "Centre", CENTER);
  lcdDrawText(LCD_W, 56, "Right", RIGHT | INVERS);
}

void pageSmallFonts()
{
  lcdClear();
  lcdDrawText(0, 0, codes(0x20, 40).c_str(), TINYSIZE);
  lcdDrawText(0, 6, codes(0x48, 19).c_str(), TINYSIZE);
  // Drawn at x 90 on the row of the second tiny run, which is only 19 codes long and so ends
  // before it.
  lcdDrawText(90, 6, "TINY 12.5 INVERS", TINYSIZE | INVERS);
  lcdDrawText(0, 13, codes(0x20, 42).c_str(), SMLSIZE);
  lcdDrawText(0, 20, codes(0x4A, 42).c_str(), SMLSIZE);
  lcdDrawText(0, 27, codes(0x74, 12).c_str(), SMLSIZE);
  lcdDrawText(lcdNextPos + 4, 27, codes(0x80, 8).c_str(), SMLSIZE);
  lcdDrawText(lcdNextPos + 4, 27, "Small invers", SMLSIZE | INVERS);
  lcdDrawText(0, 36, "Mid 0123456789 ABC xyz", MIDSIZE);
  lcdDrawText(1, 50, "Mid g@C", MIDSIZE | INVERS);
  lcdDrawText(lcdNextPos + 4, 50, "{|}~\x7f", MIDSIZE);
  // PREC1 puts one digit after the point, so -1234 shows as -123.4, right-aligned on the screen
  // edge.
  lcdDrawNumber(LCD_W, 50, -1234, MIDSIZE | PREC1 | RIGHT);
}

void pageDoubleSize()
{
  lcdClear();
  lcdDrawText(0, 0, "ABCDEFGHIJKLMNOPQRS", DBLSIZE);
  lcdDrawText(0, 16, "TUVWXYZ abcdefghijkl", DBLSIZE);
  lcdDrawText(0, 32, "mnopqrstuvwxyz", DBLSIZE);
  lcdDrawText(0, 48, "0123456789,-.:_", DBLSIZE);
  lcdDrawText(lcdNextPos + 2, 48, codes(0x82, 6).c_str(), DBLSIZE);
  lcdDrawText(LCD_W, 32, "Inv", DBLSIZE | INVERS | RIGHT);
}

void pageBigDigits()
{
  lcdClear();
  // Each XXLSIZE run starts 4 columns after the last, so the three runs share the top of the page.
  lcdDrawText(0, 1, "12:34", XXLSIZE);
  lcdDrawText(lcdNextPos + 4, 1, "-5.6", XXLSIZE);
  lcdDrawText(lcdNextPos + 4, 1, "+,/", XXLSIZE);
  lcdDrawText(0, 48, "XXLSIZE: + , - . / 0-9 :", SMLSIZE);
  // Blink is shown here only because the test holds the tick at 0 before drawing.
  lcdDrawText(0, 56, "Blink phase shown: on", TINYSIZE | BLINK);
}

void pageIconsAndNumbers()
{
  lcdClear();
  lcdDrawText(0, 0, "\x89Rud \x8AS1 \x8BLS \x8CSA \x8DTrmR \x8EThr \x8FMAX");
  lcdDrawText(0, 8, "\x90" "CYC1 \x91TR1 \x92" "CH1 \x93RSSI \x94Lua \x88" "Alt 25@C");
  lcdDrawText(0, 16, "\x82\x83\x84\x85\x86\x87 a~x {x} \x7e\x7f |x|");
  lcdDrawText(0, 24, "PREC1");
  lcdDrawNumber(60, 24, 5, PREC1 | RIGHT);
  lcdDrawNumber(90, 24, -15, PREC1 | RIGHT);
  lcdDrawText(100, 24, "PREC2");
  lcdDrawNumber(160, 24, 5, PREC2 | RIGHT);
  lcdDrawNumber(LCD_W, 24, 12345, PREC2 | RIGHT);
  lcdDrawText(0, 32, "Pad");
  lcdDrawNumber(30, 32, 7, FIXEDWIDTH, 2);
  lcdDrawNumber(50, 32, 42, FIXEDWIDTH, 5);
  lcdDrawText(90, 32, "Hex");
  lcdDrawHexNumber(112, 32, 0xBEEF);
  lcdDrawNumber(LCD_W, 32, 2147483647, RIGHT);
  // 16 swatches 7 wide on an 8-column pitch fill columns 0 to 127 with one blank column between
  // levels.
  for (int g = 0; g < 16; g++) lcdDrawSolidFilledRect(g * 8, 41, 7, 6, FORCE | GREY(g));
  lcdDrawSolidHorizontalLine(130, 42, 82, 0);
  lcdDrawHorizontalLine(130, 45, 82, DOTTED, 0);
  lcdDrawRect(0, 49, 40, 15);
  lcdDrawRect(44, 49, 40, 15, SOLID, ROUND);
  lcdDrawFilledRect(88, 49, 40, 15, 0x11);
  lcdDrawLine(132, 63, 170, 49);
  lcdDrawLine(174, 49, 211, 63, DOTTED);
}

}  // namespace

TEST(LcdGallery, WritesEveryFontGlyphAndPrimitive)
{
  // Pages run in this order and each clears the screen first, so every frame holds one page only.
  void (*pages[])() = {pageNormalAndBold, pageSmallFonts, pageDoubleSize, pageBigDigits, pageIconsAndNumbers};
  std::vector<std::vector<pixel_t>> frames;
  std::vector<const pixel_t *> pointers;
  g_tmr10ms = 0;  // steady blink phase
  for (auto page : pages) {
    page();
    // displayBuf is reused by the next page, so its bytes are copied out now.
    frames.emplace_back(displayBuf, displayBuf + DISPLAY_BUFFER_SIZE);
  }
  // Pointers are taken only after every frame is stored, so no later growth of frames can move the
  // data they point at.
  for (auto &f : frames) {
    pointers.push_back(f.data());
    // A frame of all-zero bytes means its page drew nothing.
    EXPECT_NE(std::count(f.begin(), f.end(), 0), int(f.size())) << "an empty page";
  }
  const char *env = getenv("MORVEX_LCD_GALLERY");
  // An empty variable counts as unset and falls back to the build directory.
  std::string path = env && *env ? env : std::string(MORVEX_TEST_BINARY_DIR) + "/lcd-gallery.png";
  EXPECT_TRUE(writeLcdPngFrames(path.c_str(), pointers.data(), int(pointers.size()), 4)) << path;
}
