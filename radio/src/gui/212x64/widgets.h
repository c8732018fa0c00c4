/*
 * Declares the widgets shared by the pages and the status line state; the edit functions return
 * the possibly changed value rather than storing it.
 */
#pragma once
// Small drawing and editing widgets shared by the pages.

#include "gui/212x64/lcd.h"
#include "gui/common/stdlcd/menus.h"

void title(const char *s);
void drawFieldLabel(coord_t x, coord_t y, const char *label);
int editChoice(coord_t x, coord_t y, const char *label, const char *values, int value, int min, int max,
               LcdFlags attr, event_t event, IsValueAvailable isValueAvailable = nullptr);
uint8_t editCheckBox(uint8_t value, coord_t x, coord_t y, const char *label, LcdFlags attr, event_t event);
void drawCheckBox(coord_t x, coord_t y, uint8_t value, LcdFlags attr);
int editSwitch(coord_t x, coord_t y, int value, LcdFlags attr, event_t event);
void drawSlider(coord_t x, coord_t y, uint8_t value, uint8_t max, uint8_t attr);
void drawVerticalScrollbar(coord_t x, coord_t y, coord_t h, uint16_t offset, uint16_t count, uint8_t visible);
void drawScreenIndex(uint8_t index, uint8_t count, uint8_t attr);
void drawColumnHeader(const char *const *headers, uint8_t index);
void drawGauge(coord_t x, coord_t y, coord_t w, coord_t h, int32_t val, int32_t max);
void drawStick(coord_t centrex, int16_t xval, int16_t yval);
int16_t editGVarFieldValue(coord_t x, coord_t y, int16_t value, int16_t min, int16_t max, LcdFlags attr,
                           uint8_t editflags, event_t event);

// The status line slides up from the bottom edge for 3 s.
#define STATUS_LINE_LENGTH 32
// Text shown by drawStatusLine, at most 31 characters plus the terminator.
extern char statusLineMsg[STATUS_LINE_LENGTH];
extern tmr10ms_t statusLineTime;
extern uint8_t statusLineHeight;
void showStatusLine();
void drawStatusLine();
