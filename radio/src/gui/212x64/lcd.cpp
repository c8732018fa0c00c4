/*
 * Draws into displayBuf, a 4-bit greyscale frame buffer in which each byte holds two vertically
 * adjacent pixels, with the low nibble for the even row and the high nibble for the odd row.
 * Lines, rectangles, glyphs and 1-bit bitmaps all end in lcdDrawPoint, which clips and then sets,
 * clears or XORs a nibble through lcdMaskPoint. lcdDrawBitmap, lcdInvertLine and lcdClear write
 * bytes directly. Text passes from lcdDrawSizedText through getCharPattern, which picks a font
 * table by size flag, to lcdPutPattern, which draws column by column. The globals lcdNextPos,
 * lcdLastLeftPos and lcdLastRightPos record where the last text ended, so callers can continue
 * after it.
 */
#include "gui/212x64/lcd.h"

#include <climits>
#include <cstring>

#include "board.h"
#include "datastructs.h"
#include "fonts/fonts.h"

pixel_t displayBuf[DISPLAY_BUFFER_SIZE];
coord_t lcdNextPos;
coord_t lcdLastRightPos;
coord_t lcdLastLeftPos;

static inline uint8_t rotateRight(uint8_t pat, unsigned n = 1)
{
  // Only the low three bits count, so a rotation by 8 leaves the pattern unchanged, and each call
  // moves the next pattern bit into bit 0.
  n &= 7;
  return n ? uint8_t((pat >> n) | (pat << (8 - n))) : pat;
}

// Blink phase: 0.64 s on, 0.64 s off.
static inline bool blinkPhase()
{
  return g_tmr10ms & (1 << 6);
}

bool lcdIsPointOutside(coord_t x, coord_t y)
{
  return x < 0 || x >= LCD_W || y < 0 || y >= LCD_H;
}

static void lcdMaskPoint(pixel_t *p, uint8_t mask, LcdFlags att)
{
  // Pointers outside the buffer are dropped, so callers may pass any computed address.
  if (p < displayBuf || p >= displayBuf + DISPLAY_BUFFER_SIZE) return;
  // FILL_WHITE removes any nibble that is already lit from the mask, which leaves existing ink
  // untouched; without FORCE or ERASE the pixel is XORed, so drawing it twice restores it.
  if (att & FILL_WHITE) {
    if (*p & 0x0F) mask &= 0xF0;
    if (*p & 0xF0) mask &= 0x0F;
  }
  if (att & FORCE)
    *p |= mask;
  else if (att & ERASE)
    *p &= ~mask;
  else
    *p ^= mask;
}

void lcdDrawPoint(coord_t x, coord_t y, LcdFlags att)
{
  if (lcdIsPointOutside(x, y)) return;
  // Grey level 0 gives full ink (15); the level goes into the high nibble for odd rows, for
  // example y = 5 writes byte row 2 at its high nibble.
  uint8_t level = 15 - GREY_MASK(att);
  lcdMaskPoint(&displayBuf[x + (y / 2) * LCD_W], (y & 1) ? uint8_t(level << 4) : level, att);
}

void lcdDrawHorizontalLine(coord_t x, coord_t y, coord_t w, uint8_t pat, LcdFlags att)
{
  if (y < 0 || y >= LCD_H || w <= 0 || x >= LCD_W) return;
  // Computed in 64 bits so x + w cannot wrap.
  int64_t end = int64_t(x) + w;  // exclusive
  if (end > LCD_W) end = LCD_W;
  int64_t start = x;
  if (start < 0) {
    // the pattern keeps its phase from x
    pat = rotateRight(pat, unsigned(-start % 8));
    start = 0;
  }
  for (int64_t i = start; i < end; i++) {
    if (pat & 1) lcdDrawPoint(coord_t(i), y, att);
    pat = rotateRight(pat);
  }
}

