/*
 * Checks the LCD drawing layer by reading displayBuf directly, where each byte holds two
 * vertically adjacent pixels: the even row in the low nibble, the odd row in the high one, at
 * index x + (y / 2) * LCD_W. The helpers pixel, setPixel, frame and inkPixels read and write that
 * layout, so most tests either compare whole frame snapshots or sets of lit pixels. Many tests
 * draw a thing twice, once the hard way and once through simpler calls, and require identical
 * frames. The fixture clears the screen, the tick and the text position globals before each test,
 * because blinking reads g_tmr10ms and text calls report through lcdNextPos, lcdLastLeftPos and
 * lcdLastRightPos.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "morvex.h"

namespace {

// Example: (100, 33) reads byte 16 * LCD_W + 100 and, as 33 is odd, its high nibble.
int pixel(coord_t x, coord_t y)
{
  pixel_t b = displayBuf[x + (y / 2) * LCD_W];
  return (y & 1) ? b >> 4 : b & 0x0F;
}

// Only the pixel's own nibble changes; level must be 0..15 or on even rows it spills into the
// odd-row neighbour.
void setPixel(coord_t x, coord_t y, int level)
{
  pixel_t &b = displayBuf[x + (y / 2) * LCD_W];
  b = (y & 1) ? (b & 0x0F) | (level << 4) : (b & 0xF0) | level;
}

// A copy, so later drawing does not change the snapshot.
std::vector<pixel_t> frame()
{
  return std::vector<pixel_t>(displayBuf, displayBuf + DISPLAY_BUFFER_SIZE);
}

// The lit pixels of the screen, for readable failure messages.
std::set<std::pair<int, int>> inkPixels()
{
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < LCD_H; y++)
    for (int x = 0; x < LCD_W; x++)
      if (pixel(x, y)) out.insert({x, y});
  return out;
}

// A screen where every pixel has a different, non-zero level pattern.
void fillNoise()
{
  // ORing 0x11 sets the lowest bit of both nibbles, so no pixel is level 0 and any erase, XOR or
  // fill shows up as a change.
  for (int i = 0; i < DISPLAY_BUFFER_SIZE; i++) displayBuf[i] = uint8_t(i * 37 + 11) | 0x11;
}

class Lcd : public ::testing::Test {
 protected:
  void SetUp() override
  {
    g_tmr10ms = 0;
    lcdClear();
    // Drawing calls leave these positions behind; zeroing them keeps one test's text from
    // affecting the next.
    lcdNextPos = lcdLastLeftPos = lcdLastRightPos = 0;
  }
};

// ---------------------------------------------------------------------------
// Buffer layout and the pixel write

TEST_F(Lcd, PixelMapsToByteAndNibble)
{
  struct Case {
    coord_t x, y;
    int index;
    uint8_t value;
  } cases[] = {
      {0, 0, 0, 0x0F},     {0, 1, 0, 0xF0},       {211, 0, 211, 0x0F},       {5, 2, 212 + 5, 0x0F},
      {100, 33, 16 * 212 + 100, 0xF0}, {211, 63, 31 * 212 + 211, 0xF0}, {0, 8, 848, 0x0F}, {0, 56, 7 * 848, 0x0F},
  };
  // The whole buffer is checked, not just the target byte, so a write to a wrong index also fails.
  // The {0, 8, 848} case shows eight rows span four byte rows of 212.
  for (const auto &c : cases) {
    lcdClear();
    lcdDrawPoint(c.x, c.y, FORCE);
    for (int i = 0; i < DISPLAY_BUFFER_SIZE; i++)
      ASSERT_EQ(displayBuf[i], i == c.index ? c.value : 0) << "pixel " << c.x << "," << c.y << " byte " << i;
  }
}

// In these cases the ink written is 15 minus the GREY argument: GREY(11) gives 4, GREY(8) gives 7,
// GREY(15) gives 0. Without FORCE the ink is XORed (5 ^ 15 = 10), and FILL_WHITE only paints a
// pixel that is 0.
TEST_F(Lcd, PixelWriteModesAndGreyLevels)
{
  struct Case {
    int before;
    LcdFlags att;
    int after;
  } cases[] = {
      {0, FORCE, 15},
      {0, FORCE | GREY(11), 4},
      {0, FORCE | GREY_DEFAULT, 4},
      {0, FORCE | GREY(15), 0},
      {3, FORCE | GREY(11), 7},  // ORed
      {5, 0, 10},                // XOR with full ink
      {5, GREY(8), 5 ^ 7},
      {15, ERASE, 0},
      {15, ERASE | GREY(11), 11},
      {0, FILL_WHITE | FORCE, 15},
      {7, FILL_WHITE | FORCE, 7},  // only background is touched
      {7, FILL_WHITE, 7},
      {9, FILL_WHITE | ERASE, 9},
  };
  for (const auto &c : cases) {
    // Both parities are tried so each case is checked in the low and the high nibble.
    for (int y : {20, 21}) {
      lcdClear();
      setPixel(30, y, c.before);
      setPixel(30, y ^ 1, 6);  // the other nibble of the byte stays
      lcdDrawPoint(30, y, c.att);
      EXPECT_EQ(pixel(30, y), c.after) << "before " << c.before << " att 0x" << std::hex << c.att << " y " << y;
      EXPECT_EQ(pixel(30, y ^ 1), 6);
    }
  }
}

TEST_F(Lcd, FillWhiteLooksAtItsOwnNibbleOnly)
{
  // Pixel (40, 1) lives in the same byte as (40, 0); its level 9 must not make (40, 0) look
  // already painted.
  setPixel(40, 1, 9);
  lcdDrawPoint(40, 0, FILL_WHITE | FORCE);
  EXPECT_EQ(pixel(40, 0), 15);
  EXPECT_EQ(pixel(40, 1), 9);
}

TEST_F(Lcd, PointsOffScreenAreDropped)
{
  fillNoise();
  auto before = frame();
  // {-212, 2} would compute index -212 + 1 * 212 = 0, a valid byte, so only a separate x bound
  // keeps it out; the INT extremes check that the bounds test does not overflow.
  const coord_t cases[][2] = {{-1, 0}, {212, 0}, {0, 64}, {0, -1}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-212, 2}};
  for (const auto &c : cases) {
    EXPECT_TRUE(lcdIsPointOutside(c[0], c[1]));
    lcdDrawPoint(c[0], c[1], FORCE);
  }
  EXPECT_FALSE(lcdIsPointOutside(0, 0));
  EXPECT_FALSE(lcdIsPointOutside(211, 63));
  EXPECT_EQ(frame(), before);
}

// ---------------------------------------------------------------------------
// Lines and areas

TEST_F(Lcd, XorDrawingTwiceRestoresTheScreen)
{
  // The strip is a 1-bit bitmap header and bytes; att 0 draws without FORCE, so every shape is
  // XORed.
  static const uint8_t strip[] = {3, 10, 0x81, 0xFF, 0x42, 0x03, 0x02, 0x01, 0xAA, 0x55, 0xF0, 0x0F, 0x33, 0xCC};
  struct Case {
    const char *name;
    void (*draw)();
  } cases[] = {
      {"line", [] { lcdDrawLine(3, 60, 200, 2, SOLID, 0); }},
      {"dotted line", [] { lcdDrawLine(-20, 5, 250, 70, DOTTED, 0); }},
      {"rect", [] { lcdDrawRect(10, 10, 50, 30); }},
      {"round rect", [] { lcdDrawRect(10, 10, 50, 30, SOLID, ROUND); }},
      {"filled rect", [] { lcdDrawFilledRect(100, 3, 90, 50, 0x11); }},
      {"1-bit bitmap", [] { lcdDraw1bitBitmap(50, 20, strip, 1); }},
      {"1-bit inverted", [] { lcdDraw1bitBitmap(209, 60, strip, 0, INVERS); }},
  };
  for (const auto &c : cases) {
    fillNoise();
    auto before = frame();
    c.draw();
    // The first draw must change the frame, or a shape that draws nothing would pass the restore
    // check.
    EXPECT_NE(frame(), before) << c.name;
    c.draw();
    EXPECT_EQ(frame(), before) << c.name;
  }
}

TEST_F(Lcd, HorizontalLinePatternAndClipping)
{
  struct Case {
    coord_t x, w;
    uint8_t pat;
    // Worked case x -3 with 0x0F: column 0 is step 3 of the pattern, bit 3 set, so lit; columns 1
    // to 4 are steps 4 to 7, clear; the pattern then repeats from column 5.
    const char *row;  // columns 0..23 of row 5
  } cases[] = {
      {2, 16, 0x0F, "..####....####.........."},
      {0, 8, DOTTED, "#.#.#.#................."},
      {-3, 12, 0x0F, "#....####..............."},  // the phase counts from x
      {4, 0, SOLID, "........................"},
      {4, -3, SOLID, "........................"},
  };
  for (const auto &c : cases) {
    lcdClear();
    lcdDrawHorizontalLine(c.x, 5, c.w, c.pat, FORCE);
    std::string row;
    for (int x = 0; x < 24; x++) row += pixel(x, 5) ? '#' : '.';
    EXPECT_EQ(row, c.row) << "x " << c.x << " w " << c.w;
    // The count of lit pixels must match the row, so nothing was drawn outside columns 0..23 of
    // row 5.
    EXPECT_EQ(inkPixels().size(), size_t(std::count(row.begin(), row.end(), '#')));
  }

  lcdClear();
  // Clipped to columns 200..211, twelve pixels.
  lcdDrawHorizontalLine(200, 7, 1000, SOLID, FORCE);
  EXPECT_EQ(inkPixels().size(), 12u);
  lcdDrawHorizontalLine(212, 8, 5, SOLID, FORCE);
  lcdDrawHorizontalLine(0, 64, 5, SOLID, FORCE);
  lcdDrawHorizontalLine(0, -1, 5, SOLID, FORCE);
  // INT_MIN + INT_MAX is -1, so the line ends left of the screen; like the rows 64 and -1 and the
  // column 212, it adds nothing.
  lcdDrawHorizontalLine(INT_MIN, 9, INT_MAX, SOLID, FORCE);
  EXPECT_EQ(inkPixels().size(), 12u);

  lcdClear();
  // A negative width draws leftwards, covering columns x + w to x - 1.
  lcdDrawSolidHorizontalLine(20, 5, -5, FORCE);
  EXPECT_EQ(inkPixels(), (std::set<std::pair<int, int>>{{15, 5}, {16, 5}, {17, 5}, {18, 5}, {19, 5}}));
}

TEST_F(Lcd, VerticalLineRowsAndDots)
{
  auto rows = [](coord_t y, coord_t h, uint8_t pat) {
    lcdClear();
    lcdDrawVerticalLine(7, y, h, pat, FORCE);
    std::string s;
    for (int r = 0; r < 12; r++) s += pixel(7, r) ? '#' : '.';
    return s;
  };
  // Both DOTTED cases light rows 1, 3, 5 and 7 although they start on different rows.
  EXPECT_EQ(rows(0, 8, DOTTED), ".#.#.#.#....");
  EXPECT_EQ(rows(1, 7, DOTTED), ".#.#.#.#....");
  EXPECT_EQ(rows(2, 4, SOLID), "..####......");
  // A negative height draws upwards: y 6 with height -4 covers the same rows 2..5 as y 2 with
  // height 4.
  EXPECT_EQ(rows(6, -4, SOLID), "..####......");
  EXPECT_EQ(rows(-3, 6, SOLID), "###.........");
  EXPECT_EQ(rows(3, 6, 0x03), "...##.......");

  lcdClear();
  // Clipped to rows 60..63 of column 3; the other calls start or end off screen and draw nothing.
  lcdDrawVerticalLine(3, 60, 100, SOLID, FORCE);
  lcdDrawVerticalLine(4, INT_MIN, INT_MAX, SOLID, FORCE);
  lcdDrawVerticalLine(212, 0, 10, SOLID, FORCE);
  lcdDrawVerticalLine(-1, 0, 10, SOLID, FORCE);
  lcdDrawVerticalLine(5, 64, -10, SOLID, FORCE);
  std::set<std::pair<int, int>> expected = {{3, 60}, {3, 61}, {3, 62}, {3, 63}};
  EXPECT_EQ(inkPixels(), expected);
}

// The line walk exactly as stated, step by step, for comparison.
std::set<std::pair<int, int>> referenceLine(int x1, int y1, int x2, int y2, uint8_t pat)
{
  std::set<std::pair<int, int>> out;
  int dx = abs(x2 - x1), dy = abs(y2 - y1);
  int sx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, sy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
  auto plot = [&](int x, int y, int along) {
    if ((pat & (1 << (along & 7))) && !lcdIsPointOutside(x, y)) out.insert({x, y});
  };
  // Only a strictly steeper line walks along y; dx equal to dy takes the x branch.
  if (dx < dy) {
    int e = dy / 2;
    for (int i = 0; i <= dy; i++) {
      plot(x1, y1, y1);
      e += dx;
      if (e >= dy) {
        x1 += sx;
        e -= dy;
      }
      y1 += sy;
    }
  }
  else {
    int e = dx / 2;
    for (int i = 0; i <= dx; i++) {
      plot(x1, y1, x1);
      e += dy;
      x1 += sx;
      if (e >= dx) {
        y1 += sy;
        e -= dx;
      }
    }
  }
  return out;
}

TEST_F(Lcd, SlopedLinesFollowTheIntegerWalk)
{
  // Trace 0,0 to 4,2: dx 4, dy 2, e starts at 2. Plot (0,0), e 4 reaches dx so y becomes 1 for the
  // next point; plot (1,1), e 2; plot (2,1), e 4 so y becomes 2; plot (3,2) and (4,2).
  lcdDrawLine(0, 0, 4, 2, SOLID, FORCE);
  EXPECT_EQ(inkPixels(), (std::set<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
  lcdClear();
  lcdDrawLine(0, 0, 1, 3, SOLID, FORCE);
  EXPECT_EQ(inkPixels(), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));

  struct Case {
    int x1, y1, x2, y2;
    uint8_t pat;
  } cases[] = {
      {0, 10, 15, 10, DOTTED},  {5, 5, 5, 5, SOLID},     {211, 63, 0, 0, SOLID},    {-50, -20, 300, 90, SOLID},
      {300, 90, -50, -20, 0x0F}, {-500, 40, 600, 10, SOLID}, {100, -300, 80, 400, DOTTED}, {30, 100, 60, -100, 0x81},
      {250, 10, 220, 60, SOLID}, {-10, 70, -1, 80, SOLID},
  };
  for (const auto &c : cases) {
    lcdClear();
    lcdDrawLine(c.x1, c.y1, c.x2, c.y2, c.pat, FORCE);
    EXPECT_EQ(inkPixels(), referenceLine(c.x1, c.y1, c.x2, c.y2, c.pat))
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST_F(Lcd, FarAwayLineEndsDrawOnlyTheVisiblePart)
{
  // Ends a billion columns away must still light all 212 pixels of row 0.
  lcdDrawLine(-1000000000, 0, 1000000000, 0, SOLID, FORCE);
  lcdDrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, SOLID, FORCE);
  int row0 = 0;
  for (int x = 0; x < LCD_W; x++) row0 += pixel(x, 0) != 0;
  EXPECT_EQ(row0, LCD_W);
}

TEST_F(Lcd, RectangleCornersAndRounding)
{
  const std::pair<int, int> corners[] = {{10, 20}, {19, 20}, {10, 25}, {19, 25}};
  lcdDrawRect(10, 20, 10, 6);
  for (auto [x, y] : corners) EXPECT_EQ(pixel(x, y), 15) << x << "," << y;
  // 28 pixels: two full rows of 10 plus two sides of 4, as the sides leave out the corner rows.
  EXPECT_EQ(inkPixels().size(), 2u * 10 + 2u * 4);

  lcdClear();
  lcdDrawRect(10, 20, 10, 6, SOLID, ROUND);
  // ROUND drops exactly the four corner pixels; their neighbours stay lit.
  for (auto [x, y] : corners) EXPECT_EQ(pixel(x, y), 0) << x << "," << y;
  EXPECT_EQ(pixel(11, 20), 15);
  EXPECT_EQ(pixel(10, 21), 15);

  lcdClear();
  lcdDrawSquare(0, 0, 4, FORCE);
  // A 4 by 4 outline has 16 - 4 inner pixels, 12.
  EXPECT_EQ(inkPixels().size(), 12u);
}

TEST_F(Lcd, FilledRectangleHatchAndRoundRows)
{
  lcdDrawFilledRect(0, 0, 8, 3, 0x01, FORCE);
  // The one-bit hatch moves one column left on each row: column 0, then 7, then 6.
  EXPECT_EQ(inkPixels(), (std::set<std::pair<int, int>>{{0, 0}, {7, 1}, {6, 2}}));

  lcdClear();
  lcdDrawFilledRect(0, -2, 8, 4, 0x01, FORCE);  // rows above the screen still turn the hatch
  // The hatch is counted from the first row at y -2, so row 0 is its third row and lights column
  // 6, as in the case above.
  EXPECT_EQ(inkPixels(), (std::set<std::pair<int, int>>{{6, 0}, {5, 1}}));

  lcdClear();
  lcdDrawFilledRect(5, 5, 6, 3, SOLID, ROUND | FORCE);
  std::string rows;
  for (int y = 5; y < 8; y++) {
    for (int x = 4; x < 12; x++) rows += pixel(x, y) ? '#' : '.';
    rows += '|';
  }
  // The rounded fill loses one column at each end of its top and bottom rows: columns 6..9 against
  // 5..10.
  EXPECT_EQ(rows, "..####..|.######.|..####..|");

  lcdClear();
  // Clipped to rows 60..63, 4 * LCD_W pixels; the INT call ends at column and row -1 and adds
  // none.
  lcdDrawSolidFilledRect(-5, 60, 1000, 1000, FORCE);
  lcdDrawSolidFilledRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, FORCE);
  EXPECT_EQ(inkPixels().size(), 4u * LCD_W);
}

TEST_F(Lcd, InvertLineComplementsEightRows)
{
  fillNoise();
  auto before = frame();
  lcdInvertLine(2);
  for (int i = 0; i < DISPLAY_BUFFER_SIZE; i++) {
    bool inside = i >= 2 * 848 && i < 3 * 848;
    ASSERT_EQ(displayBuf[i], inside ? uint8_t(~before[i]) : before[i]) << i;
  }
  lcdInvertLine(-1);
  lcdInvertLine(8);
  lcdInvertLine(127);
  lcdInvertLine(2);
  EXPECT_EQ(frame(), before);
  lcdClear();
  EXPECT_EQ(std::count(displayBuf, displayBuf + DISPLAY_BUFFER_SIZE, 0), DISPLAY_BUFFER_SIZE);
}

// ---------------------------------------------------------------------------
// Fonts and glyphs

TEST_F(Lcd, DigitsAndSpaceShareOneWidthPerFont)
{
  struct Case {
    const char *name;
    LcdFlags font;
    int digit;
  } cases[] = {
      {"normal", 0, 5}, {"bold", BOLD, 5}, {"tiny", TINYSIZE, 3}, {"small", SMLSIZE, 4},
      {"mid", MIDSIZE, 6}, {"double", DBLSIZE, 8}, {"xxl", XXLSIZE, 20},
  };
  for (const auto &c : cases) {
    // Space is not checked for XXLSIZE; the width of "0123" adds one gap column per character, 4 *
    // (digit + 1).
    for (char d = '0'; d <= '9'; d++) EXPECT_EQ(getCharWidth(d, c.font), c.digit) << c.name << " " << d;
    if (c.font != XXLSIZE) EXPECT_EQ(getCharWidth(' ', c.font), c.digit) << c.name;
    EXPECT_EQ(getTextWidth("0123", 0, c.font), 4 * (c.digit + 1)) << c.name;
  }
}

TEST_F(Lcd, ProportionalGlyphWidths)
{
  struct Case {
    LcdFlags font;
    const char *narrow, *wide;
  } cases[] = {
      {0, "i", "M"}, {0, ".", "0"}, {0, "!", "W"}, {BOLD, "i", "M"}, {TINYSIZE, "!", "M"}, {SMLSIZE, "i", "M"},
      {MIDSIZE, "!", "M"}, {DBLSIZE, ":", "M"}, {DBLSIZE, ".", "0"}, {XXLSIZE, ":", "0"}, {XXLSIZE, ".", "8"},
  };
  for (const auto &c : cases) {
    EXPECT_LT(getCharWidth(c.narrow[0], c.font), getCharWidth(c.wide[0], c.font))
        << "font 0x" << std::hex << c.font << " " << c.narrow << " " << c.wide;
    EXPECT_GT(getCharWidth(c.narrow[0], c.font), 0);
  }
  EXPECT_EQ(getTextWidth("iii"), 3 * (getCharWidth('i', 0) + 1));
  EXPECT_EQ(getTextWidth("iiiMMM", 3), getTextWidth("iii"));
  // the width wraps at 256
  std::string wide(60, 'M');
  // With 'M' 5 wide, 60 * 6 = 360 wraps to 104.
  EXPECT_EQ(getTextWidth(wide.c_str()), uint8_t(60 * (getCharWidth('M', 0) + 1)));
}

TEST_F(Lcd, CompactOrderOfBoldAndDoubleSize)
{
  // Returns the table pointer, so the checks compare which glyph slot is used, not the pixels.
  auto data = [](unsigned char c, LcdFlags flags) {
    PatternData p;
    getCharPattern(&p, c, flags);
    return p.data;
  };
  // '/' takes the underscore's slot
  EXPECT_EQ(data('/', DBLSIZE), data('_', DBLSIZE));
  EXPECT_EQ(data('/', BOLD), data('_', BOLD));
  // Double-size glyphs sit 20 bytes apart and bold ones 5, so these pin slots: '_' to slot 4 and
  // 'z' to slot 67 of the double-size table.
  EXPECT_EQ(data('_', DBLSIZE), font_10x14 + 4 * 20);
  EXPECT_EQ(data(',', DBLSIZE), font_10x14 + 1 * 20);
  EXPECT_EQ(data(':', BOLD), font_5x7_B + 15 * 5);
  EXPECT_EQ(data('A', BOLD), font_5x7_B + 16 * 5);
  EXPECT_EQ(data('z', DBLSIZE), font_10x14 + 67 * 20);
  // bold falls back to the normal glyph, double size to a blank cell
  EXPECT_EQ(data('+', BOLD), data('+', 0));
  EXPECT_EQ(data(0x89, BOLD), data(0x89, 0));
  EXPECT_EQ(data(' ', BOLD), font_5x7_B);
  EXPECT_EQ(data('+', DBLSIZE), data(' ', DBLSIZE));
  EXPECT_EQ(data(0x83, DBLSIZE), font_10x14_extra + 3 * 20);
  EXPECT_EQ(data(0x85, SMLSIZE), font_4x6_extra + 5 * 5);
  EXPECT_EQ(data('0', XXLSIZE), font_22x38_num + 5 * 110);

  // "+%(" have no double-size glyph, so they draw blank cells yet still advance by the space
  // width.
  lcdDrawText(0, 0, "+%(", DBLSIZE);
  EXPECT_TRUE(inkPixels().empty());
  EXPECT_EQ(lcdNextPos, 3 * (getCharWidth(' ', DBLSIZE) + 1));
}

TEST_F(Lcd, CharactersAFontDoesNotHoldStayInsideTheirCell)
{
  struct Case {
    unsigned char c;
    LcdFlags font;
    unsigned char same;
  } cases[] = {
      {'a', TINYSIZE, 'A'}, {'~', TINYSIZE, ' '}, {0xFF, 0, ' '}, {0x95, 0, ' '}, {0x10, 0, ' '},
      {0x90, SMLSIZE, ' '}, {0x80 + 8, DBLSIZE, ' '}, {0xF0, MIDSIZE, ' '},
  };
  for (const auto &c : cases) {
    PatternData a, b;
    getCharPattern(&a, c.c, c.font);
    getCharPattern(&b, c.same, c.font);
    EXPECT_EQ(a.data, b.data) << int(c.c);
  }
  for (LcdFlags font : {0, BOLD, TINYSIZE, SMLSIZE, MIDSIZE, DBLSIZE, XXLSIZE}) {
    // Every code in every font is drawn inverted near the bottom-right corner, where most cells
    // are clipped; only completing the loop is checked.
    for (int c = 1; c < 256; c++) lcdDrawChar(205, 60, c, font | INVERS);
  }
  // Letters get a 22-column blank cell in the digit font, wider than its 20-column digits.
  EXPECT_EQ(getCharWidth('A', XXLSIZE), 22);  // a blank cell for letters in the digit font
}

// Ink of glyph column col, row k, read from the table.
bool glyphBit(unsigned char c, LcdFlags flags, int col, int k)
{
  PatternData p;
  getCharPattern(&p, c, flags);
  // Glyphs are stored column by column, each column using height rounded up to whole bytes, with
  // bit k % 8 of byte k / 8 as row k.
  int lines = (p.height + 7) / 8;
  return p.data[col * lines + k / 8] & (1 << (k % 8));
}

// A character replaces its cell, the gap column and the blank row below; inverted, it also
// gets a solid row above and a solid column before it.
TEST_F(Lcd, GlyphCellAndFrame)
{
  // The frame expectations below assume 'M' occupies columns 10..14.
  ASSERT_EQ(getCharWidth('M', 0), 5);
  for (bool inverted : {false, true}) {
    // The fill is the opposite of the ink, so untouched, blanked and inked pixels are all told
    // apart.
    memset(displayBuf, inverted ? 0x00 : 0xFF, DISPLAY_BUFFER_SIZE);
    const int background = inverted ? 0 : 15;
    lcdDrawChar(10, 8, 'M', inverted ? INVERS : 0);
    EXPECT_EQ(lcdNextPos, 10 + 5 + 1);
    for (int x = 8; x <= 17; x++) {
      for (int y = 6; y <= 16; y++) {
        int expected;
        // The glyph covers 10..14 by 8..14; column 15 and row 15 are its gap and blank row; column
        // 9 and row 7 are the frame, lit only when inverted.
        if (x < 9 || x > 15 || y < 7 || y > 15)
          expected = background;  // outside: untouched
        else if (x == 9 || y == 7)
          expected = inverted ? 15 : background;  // frame column and row
        else if (x == 15 || y == 15)
          expected = inverted ? 15 : 0;  // gap column, blank row
        else
          expected = glyphBit('M', 0, x - 10, y - 8) != inverted ? 15 : 0;
        EXPECT_EQ(pixel(x, y), expected) << x << "," << y << (inverted ? " inverted" : "");
      }
    }
  }

  lcdClear();
  lcdDrawChar(0, 0, 'M', INVERS);  // at the left edge there is no frame column
  EXPECT_EQ(lcdNextPos, 6);
  lcdDrawChar(-3, 20, 'M');  // columns off the screen still advance
  EXPECT_EQ(lcdNextPos, 3);
  // 209 + 5 + 1 = 215, past LCD_W: the position is not clamped.
  lcdDrawChar(209, 20, 'M');
  EXPECT_EQ(lcdNextPos, 215);
}

TEST_F(Lcd, LargeFontsWriteNoBlankRows)
{
  memset(displayBuf, 0xFF, DISPLAY_BUFFER_SIZE);
  // On an all-lit screen rows 9 and 22 must stay lit across the cell, so the mid font writes no
  // row above or below its glyph.
  lcdDrawChar(20, 10, '1', MIDSIZE);
  for (int x = 19; x < 30; x++) {
    EXPECT_EQ(pixel(x, 9), 15) << x;
    EXPECT_EQ(pixel(x, 22), 15) << x;
  }
  lcdDrawChar(60, 20, '1', DBLSIZE | INVERS);
  // Row 19 stays lit above the inverted double-size glyph.
  for (int x = 58; x < 72; x++) EXPECT_EQ(pixel(x, 19), 15) << x;
}

TEST_F(Lcd, SmallFontCarriesASeventhRow)
{
  // 'g' reaches below the 6-row cell; '1' does not
  lcdDrawChar(10, 10, 'g', SMLSIZE);
  // Row 16 is the seventh row below y 10, outside the 6-row cell.
  int below = 0;
  for (int x = 10; x < 16; x++) below += pixel(x, 16) != 0;
  EXPECT_GT(below, 0);
  lcdClear();
  memset(displayBuf, 0xFF, DISPLAY_BUFFER_SIZE);
  lcdDrawChar(10, 10, '1', SMLSIZE);
  // On an all-lit screen row 16 is cleared under '1', so the seventh row is written even when
  // empty.
  for (int x = 10; x < 15; x++) EXPECT_EQ(pixel(x, 16), 0) << x;
}

TEST_F(Lcd, FixedWidthDrawsAbsentColumnsBlank)
{
  ASSERT_LT(getCharWidth('i', 0), 5);
  lcdDrawChar(10, 0, 'i');
  EXPECT_EQ(lcdNextPos, 10 + getCharWidth('i', 0) + 1);
  memset(displayBuf, 0xFF, DISPLAY_BUFFER_SIZE);
  lcdDrawChar(10, 0, 'i', FIXEDWIDTH);
  // FIXEDWIDTH advances by 5 + 1 as 'M' would, and column 15, its gap column, is written blank on
  // an all-lit screen.
  EXPECT_EQ(lcdNextPos, 16);
  for (int y = 0; y < 8; y++) EXPECT_EQ(pixel(15, y), 0) << y;
}

TEST_F(Lcd, QuarterTurnedGlyph)
{
  lcdDrawChar(30, 20, 'F');
  auto upright = inkPixels();
  lcdClear();
  lcdDrawChar(30, 20, 'F', VERTICAL);
  std::set<std::pair<int, int>> turned;
  // The quarter turn maps (x, y) to (y, LCD_H - x); for example (30, 20) becomes (20, 34).
  for (auto [x, y] : upright) turned.insert({y, LCD_H - x});
  EXPECT_EQ(inkPixels(), turned);
}

// Ticks 0..63 show BLINK text and 64..127 hide it, 128 shows it again. With INVERS in the hidden
// phase the text is drawn inverted instead.
TEST_F(Lcd, BlinkFollowsBit6OfTheTick)
{
  struct Case {
    LcdFlags flags;
    tmr10ms_t tick;
    enum { NORMAL, INVERTED, ABSENT } look;
  } cases[] = {
      {BLINK, 0, Case::NORMAL},          {BLINK, 63, Case::NORMAL},         {BLINK, 64, Case::ABSENT},
      {BLINK, 127, Case::ABSENT},        {BLINK, 128, Case::NORMAL},        {BLINK | INVERS, 64, Case::INVERTED},
      {BLINK | INVERS, 0, Case::NORMAL}, {INVERS, 64, Case::INVERTED},     {0, 64, Case::NORMAL},
  };
  g_tmr10ms = 0;
  fillNoise();
  lcdDrawText(20, 16, "Ab1");
  auto normal = frame();
  fillNoise();
  lcdDrawText(20, 16, "Ab1", INVERS);
  auto inverted = frame();
  fillNoise();
  auto untouched = frame();
  // Taken after the inverted draw; the run has the same width either way.
  coord_t end = lcdNextPos;

  for (const auto &c : cases) {
    g_tmr10ms = c.tick;
    fillNoise();
    lcdDrawText(20, 16, "Ab1", c.flags);
    auto expected = c.look == Case::NORMAL ? normal : c.look == Case::INVERTED ? inverted : untouched;
    EXPECT_EQ(frame(), expected) << "flags " << c.flags << " tick " << c.tick;
    // hidden text keeps its place for what follows it
    EXPECT_EQ(lcdNextPos, end);
  }
  g_tmr10ms = 0;
}

// ---------------------------------------------------------------------------
// Text runs

TEST_F(Lcd, TextPositionVariables)
{
  // RIGHT ends the text at x; CENTER keeps lcdLastLeftPos at x while the ink starts w / 2 columns
  // earlier.
  const coord_t w = getTextWidth("Hello");
  struct Case {
    LcdFlags flags;
    coord_t x;
    coord_t next, left, right, firstInk;
  } cases[] = {
      {LEFT, 10, 10 + w, 10, 10 + w, 10},
      {RIGHT, 100, 100 - w, 100 - w, 100, 100 - w},
      {CENTER, 100, 100 - w / 2 + w, 100, 100 - w / 2 + w, 100 - w / 2},
  };
  for (const auto &c : cases) {
    lcdClear();
    lcdDrawText(c.x, 0, "Hello", c.flags);
    EXPECT_EQ(lcdNextPos, c.next) << c.flags;
    EXPECT_EQ(lcdLastLeftPos, c.left) << c.flags;
    EXPECT_EQ(lcdLastRightPos, c.right) << c.flags;
    coord_t first = LCD_W;
    for (auto [x, y] : inkPixels()) first = std::min(first, coord_t(x));
    EXPECT_EQ(first, c.firstInk) << c.flags;
  }

  lcdDrawText(10, 20, "12", MIDSIZE);
  EXPECT_EQ(lcdNextPos, 10 + getTextWidth("12", 0, MIDSIZE));
  // For MIDSIZE the right position is one past lcdNextPos.
  EXPECT_EQ(lcdLastRightPos, lcdNextPos + 1);

  lcdDrawCenteredText(40, "Centre");
  EXPECT_EQ(lcdLastLeftPos, (LCD_W - getTextWidth("Centre")) / 2);
}

// Draws each piece at its own place; the result must equal one run with control bytes.
TEST_F(Lcd, ControlBytesInTextRuns)
{
  // Expected in this table: \x1E returns to x 10 one line down (8, 16, 12 or 7 rows by font), \x1F
  // takes the next byte as x, \x1D moves to x 64, and \x03 leaves 9 columns after AB.
  struct Piece {
    coord_t x, y;
    const char *s;
  };
  struct Case {
    const char *run;
    LcdFlags flags;
    std::vector<Piece> pieces;
    coord_t next;
  } cases[] = {
      {"AB\x1E" "CD", 0, {{10, 0, "AB"}, {10, 8, "CD"}}, -1},
      {"AB\x1E" "CD", DBLSIZE, {{10, 0, "AB"}, {10, 16, "CD"}}, -1},
      {"AB\x1E" "CD", MIDSIZE, {{10, 0, "AB"}, {10, 12, "CD"}}, -1},
      {"AB\x1E" "CD", SMLSIZE, {{10, 0, "AB"}, {10, 7, "CD"}}, -1},
      {"AB\x1F\x50" "CD", 0, {{10, 0, "AB"}, {80, 0, "CD"}}, -1},
      {"AB\x1D" "CD", 0, {{10, 0, "AB"}, {64, 0, "CD"}}, -1},
      {"AB\x03" "CD", 0, {{10, 0, "AB"}, {10 + 12 + 9, 0, "CD"}}, -1},
      {"A\x1F", 0, {{10, 0, "A"}}, 16},
  };
  for (const auto &c : cases) {
    lcdClear();
    for (const auto &p : c.pieces) lcdDrawText(p.x, p.y, p.s, c.flags);
    auto expected = frame();
    // -1 takes the position the pieces left; the last case gives 16, just past 'A', as the run
    // ends on \x1F with no byte after it.
    coord_t expectedNext = c.next >= 0 ? c.next : lcdNextPos;
    lcdClear();
    lcdDrawText(10, 0, c.run, c.flags);
    EXPECT_EQ(frame(), expected) << c.run;
    EXPECT_EQ(lcdNextPos, expectedNext) << c.run;
  }
}

TEST_F(Lcd, NewLinePastTheBottomEndsTheRun)
{
  // 'B' would land on row 64, off screen, so only 'A' remains; the double-size run fits on rows 0,
  // 16 and 32.
  lcdDrawText(0, 56, "A\x1E" "B");
  lcdDrawText(0, 0, "A\x1E" "B\x1E" "C", DBLSIZE);
  auto withRuns = frame();
  lcdClear();
  lcdDrawText(0, 56, "A");
  lcdDrawText(0, 0, "A", DBLSIZE);
  lcdDrawText(0, 16, "B", DBLSIZE);
  lcdDrawText(0, 32, "C", DBLSIZE);
  EXPECT_EQ(frame(), withRuns);
}

TEST_F(Lcd, SizedTextStopsAtLengthOrNul)
{
  // The length 3 stops after "ABC" though the string goes on.
  lcdDrawSizedText(0, 0, "ABCDEF", 3);
  auto sized = frame();
  lcdClear();
  lcdDrawText(0, 0, "ABC");
  EXPECT_EQ(frame(), sized);
  // the budget restarts on each new line
  lcdClear();
  lcdDrawSizedText(0, 0, "AB\x1E" "CDEF", 3);
  auto twoLines = frame();
  lcdClear();
  lcdDrawText(0, 0, "AB");
  lcdDrawText(0, 8, "CDE");
  EXPECT_EQ(frame(), twoLines);
  // an absolute position byte at the very end does not read past the string
  std::vector<char> exact = {'A', 0x1F, 0};
  // No assertion; the draw must only finish without reading beyond the three bytes.
  lcdDrawText(0, 20, exact.data());
}

TEST_F(Lcd, TextAtIndexOfAPackedTable)
{
  // The first byte gives a slot length of 3; index 1 is "DE\0", and drawing stops at its NUL.
  static const char table[] = "\x03" "ABC" "DE\0" "F\0\0";
  lcdDrawTextAtIndex(10, 10, table, 1);
  auto drawn = frame();
  coord_t next = lcdNextPos;
  lcdClear();
  lcdDrawText(10, 10, "DE");
  EXPECT_EQ(frame(), drawn);
  EXPECT_EQ(lcdNextPos, next);
}

TEST_F(Lcd, TinyFontPointIsADot)
{
  lcdDrawText(10, 10, "1.5", TINYSIZE);
  // The tiny '.' is one column wide, so the dot is at 10 + width of '1' + gap, and '5' starts two
  // columns later.
  coord_t dot = 10 + getCharWidth('1', TINYSIZE) + 1;
  EXPECT_EQ(pixel(dot, 14), 15);
  EXPECT_EQ(pixel(dot + 1, 14), 0);
  EXPECT_EQ(lcdNextPos, dot + 2 + getCharWidth('5', TINYSIZE) + 1);

  lcdClear();
  lcdDrawText(10, 10, "1.5", TINYSIZE | INVERS);
  // Inverted, the dot column is lit on every row of the cell except the dot row 14.
  for (int y = 9; y <= 15; y++) EXPECT_EQ(pixel(dot, y), y == 14 ? 0 : 15) << y;
}

// ---------------------------------------------------------------------------
// Numbers

TEST_F(Lcd, NumbersDrawAsTheirText)
{
  struct Case {
    int32_t val;
    LcdFlags flags;
    uint8_t len;
    const char *text;
  } cases[] = {
      {0, 0, 0, "0"},
      {-42, 0, 0, "-42"},
      {0, PREC1, 0, "0.0"},
      {5, PREC1, 0, "0.5"},
      {-15, PREC1, 0, "-1.5"},
      {5, PREC2, 0, "0.05"},
      {-5, PREC2, 0, "-0.05"},
      {12345, PREC2, 0, "123.45"},
      {5, PREC1, 3, "00.5"},
      {7, FIXEDWIDTH, 2, "07"},
      {123, FIXEDWIDTH, 2, "123"},
      {0, FIXEDWIDTH, 0, "0"},
      {-7, FIXEDWIDTH, 3, "-007"},
      {2147483647, 0, 0, "INT_MAX"},
      {-2147483647 - 1, PREC1, 0, "INT_MIN"},
      {-2147483647, 0, 0, "-2147483647"},
      {7, FIXEDWIDTH, 255, "00000000000000000007"},  // padding is cut at the buffer
  };
  // Each case must match its plain text under four extra flag sets. The extreme values are
  // expected to draw as the words INT_MAX and INT_MIN, while -2147483647 draws as digits.
  for (LcdFlags extra : {LcdFlags(0), LcdFlags(RIGHT), LcdFlags(SMLSIZE | INVERS), LcdFlags(MIDSIZE)}) {
    for (const auto &c : cases) {
      lcdClear();
      lcdDrawText(120, 10, c.text, extra);
      auto expected = frame();
      coord_t next = lcdNextPos, right = lcdLastRightPos;
      lcdClear();
      lcdDrawNumber(120, 10, c.val, c.flags | extra, c.len);
      EXPECT_EQ(frame(), expected) << c.val << " -> " << c.text << " extra 0x" << std::hex << extra;
      EXPECT_EQ(lcdNextPos, next);
      EXPECT_EQ(lcdLastRightPos, right);
    }
  }
}

TEST_F(Lcd, HexNumberIsFourDigits)
{
  // Only the low 16 bits show: 0x1BEEF draws "BEEF", and 0x0A is padded to four digits.
  lcdDrawHexNumber(5, 5, 0x1BEEF);
  auto hex = frame();
  lcdClear();
  lcdDrawText(5, 5, "BEEF");
  EXPECT_EQ(frame(), hex);
  lcdClear();
  lcdDrawHexNumber(5, 5, 0x0A);
  hex = frame();
  lcdClear();
  lcdDrawText(5, 5, "000A");
  EXPECT_EQ(frame(), hex);
}

// ---------------------------------------------------------------------------
// Bitmaps

TEST_F(Lcd, GreyscaleBitmapCopiesOrSplitsBytes)
{
  // 3 wide, 4 high: two byte rows
  static const uint8_t img[] = {3, 4, 0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB};
  // Bytes are 3 wide and 2 high in the buffer layout; at the even y 6 they copy whole into byte
  // rows 3 and 4.
  fillNoise();
  auto before = frame();
  lcdDrawBitmap(10, 6, img);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(displayBuf[3 * LCD_W + 10 + i], img[2 + i]);
    EXPECT_EQ(displayBuf[4 * LCD_W + 10 + i], img[5 + i]);
  }
  // Column 13, just past the width, keeps its noise.
  EXPECT_EQ(displayBuf[3 * LCD_W + 13], before[3 * LCD_W + 13]);

  fillNoise();
  // At odd y each source byte is split: its low nibble goes to the high nibble of one byte row,
  // its high nibble to the low nibble of the next.
  lcdDrawBitmap(10, 7, img);  // odd row: every byte is split over two byte rows
  for (int i = 0; i < 3; i++) {
    int col = 10 + i;
    EXPECT_EQ(pixel(col, 6), before[3 * LCD_W + col] & 0x0F) << "untouched nibble";
    EXPECT_EQ(pixel(col, 7), img[2 + i] & 0x0F);
    EXPECT_EQ(pixel(col, 8), img[2 + i] >> 4);
    EXPECT_EQ(pixel(col, 9), img[5 + i] & 0x0F);
    EXPECT_EQ(pixel(col, 10), img[5 + i] >> 4);
    EXPECT_EQ(pixel(col, 11), before[5 * LCD_W + col] >> 4) << "untouched nibble";
  }
}

TEST_F(Lcd, BitmapFramesAndClipping)
{
  // a strip of two 2x2 frames
  static const uint8_t strip[] = {4, 2, 0x11, 0x22, 0x33, 0x44};
  // Starting from strip column 2 with width 2 copies the third and fourth bytes.
  lcdDrawBitmap(0, 0, strip, 2, 2);
  EXPECT_EQ(displayBuf[0], 0x33);
  EXPECT_EQ(displayBuf[1], 0x44);
  EXPECT_EQ(displayBuf[2], 0);

  lcdClear();
  lcdDrawBitmap(210, 0, strip);  // cut at the right edge
  EXPECT_EQ(displayBuf[210], 0x11);
  EXPECT_EQ(displayBuf[211], 0x22);
  EXPECT_EQ(displayBuf[LCD_W], 0);
  // Past the right edge, or starting at the strip's end, nothing is drawn.
  lcdDrawBitmap(212, 0, strip);
  lcdDrawBitmap(0, 0, strip, 4);
  lcdDrawBitmap(0, 0, strip, 3, 4);  // the width is cut to what is left of the strip
  EXPECT_EQ(displayBuf[0], 0x44);
  EXPECT_EQ(displayBuf[1], 0);

  // larger than the screen and partly above and left of it
  std::vector<uint8_t> big(2 + 255 * 128, 0xAB);
  big[0] = 255;
  big[1] = 255;
  lcdClear();
  // The 255 by 255 image has 128 byte rows; an even y copies whole bytes, so every screen byte
  // becomes 0xAB.
  lcdDrawBitmap(-10, -12, big.data());
  EXPECT_EQ(std::count(displayBuf, displayBuf + DISPLAY_BUFFER_SIZE, 0xAB), DISPLAY_BUFFER_SIZE);
  // The odd y swaps the two nibbles, giving 0xBA everywhere; the INT calls below must only finish.
  lcdDrawBitmap(-10, -11, big.data());  // split bytes
  EXPECT_EQ(std::count(displayBuf, displayBuf + DISPLAY_BUFFER_SIZE, 0xBA), DISPLAY_BUFFER_SIZE);
  lcdDrawBitmap(INT_MIN, INT_MAX, big.data(), INT_MAX, INT_MAX);
  lcdDrawBitmap(INT_MAX, INT_MIN, big.data());
}

TEST_F(Lcd, OneBitBitmapFramesAndInversion)
{
  // 2 wide, 9 high: two bands a frame
  static const uint8_t img[] = {2, 9, 0x01, 0x80, 0x01, 0x00, 0xFF, 0x00, 0x00, 0x00};
  // Bytes run column by column in 8-row bands, bit 0 at the top; frame 0 lights (5,5), (6,12) and
  // (5,13).
  lcdDraw1bitBitmap(5, 5, img, 0);
  EXPECT_EQ(inkPixels(), (std::set<std::pair<int, int>>{{5, 5}, {6, 12}, {5, 13}}));
  lcdClear();
  lcdDraw1bitBitmap(5, 5, img, 1);
  EXPECT_EQ(inkPixels().size(), 8u);
  lcdClear();
  lcdDraw1bitBitmap(5, 5, img, 0, INVERS);
  // Inverted, two columns by two bands give 32 pixels, minus the 3 inked.
  EXPECT_EQ(inkPixels().size(), 32u - 3);  // every row of the last band is visited
  lcdClear();
  g_tmr10ms = 64;
  // At tick 64 BLINK on a 1-bit bitmap draws it inverted, not hidden.
  lcdDraw1bitBitmap(5, 5, img, 0, BLINK);
  EXPECT_EQ(inkPixels().size(), 32u - 3);
}

// ---------------------------------------------------------------------------
// Hand-over to the panel

TEST_F(Lcd, RefreshHandsOverACompleteFrame)
{
  pixel_t taken[DISPLAY_BUFFER_SIZE];
  // Draining first drops any frame left from earlier tests.
  simuLcdTakeFrame(taken);
  fillNoise();
  // Refresh copies displayBuf to simuLcdBuf and raises simuLcdRefresh; taking a frame copies it
  // out and lowers the flag.
  lcdRefresh();
  EXPECT_TRUE(simuLcdRefresh);
  EXPECT_EQ(memcmp(simuLcdBuf, displayBuf, DISPLAY_BUFFER_SIZE), 0);
  lcdClear();
  EXPECT_NE(memcmp(simuLcdBuf, displayBuf, DISPLAY_BUFFER_SIZE), 0) << "the panel changes only on refresh";

  memset(taken, 0, sizeof(taken));
  EXPECT_TRUE(simuLcdTakeFrame(taken));
  EXPECT_FALSE(simuLcdRefresh);
  EXPECT_EQ(memcmp(taken, simuLcdBuf, DISPLAY_BUFFER_SIZE), 0);
  EXPECT_FALSE(simuLcdTakeFrame(taken)) << "no new frame";

  // Two refreshes before one take yield one frame, then none.
  lcdRefresh();  // the same content again still counts as a new frame
  lcdRefresh();
  EXPECT_TRUE(simuLcdTakeFrame(taken));
}

TEST_F(Lcd, BackupBufferAndCopy)
{
  fillNoise();
  auto noise = frame();
  // A round trip through the backup buffer restores the noise; that buffer is simuLcdBackupBuf.
  lcdCopy(lcdGetBackupBuffer(), displayBuf);
  lcdClear();
  lcdCopy(displayBuf, lcdGetBackupBuffer());
  EXPECT_EQ(frame(), noise);
  EXPECT_EQ(lcdGetBackupBuffer(), simuLcdBackupBuf);
}

}  // namespace
