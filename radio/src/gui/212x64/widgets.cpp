/*
 * Drawing and editing widgets for the 212x64 pages, plus a sliding status line. The edit helpers
 * draw the field first. Only when the attribute carries a flag other than RIGHT do they pass the
 * event to checkIncDec, returning the result for the caller to store. editGVarFieldValue keeps
 * either a plain number or a global-variable reference in one field and tells them apart by range.
 * showStatusLine starts the status line, and drawStatusLine moves it one pixel per call while
 * showing whatever statusLineMsg holds.
 */
#include <cstdlib>

#include "morvex.h"

char statusLineMsg[STATUS_LINE_LENGTH];
// Start tick of the current status line, 0 when none is active.
tmr10ms_t statusLineTime = 0;
// Visible height in pixels, 0 to FH.
uint8_t statusLineHeight = 0;

void title(const char *s) { lcdDrawText(0, 0, s, INVERS); }

// x is not used: labels always start at column 0.
void drawFieldLabel(coord_t x, coord_t y, const char *label) { lcdDrawText(0, y, label); }

int editChoice(coord_t x, coord_t y, const char *label, const char *values, int value, int min, int max,
               LcdFlags attr, event_t event, IsValueAvailable isValueAvailable)
{
  if (label) drawFieldLabel(x, y, label);
  if (values) {
    // The table holds max - min + 1 entries; a damaged value draws nothing.
    int idx = value - min;
    if (idx >= 0 && idx <= max - min) lcdDrawTextAtIndex(x, y, values, (uint8_t)idx, attr);
  }
  // Any flag other than RIGHT marks the field as selected. Changes go to the model or the general
  // settings, depending on which menu is shown.
  if (attr & ~RIGHT)
    return checkIncDec(event, value, min, max, isModelMenuDisplayed() ? EE_MODEL : EE_GENERAL, isValueAvailable);
  return value;
}

uint8_t editCheckBox(uint8_t value, coord_t x, coord_t y, const char *label, LcdFlags attr, event_t event)
{
  drawCheckBox(x, y, value, attr);
  // A check box is a choice between 0 and 1 with no text table.
  return (uint8_t)editChoice(x, y, label, nullptr, value, 0, 1, attr, event);
}

void drawCheckBox(coord_t x, coord_t y, uint8_t value, LcdFlags attr)
{
  if (value) lcdDrawChar(x + 1, y, '#');
  // A selected box is drawn solid and an unselected one as an outline. '#' marks a set value.
  if (attr)
    lcdDrawSolidFilledRect(x, y, 7, 7);
  else
    lcdDrawSquare(x, y, 7);
}

int editSwitch(coord_t x, coord_t y, int value, LcdFlags attr, event_t event)
{
  drawFieldLabel(x, y, STR_SWITCH);
  drawSwitch(x, y, value, attr, true);
  // Only switches that isSwitchAvailableInMixes accepts can be chosen.
  if (attr & (~RIGHT))
    value = checkIncDec(event, value, SWSRC_FIRST, SWSRC_LAST, EE_MODEL | INCDEC_SWITCHES, isSwitchAvailableInMixes,
                        stopsSwitch);
  return value;
}

void drawSlider(coord_t x, coord_t y, uint8_t value, uint8_t max, uint8_t attr)
{
  // Guards the division. Values above max are drawn at max, and value 5 of 10 places the marker 12
  // pixels in.
  if (max == 0) max = 1;
  lcdDrawChar(x + (value > max ? max : value) * 24 / max, y, '$');
  lcdDrawSolidHorizontalLine(x, y + 3, 29, FORCE);
  // Selection fill. With BLINK it shows on alternate 640 ms phases.
  if (attr && (!(attr & BLINK) || (get_tmr10ms() & (1 << 6)))) lcdDrawSolidFilledRect(x, y, 29, 7);
}

void drawVerticalScrollbar(coord_t x, coord_t y, coord_t h, uint16_t offset, uint16_t count, uint8_t visible)
{
  // Nothing to scroll. This also avoids dividing by zero.
  if (count == 0) return;
  lcdDrawVerticalLine(x, y, h, DOTTED);
  coord_t yofs = (h * offset) / count;
  coord_t yhgt = (h * visible) / count;
  // Keeps the thumb inside the track: h 56, offset 10, count 20 and 7 visible give offset 28 and
  // length 19.
  if (yhgt + yofs > h) yhgt = h - yofs;
  lcdDrawVerticalLine(x, y + yofs, yhgt, SOLID, FORCE);
}

void drawScreenIndex(uint8_t index, uint8_t count, uint8_t attr)
{
  lcdDrawNumber(LCD_W, 0, count, attr | RIGHT);
  // The slash sits two or three character widths from the right edge, depending on whether count
  // has two digits. The index is right-aligned against it.
  coord_t x = 1 + LCD_W - FW * (count > 9 ? 3 : 2);
  lcdDrawChar(x, 0, '/', attr);
  lcdDrawNumber(x, 0, index + 1, attr | RIGHT);
}

