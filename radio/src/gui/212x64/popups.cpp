// Full-screen message, alert and progress boxes.

#include "morvex.h"

void drawMessageBoxBackground(coord_t top, coord_t height)
{
  // Erases one pixel beyond the frame on every side (x 9 to 202 against 10 to 201), so the border
  // sits on a cleared margin.
  lcdDrawFilledRect(9, top - 1, 194, height + 2, SOLID, ERASE);
  lcdDrawRect(10, top, 192, height, SOLID, FORCE);
}

void drawMessageBox(const char *title)
{
  drawMessageBoxBackground(16, 40);
  // At most 32 characters of the title are drawn.
  if (title) lcdDrawSizedText(16, 24, title, 32);
}

void showMessageBox(const char *title)
{
  TRACE("message box: %s", title ? title : "");
  drawMessageBox(title);
  lcdRefresh();
}

void drawAlertBox(const char *title, const char *text, const char *action)
{
  lcdClear();
  lcdDrawBitmap(0, 0, asterisk_bitmap);
  if (title) lcdDrawText(60, 0, title, DBLSIZE);
  lcdDrawText(60, 16, STR_WARNING, DBLSIZE);
  lcdDrawFilledRect(60, 0, 152, 32, SOLID, 0);
  if (text) lcdDrawText(60, 40, text);
  if (action) lcdDrawText(60, 56, action);
}

// Blocks in waitKeysReleased until keys are let go, after the sound and refresh; only then is the
// backlight timeout restarted.
void showAlertBox(const char *title, const char *text, const char *action, uint8_t sound)
{
  drawAlertBox(title, text, action);
  audioEvent(sound);
  lcdRefresh();
  lcdSetContrast();
  waitKeysReleased();
  resetBacklightTimeout();
  checkBacklight();
}

void drawProgressScreen(const char *title, const char *message, int num, int den)
{
  lcdClear();
  if (title) lcdDrawText(LCD_W / 2 - getTextWidth(title) / 2, 16, title);
  if (message) lcdDrawText(4, 40, message);
  lcdDrawRect(4, 52, 204, 7);
  // A zero or negative count or total leaves the bar empty.
  if (num > 0 && den > 0) {
    // The product is widened to 64 bits before multiplying; for example 30 of 60 gives 100 of the
    // 200 pixels.
    int width = (int)((int64_t)min_(num, den) * 200 / den);  // a count past the end fills the bar
    lcdDrawSolidHorizontalLine(6, 54, width, FORCE);
    lcdDrawSolidHorizontalLine(6, 55, width, FORCE);
    lcdDrawSolidHorizontalLine(6, 56, width, FORCE);
  }
  lcdRefresh();
}
