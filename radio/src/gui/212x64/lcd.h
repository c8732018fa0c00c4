#pragma once
// The 212x64 greyscale frame buffer, its fonts and the drawing primitives.

#include <cstdint>

#include "simulcd.h"

typedef int32_t coord_t;
typedef uint32_t LcdFlags;

// Pixel (x, y) is in byte x + (y / 2) * LCD_W: low nibble for even y, high nibble for odd y.
extern pixel_t displayBuf[DISPLAY_BUFFER_SIZE];

// Where the last text ended (set by the text primitives).
extern coord_t lcdNextPos;
extern coord_t lcdLastRightPos;
extern coord_t lcdLastLeftPos;

#define FW 6     // normal font pitch
#define FWNUM 5  // normal font digit pitch
#define FH 8     // text line height
#define LCD_LINES (LCD_H / FH)

// Text and numbers
#define BLINK 0x01
#define INVERS 0x02
#define BOLD 0x04
#define LEFT 0x00
#define RIGHT 0x08
#define FIXEDWIDTH 0x10
#define CENTER 0x20
#define PREC1 0x20
#define PREC2 0x30
#define PREC_MASK 0x30

// Pixels, lines and rectangles
#define FORCE 0x02
#define ERASE 0x04
#define ROUND 0x08
#define FILL_WHITE 0x10

// Font sizes
#define STDSIZE 0x0000
#define TINYSIZE 0x0100
#define SMLSIZE 0x0200
#define MIDSIZE 0x0300
#define DBLSIZE 0x0400
#define XXLSIZE 0x0500
#define FONTSIZE_MASK 0x0700
#define FONTSIZE(flags) ((flags) & FONTSIZE_MASK)
#define VERTICAL 0x0800  // glyphs turned a quarter

// Grey level g draws intensity 15 - g
#define GREY(g) ((LcdFlags)(g) << 16)
#define GREY_MASK(flags) (((flags) >> 16) & 0x0F)
#define GREY_DEFAULT GREY(11)

// Line patterns, used cyclically bit 0 first
#define SOLID 0xFF
#define DOTTED 0x55

struct PatternData {
  uint8_t width;
  uint8_t height;
  const uint8_t *data;
};

// Glyphs and text
void getCharPattern(PatternData *pattern, unsigned char c, LcdFlags flags);
uint8_t getPatternWidth(const PatternData *pattern);
uint8_t getCharWidth(unsigned char c, LcdFlags flags);
uint8_t getTextWidth(const char *s, uint8_t len = 0, LcdFlags flags = 0);
void lcdPutPattern(coord_t x, coord_t y, const uint8_t *data, uint8_t width, uint8_t height, LcdFlags flags);
void lcdDrawChar(coord_t x, coord_t y, unsigned char c, LcdFlags flags = 0);
void lcdDrawSizedText(coord_t x, coord_t y, const char *s, uint8_t len, LcdFlags flags = 0);
void lcdDrawText(coord_t x, coord_t y, const char *s, LcdFlags flags = 0);
void lcdDrawTextAlignedLeft(coord_t y, const char *s);
void lcdDrawCenteredText(coord_t y, const char *s, LcdFlags flags = 0);
void lcdDrawTextAtIndex(coord_t x, coord_t y, const char *table, uint8_t idx, LcdFlags flags = 0);
void lcdDrawNumber(coord_t x, coord_t y, int32_t val, LcdFlags flags = 0, uint8_t len = 0);
void lcdDrawHexNumber(coord_t x, coord_t y, uint32_t val, LcdFlags flags = 0);

// Pixels, lines and areas
bool lcdIsPointOutside(coord_t x, coord_t y);
void lcdDrawPoint(coord_t x, coord_t y, LcdFlags att = 0);
void lcdDrawHorizontalLine(coord_t x, coord_t y, coord_t w, uint8_t pat, LcdFlags att = 0);
void lcdDrawVerticalLine(coord_t x, coord_t y, coord_t h, uint8_t pat, LcdFlags att = 0);
void lcdDrawSolidHorizontalLine(coord_t x, coord_t y, coord_t w, LcdFlags att = 0);
void lcdDrawSolidVerticalLine(coord_t x, coord_t y, coord_t h, LcdFlags att = 0);
void lcdDrawLine(coord_t x1, coord_t y1, coord_t x2, coord_t y2, uint8_t pat = SOLID, LcdFlags att = 0);
void lcdDrawRect(coord_t x, coord_t y, coord_t w, coord_t h, uint8_t pat = SOLID, LcdFlags att = 0);
void lcdDrawSquare(coord_t x, coord_t y, coord_t w, LcdFlags att = 0);
void lcdDrawFilledRect(coord_t x, coord_t y, coord_t w, coord_t h, uint8_t pat = SOLID, LcdFlags att = 0);
void lcdDrawSolidFilledRect(coord_t x, coord_t y, coord_t w, coord_t h, LcdFlags att = 0);
void lcdInvertLine(int8_t line);
void lcdClear();

// Bitmaps: greyscale (byte 0 width, byte 1 height, rows packed like displayBuf) and
// one-bit strips (frames of ceil(h / 8) bands of w bytes, bit k is row 8 * band + k).
void lcdDrawBitmap(coord_t x, coord_t y, const uint8_t *img, coord_t offset = 0, coord_t width = 0);
void lcdDraw1bitBitmap(coord_t x, coord_t y, const uint8_t *img, uint8_t idx, LcdFlags att = 0);

// Passes the radio setting contrast to the panel.
void lcdSetContrast();