void drawColumnHeader(const char *const *headers, uint8_t index)
{
  if (headers && headers[index]) lcdDrawText(17 * FW, 0, headers[index]);
}

void drawGauge(coord_t x, coord_t y, coord_t w, coord_t h, int32_t val, int32_t max)
{
  if (max <= 0) max = 1;
  lcdDrawRect(x, y, w + 1, h, SOLID, 0);
  lcdDrawFilledRect(x + 1, y + 1, w - 1, 4, SOLID, ERASE);
  // Half the width spans max, rounded to nearest and kept between 1 and w/2. Example: w 20, val
  // 50, max 100 give (500 + 50) / 100 = 5 pixels, and val 0 still shows 1.
  coord_t len = limit<coord_t>(1, (coord_t)(((int64_t)w * std::abs((int64_t)val) / 2 + max / 2) / max), w / 2);
  // Positive values grow right from the centre, others left of it.
  coord_t x0 = val > 0 ? x + w / 2 : x + w / 2 + 1 - len;
  for (coord_t i = h - 2; i > 0; i--) lcdDrawSolidHorizontalLine(x0, y + i, len);
}

void drawStick(coord_t centrex, int16_t xval, int16_t yval)
{
  const coord_t boxSize = 31, boxTop = 24;
  lcdDrawSquare(centrex - boxSize / 2, boxTop, boxSize);
  lcdDrawSolidVerticalLine(centrex, boxTop + boxSize / 2 - 1, 3);
  lcdDrawSolidHorizontalLine(centrex - 1, boxTop + boxSize / 2, 3);
  // Values are divided by 78, so 1024 moves the knob 13 pixels. A positive y moves it up.
  lcdDrawSquare(centrex + xval / 78 - 2, boxTop + boxSize / 2 - 2 - yval / 78, 5, ROUND);
}

// Value-or-variable fields: a value outside the field's own range names a global variable.
int16_t editGVarFieldValue(coord_t x, coord_t y, int16_t value, int16_t min, int16_t max, LcdFlags attr,
                           uint8_t editflags, event_t event)
{
  // Ranges within ±117 use 128 as the reference base and wider ones 1024. References lie outside
  // the field's own range, or beyond ±1013 for wide fields.
  const int d = (max < 118 && min > -118) ? 128 : 1024;
  const bool isRef = d == 128 ? (value < min || value > max) : (value < -1013 || value > 1013);

  if (attr && event == EVT_ENTER_LONG) {
    killEvents(event);
    // A long enter toggles the field. A reference becomes the variable's current value, times 10
    // for PREC1 fields. A number becomes d, which decodes as k = 0.
    s_editMode = !s_editMode;
    if (isRef) {
      int v = getGVarFieldValue(value, min, max, mixerCurrentFlightMode);
      value = (int16_t)((attr & PREC1) ? v * 10 : v);
    } else {
      value = (int16_t)d;
    }
    storageDirty(EE_MODEL);
    return value;
  }

  if (isRef) {
    // The low byte minus d's low byte gives the signed index k. k >= 0 is stored as k - d and k <
    // 0 as d + k. With d 1024, k 2 is stored as -1022 and k -1 as 1023.
    int8_t k = (int8_t)((uint8_t)value - (uint8_t)(d & 0xFF));
    k = limit<int8_t>(-MAX_GVARS, k, MAX_GVARS - 1);
    drawGVarName(x, y, k, attr & ~PREC_MASK);
    if (attr) {
      // While selected, the index is edited from -MAX_GVARS to MAX_GVARS - 1 and encoded back the
      // same way.
      k = (int8_t)checkIncDec(event, k, -MAX_GVARS, MAX_GVARS - 1, EE_MODEL);
      value = (int16_t)(k >= 0 ? k - d : d + k);
    }
  } else {
    lcdDrawNumber(x, y, value, attr);
    if (attr) value = (int16_t)checkIncDec(event, value, min, max, editflags | EE_MODEL);
  }
  return value;
}

// Only stamps the start, so the text must already be in statusLineMsg.
void showStatusLine() { statusLineTime = get_tmr10ms(); }

void drawStatusLine()
{
  if (!statusLineTime) return;
  // The unsigned difference stays right across timer wrap. For 300 ticks (3 s) the line grows one
  // pixel per call up to FH, then shrinks one per call. At 0 it is switched off.
  if ((tmr10ms_t)(get_tmr10ms() - statusLineTime) <= 300) {
    if (statusLineHeight < FH) statusLineHeight++;
  } else if (statusLineHeight) {
    statusLineHeight--;
  } else {
    statusLineTime = 0;
    return;
  }
  lcdDrawFilledRect(0, LCD_H - statusLineHeight, LCD_W, FH, SOLID, ERASE);
  lcdDrawText(5, LCD_H + 1 - statusLineHeight, statusLineMsg);
  lcdDrawFilledRect(0, LCD_H - statusLineHeight, LCD_W, FH, SOLID, 0);
}