void lcdDrawVerticalLine(coord_t x, coord_t y, coord_t h, uint8_t pat, LcdFlags att)
{
  if (x < 0 || x >= LCD_W || y >= LCD_H) return;
  int64_t top = y, height = h;
  // A negative height draws upward, so the line covers rows y+h .. y-1.
  if (height < 0) {
    top += height;
    height = -height;
  }
  if (top < 0) {
    height += top;
    top = 0;
    if (height <= 0) return;
  }
  if (top + height > LCD_H) height = LCD_H - top;
  // a dotted line lights the odd rows whatever its start
  if (pat == DOTTED && !(top & 1)) pat = ~pat;
  for (int64_t i = top; i < top + height; i++) {
    if (pat & 1) lcdDrawPoint(x, coord_t(i), att);
    pat = rotateRight(pat);
  }
}

void lcdDrawSolidHorizontalLine(coord_t x, coord_t y, coord_t w, LcdFlags att)
{
  // Normalized here because lcdDrawHorizontalLine treats w <= 0 as nothing to draw.
  if (w < 0) {
    x += w;
    w = -w;
  }
  lcdDrawHorizontalLine(x, y, w, SOLID, att);
}

void lcdDrawSolidVerticalLine(coord_t x, coord_t y, coord_t h, LcdFlags att)
{
  lcdDrawVerticalLine(x, y, h, SOLID, att);
}

// Bresenham walk along the main axis m (length dm, step sm) with the minor axis n.
// Steps that lie off the screen along the main axis are skipped arithmetically, so
// far-away end points cost nothing.
template <class Plot>
static void walkLine(int64_t m, int64_t n, int64_t dm, int64_t dn, int sm, int sn, int64_t limit, Plot plot)
{
  // e starts at half the main length, so minor-axis steps fall midway; count is dm+1 because both
  // end points are drawn.
  int64_t e = dm / 2;
  int64_t count = dm + 1;
  int64_t skip = 0;
  if (sm > 0 && m < 0) skip = -m;
  if (sm < 0 && m >= limit) skip = m - (limit - 1);
  if (skip >= count) return;
  if (skip && dm) {
    // The minor axis can advance at most once per step, since dn <= dm, so skipping is one
    // division: with dm=10, dn=4, e=5 and skip=3, total=17 gives one minor step and e=7, as three
    // single steps would.
    int64_t total = e + skip * dn;
    n += sn * (total / dm);
    e = total % dm;
    m += sm * skip;
    count -= skip;
  }
  // Only the main axis is clipped here; points off the screen on the minor axis are discarded by
  // lcdDrawPoint, and dm = 0 plots its single point.
  int64_t inside = sm > 0 ? limit - m : sm < 0 ? m + 1 : 1;
  if (count > inside) count = inside;
  while (count-- > 0) {
    plot(m, n);
    e += dn;
    m += sm;
    if (e >= dm) {
      n += sn;
      e -= dm;
    }
  }
}

void lcdDrawLine(coord_t x1, coord_t y1, coord_t x2, coord_t y2, uint8_t pat, LcdFlags att)
{
  int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
  int sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  if (dx < 0) dx = -dx;
  if (dy < 0) dy = -dy;
  // The longer axis becomes the main one, so each step moves exactly one pixel along it and the
  // line has no gaps.
  if (dx < dy) {
    walkLine(y1, x1, dy, dx, sy, sx, LCD_H, [&](int64_t y, int64_t x) {
      // The pattern bit comes from the screen coordinate on the main axis and not from the
      // distance along the line, so dashes line up across lines.
      if (pat & (1 << (y & 7))) lcdDrawPoint(coord_t(x), coord_t(y), att);
    });
  }
  else {
    walkLine(x1, y1, dx, dy, sx, sy, LCD_W, [&](int64_t x, int64_t y) {
      if (pat & (1 << (x & 7))) lcdDrawPoint(coord_t(x), coord_t(y), att);
    });
  }
}

void lcdDrawRect(coord_t x, coord_t y, coord_t w, coord_t h, uint8_t pat, LcdFlags att)
{
  lcdDrawVerticalLine(x, y, h, pat, att);
  lcdDrawVerticalLine(x + w - 1, y, h, pat, att);
  // Without ROUND the top and bottom edges leave out the corner columns the sides already drew;
  // with ROUND the corners are drawn twice, which in the default XOR mode clears them.
  if (~att & ROUND) {
    x += 1;
    w -= 2;
  }
  lcdDrawHorizontalLine(x, y + h - 1, w, pat, att);
  lcdDrawHorizontalLine(x, y, w, pat, att);
}

void lcdDrawSquare(coord_t x, coord_t y, coord_t w, LcdFlags att)
{
  lcdDrawRect(x, y, w, w, SOLID, att);
}

void lcdDrawFilledRect(coord_t x, coord_t y, coord_t w, coord_t h, uint8_t pat, LcdFlags att)
{
  int64_t first = y, last = int64_t(y) + h - 1;
  int64_t from = first < 0 ? 0 : first, to = last >= LCD_H ? LCD_H - 1 : last;
  // rows above the screen still shift the hatch
  pat = rotateRight(pat, unsigned((from - first) % 8));
  for (int64_t i = from; i <= to; i++) {
    // With ROUND the first and last rows leave out their end columns.
    if ((att & ROUND) && (i == first || i == last))
      lcdDrawHorizontalLine(x + 1, coord_t(i), w - 2, pat, att);
    else
      lcdDrawHorizontalLine(x, coord_t(i), w, pat, att);
    // Rotating once per row shifts the hatch by one column each row, which gives a diagonal hatch.
    pat = rotateRight(pat);
  }
}

void lcdDrawSolidFilledRect(coord_t x, coord_t y, coord_t w, coord_t h, LcdFlags att)
{
  lcdDrawFilledRect(x, y, w, h, SOLID, att);
}

void lcdInvertLine(int8_t line)
{
  if (line < 0 || line >= LCD_LINES) return;
  // One text line is FH pixel rows, which is FH/2 byte rows of LCD_W bytes; inverting a byte flips
  // both of its pixels' grey levels.
  pixel_t *p = displayBuf + line * (LCD_W * FH / 2);
  for (int i = 0; i < LCD_W * FH / 2; i++) p[i] = ~p[i];
}

void lcdClear()
{
  memset(displayBuf, 0, DISPLAY_BUFFER_SIZE);
}

// ---------------------------------------------------------------------------
// Glyphs

// Stands in for characters a font does not hold.
static const uint8_t blankGlyph[22 * 5] = {};

// Index of c in the compact order of the bold and double-size fonts, -1 if absent.
static int compactIndex(unsigned char c)
{
  if (c == ' ') return 0;
  if (c == '_') return 4;
  // The order is the space at 0, then 0x2C..0x3A at 1..15, then capitals from 16 ('A' = 0x41 -
  // 0x31), then lowercase from 42.
  if (c >= 0x2C && c <= 0x3A) return c - 0x2B;
  if (c >= 'A' && c <= 'Z') return c - 0x31;
  if (c >= 'a' && c <= 'z') return c - 0x37;
  return -1;
}

static void setPattern(PatternData *pattern, const uint8_t *table, uint8_t width, uint8_t height, int index)
{
  pattern->width = width;
  pattern->height = height;
  // A glyph is width columns of ceil(height/8) bytes each; for the 8x12 font that is 2 bytes per
  // column and 16 per glyph, so index 3 starts at byte 48.
  pattern->data = table + index * width * ((height + 7) / 8);
}

void getCharPattern(PatternData *pattern, unsigned char c, LcdFlags flags)
{
  switch (FONTSIZE(flags)) {
    case TINYSIZE:
      if (c >= 'a' && c <= 'z') c -= 'a' - 'A';  // the tiny font has capitals only
      // Characters outside a table's range fall back to index 0, which is the space in each table
      // indexed from 0x20 and also in the compact order.
      setPattern(pattern, font_3x5, 3, 5, c >= 0x20 && c <= 0x5A ? c - 0x20 : 0);
      return;
    case SMLSIZE:
      if (c >= 0x80 && c <= 0x87)
        setPattern(pattern, font_4x6_extra, 5, 6, c - 0x80);
      else
        setPattern(pattern, font_4x6, 5, 6, c >= 0x20 && c < 0x80 ? c - 0x20 : 0);
      return;
    case MIDSIZE:
      setPattern(pattern, font_8x10, 8, 12, c >= 0x20 && c < 0x80 ? c - 0x20 : 0);
      return;
    case DBLSIZE:
      if (c >= 0x80 && c <= 0x87)
        setPattern(pattern, font_10x14_extra, 10, 16, c - 0x80);
      else
        setPattern(pattern, font_10x14, 10, 16, compactIndex(c) < 0 ? 0 : compactIndex(c));
      return;
    case XXLSIZE:
      if (c >= 0x2B && c <= 0x3A)
        setPattern(pattern, font_22x38_num, 22, 38, c - 0x2B);
      else
        setPattern(pattern, blankGlyph, 22, 38, 0);
      return;
    default:
      // Bold applies only to characters in the compact set; any other character falls back to the
      // regular 5x7 glyph.
      if ((flags & BOLD) && compactIndex(c) >= 0) {
        setPattern(pattern, font_5x7_B, 5, 7, compactIndex(c));
        return;
      }
      setPattern(pattern, font_5x7, 5, 7, c >= 0x20 && c <= 0x94 ? c - 0x20 : 0);
      return;
  }
}

static inline bool columnAbsent(const uint8_t *column, int lines)
{
  // A column whose bytes are all 0xFF is unused in a proportional font and is skipped when
  // measuring and drawing.
  for (int j = 0; j < lines; j++)
    if (column[j] != 0xFF) return false;
  return true;
}

uint8_t getPatternWidth(const PatternData *pattern)
{
  int lines = (pattern->height + 7) / 8;
  uint8_t width = 0;
  for (int i = 0; i < pattern->width; i++)
    if (!columnAbsent(pattern->data + i * lines, lines)) width++;
  return width;
}

uint8_t getCharWidth(unsigned char c, LcdFlags flags)
{
  PatternData pattern;
  getCharPattern(&pattern, c, flags);
  return getPatternWidth(&pattern);
}

uint8_t getTextWidth(const char *s, uint8_t len, LcdFlags flags)
{
  uint8_t width = 0;
  if (!s) return 0;
  // Each glyph adds one spacing column; len 0 measures up to the terminator.
  for (int i = 0; s[i] && (len == 0 || i < len); i++) width += getCharWidth(s[i], flags) + 1;
  return width;
}

// Whether text with these flags shows inverted now; hidden is set in the off phase of
// blinking text that is not inverted.
static bool textInverted(LcdFlags flags, bool *hidden)
{
  *hidden = false;
  if (flags & BLINK) {
    if (!blinkPhase()) return false;
    if (flags & INVERS) return true;
    *hidden = true;
    return false;
  }
  return flags & INVERS;
}

static inline void putGlyphPixel(coord_t x, coord_t y, bool ink, LcdFlags flags)
{
  // VERTICAL maps glyph (x, y) to screen (y, LCD_H - x), so text runs up the screen as x grows.
  if (flags & VERTICAL)
    lcdDrawPoint(y, LCD_H - x, ink ? FORCE : ERASE);
  else
    lcdDrawPoint(x, y, ink ? FORCE : ERASE);
}

void lcdPutPattern(coord_t x, coord_t y, const uint8_t *data, uint8_t width, uint8_t height, LcdFlags flags)
{
  bool hidden;
  bool inv = textInverted(flags, &hidden);
  int lines = (height + 7) / 8;
  // Patterns taller than five byte bands (40 rows) and null data are not drawn.
  if (lines > 5 || !data) return;
  // Fonts up to 11 rows high get an extra row below, and an extra row above when inverted, so
  // inverted text sits in a solid frame.
  bool frameRows = height <= 11;
  bool seventhRow = FONTSIZE(flags) == SMLSIZE;

  // Step 0 is the frame column left of the cell, steps 1..width are glyph columns and width+1 is
  // the trailing blank spacing column; a full 5-wide glyph at x=10 fills columns 10..15 and leaves
  // lcdNextPos at 16.
  for (int i = 0; i <= width + 1; i++) {
    if (i == 0) {
      // the column left of the cell: a solid frame for inverted glyphs
      if (inv && x > 0 && !hidden) {
        for (int k = frameRows ? -1 : 0; k < height + (frameRows ? 1 : 0); k++)
          if (y + k >= 0) putGlyphPixel(x - 1, y + k, true, flags);
      }
      lcdNextPos++;
      continue;
    }
    const uint8_t *column = nullptr;  // null: blank column
    if (i <= width) {
      column = data + (i - 1) * lines;
      if (columnAbsent(column, lines)) {
        // Absent columns advance neither x nor lcdNextPos unless FIXEDWIDTH, which draws them
        // blank.
        if (!(flags & FIXEDWIDTH)) continue;
        column = nullptr;
      }
    }
    // Only horizontal text is clipped per column; rotated pixels are clipped by lcdDrawPoint.
    bool visible = (flags & VERTICAL) ? true : (x >= 0 && x < LCD_W);
    if (visible && !hidden) {
      for (int k = -1; k <= height; k++) {
        bool bit;
        if (k < 0 || k == height) {
          if (!frameRows || (k < 0 && !inv) || y + k < 0) continue;
          // The bottom extra row is background, except that SMLSIZE glyphs keep a seventh row in
          // bit 6 of their first byte, which is drawn there.
          bit = k == height && seventhRow && column && (column[0] & 0x40);
        }
        else {
          bit = column && (column[k / 8] & (1 << (k % 8)));
        }
        // Pixels are forced or erased rather than XORed, so text replaces what is under it;
        // inversion swaps ink and background.
        putGlyphPixel(x, y + k, bit != inv, flags);
      }
    }
    x++;
    lcdNextPos++;
  }
}

void lcdDrawChar(coord_t x, coord_t y, unsigned char c, LcdFlags flags)
{
  // Starts one column early because the frame step of lcdPutPattern adds one before the first
  // glyph column.
  lcdNextPos = x - 1;
  PatternData pattern;
  getCharPattern(&pattern, c, flags);
  lcdPutPattern(x, y, pattern.data, pattern.width, pattern.height, flags);
}

static coord_t lineHeight(LcdFlags flags)
{
  switch (FONTSIZE(flags)) {
    case DBLSIZE:
      return 16;
    case MIDSIZE:
      return 12;
    case SMLSIZE:
      return 7;
    default:
      return FH;
  }
}

void lcdDrawSizedText(coord_t x, coord_t y, const char *s, uint8_t len, LcdFlags flags)
{
  const coord_t anchor = x;
  const uint8_t budget = len;
  int width = 0;
  if (!s) s = "";
  if (flags & RIGHT) {
    width = getTextWidth(s, len, flags);
    x -= width;
  }
  else if (flags & CENTER) {
    width = getTextWidth(s, len, flags);
    x -= width / 2;
  }
  const coord_t start = x;
  bool absolute = false;

  // Control bytes: 0x1F makes the next byte an absolute x; 0x1E starts a new line at the starting
  // x with the full length budget again; 0x1D jumps to the next multiple of 64 (x=70 or x=64 both
  // go to 128); codes 1..0x1C advance x by three columns each, so 0x02 skips 6.
  while (len > 0) {
    unsigned char c = *s++;
    len--;
    if (!c) break;
    if (absolute) {
      x = c;
      absolute = false;
    }
    else if (c >= 0x20) {
      if (c == '.' && FONTSIZE(flags) == TINYSIZE) {
        // the tiny font has no point glyph: a 2-column step with one dot
        bool hidden;
        if (textInverted(flags, &hidden)) {
          lcdDrawSolidVerticalLine(x, y - 1, 5, 0);
          lcdDrawPoint(x, y + 5, 0);
        }
        else if (!hidden) {
          lcdDrawPoint(x, y + 4, flags);
        }
        x += 2;
      }
      else {
        lcdDrawChar(x, y, c, flags);
        x = lcdNextPos;
      }
    }
    else if (c == 0x1F) {
      absolute = true;
    }
    else if (c == 0x1E) {
      y += lineHeight(flags);
      // Lines that would start below the screen end the text.
      if (y >= LCD_H) break;
      x = start;
      len = budget;
    }
    else if (c == 0x1D) {
      x = (x | 63) + 1;
    }
    else {
      x += 3 * c;
    }
  }

  // lcdNextPos is where following text continues; MIDSIZE reports one more column on the right.
  lcdLastRightPos = lcdNextPos = x;
  if (FONTSIZE(flags) == MIDSIZE) lcdLastRightPos++;
  if (flags & RIGHT) {
    // For RIGHT the drawn text ends near the anchor, so subtracting the width gives its left edge,
    // and the anchor becomes the right edge.
    lcdNextPos -= width;
    lcdLastLeftPos = lcdNextPos;
    lcdLastRightPos = anchor;
  }
  else {
    lcdLastLeftPos = anchor;
  }
}

void lcdDrawText(coord_t x, coord_t y, const char *s, LcdFlags flags)
{
  // A length of 255 draws up to the terminator, for strings of at most 255 bytes.
  lcdDrawSizedText(x, y, s, 255, flags);
}

void lcdDrawTextAlignedLeft(coord_t y, const char *s)
{
  lcdDrawText(0, y, s);
}

void lcdDrawCenteredText(coord_t y, const char *s, LcdFlags flags)
{
  lcdDrawText((LCD_W - getTextWidth(s, 0, flags)) / 2, y, s, flags);
}

void lcdDrawTextAtIndex(coord_t x, coord_t y, const char *table, uint8_t idx, LcdFlags flags)
{
  // table[0] is the fixed entry length and entries follow packed: with length 4, index 2 starts at
  // table+9; an entry ends early at a zero byte.
  uint8_t length = table[0];
  lcdDrawSizedText(x, y, table + 1 + idx * length, length, flags);
}

void lcdDrawNumber(coord_t x, coord_t y, int32_t val, LcdFlags flags, uint8_t len)
{
  // Precision bits are removed before the text is drawn.
  const LcdFlags textFlags = flags & ~PREC_MASK;
  // The extremes are drawn as words; this also keeps -val from being taken on INT32_MIN.
  if (val == INT32_MAX) {
    lcdDrawText(x, y, "INT_MAX", textFlags);
    return;
  }
  if (val == INT32_MIN) {
    lcdDrawText(x, y, "INT_MIN", textFlags);
    return;
  }

  // Digits are written right to left; after PREC1 or PREC2 digits a point goes in, and a '0'
  // before it if nothing is left, so -5 with PREC1 and len 0 gives "-0.5" and 1234 with PREC2
  // gives "12.34".
  int decimals = (flags & PREC_MASK) == PREC1 ? 1 : (flags & PREC_MASK) == PREC2 ? 2 : 0;
  bool zeroPad = (flags & PREC_MASK) == FIXEDWIDTH;
  bool negative = val < 0;
  uint32_t rest = negative ? uint32_t(-val) : uint32_t(val);

  char str[24];
  char *s = str + sizeof(str) - 1;
  *s = '\0';
  int digits = 0;
  // Room is kept for the point, its leading zero and the sign; padding beyond that is cut.
  while (s > str + 3) {
    *--s = char('0' + rest % 10);
    rest /= 10;
    digits++;
    if (decimals && digits == decimals) {
      *--s = '.';
      if (rest == 0) {
        *--s = '0';
        digits++;
      }
      decimals = 0;
      zeroPad = true;
    }
    // Stops once the value is used up, the point is placed and, when zero padding is on, at least
    // len digits are written.
    if (!rest && !decimals && !(zeroPad && digits < len)) break;
  }
  if (negative) *--s = '-';
  lcdDrawText(x, y, s, textFlags);
}

void lcdDrawHexNumber(coord_t x, coord_t y, uint32_t val, LcdFlags flags)
{
  // Always four digits from the low 16 bits: 0x1A is drawn as "001A".
  for (int shift = 12; shift >= 0; shift -= 4) {
    lcdDrawChar(x, y, "0123456789ABCDEF"[(val >> shift) & 0x0F], flags);
    x = lcdNextPos;
  }
}

// ---------------------------------------------------------------------------
// Bitmaps

void lcdDrawBitmap(coord_t x, coord_t y, const uint8_t *img, coord_t offset, coord_t width)
{
  if (!img) return;
  // img[0] is the width and img[1] the height in pixels; each byte row holds two pixel rows in the
  // same nibble layout as displayBuf, and the bytes are copied over rather than masked.
  const coord_t w = img[0];
  const coord_t rows = (img[1] + 1) / 2;
  if (offset < 0) offset = 0;
  if (offset >= w) return;
  // offset and width pick a column window; a width of 0 or less means to the right edge of the
  // image.
  if (width <= 0 || width > w) width = w;
  if (width > w - offset) width = w - offset;
  if (x >= LCD_W) return;
  if (int64_t(x) + width > LCD_W) width = LCD_W - x;
  coord_t first = 0;  // first source column that is on the screen
  if (x < 0) first = -x;

  const int64_t byteRow0 = int64_t(y) >> 1;  // floor, also for rows above the screen
  // At an odd y each source byte straddles two byte rows: at y=3 the even source row goes to the
  // high nibble of byte row 1 (screen row 3) and the odd one to the low nibble of byte row 2
  // (screen row 4).
  const bool odd = y & 1;
  for (coord_t r = 0; r < rows; r++) {
    int64_t dest = byteRow0 + r;
    if (dest >= LCD_H / 2) break;
    const uint8_t *src = img + 2 + r * w + offset;
    for (coord_t i = first; i < width; i++) {
      uint8_t b = src[i];
      coord_t col = x + i;
      if (!odd) {
        if (dest >= 0) displayBuf[dest * LCD_W + col] = b;
      }
      else {
        if (dest >= 0) {
          pixel_t *p = &displayBuf[dest * LCD_W + col];
          *p = (*p & 0x0F) | uint8_t(b << 4);
        }
        if (dest + 1 >= 0 && dest + 1 < LCD_H / 2) {
          pixel_t *p = &displayBuf[(dest + 1) * LCD_W + col];
          *p = (*p & 0xF0) | (b >> 4);
        }
      }
    }
  }
}

void lcdDraw1bitBitmap(coord_t x, coord_t y, const uint8_t *img, uint8_t idx, LcdFlags att)
{
  if (!img) return;
  const uint8_t w = img[0];
  const int bands = (img[1] + 7) / 8;
  // idx picks a frame stored after the header; each frame is bands*w bytes, one byte per column
  // per band of 8 rows, with bit k as row k.
  const uint8_t *q = img + 2 + idx * bands * w;
  // Blinking images show inverted during the on phase.
  const bool inv = (att & INVERS) || ((att & BLINK) && blinkPhase());
  for (int band = 0; band < bands; band++) {
    for (int col = 0; col < w; col++) {
      uint8_t b = *q++;
      if (inv) b = ~b;
      for (int k = 0; k < 8; k++)
        if (b & (1 << k)) lcdDrawPoint(x + col, y + 8 * band + k, 0);
    }
  }
}

void lcdSetContrast()
{
  // Passes the stored contrast setting to the display's reference voltage.
  lcdSetRefVolt(g_eeGeneral.contrast);
}
