// Statistics and debug pages, a ring of three reached from the main view's menu.

#include <malloc.h>

#include "morvex.h"

// Ring order: statistics, debug, second debug page.
static void statisticsRing(event_t event, MenuHandlerFunc next, MenuHandlerFunc previous)
{
  // Page and plus go to the next page, minus and long page to the previous, and exit goes back to
  // the main view. Each page passes its two neighbours, which closes the ring.
  switch (event) {
    case EVT_PAGE_BREAK:
    case EVT_PLUS_FIRST:
      chainMenu(next);
      break;
    case EVT_PAGE_LONG:
      killEvents(event);
      // fall through
    case EVT_MINUS_FIRST:
      chainMenu(previous);
      break;
    case EVT_KEY_FIRST(KEY_EXIT):
      chainMenu(menuMainView);
      break;
  }
}

// Zeroes the stored total and the session time and marks the general settings for saving.
static void resetGlobalTimers()
{
  g_eeGeneral.globalTimer = 0;
  sessionTimer = 0;
  storageDirty(EE_GENERAL);
}

static void drawLabelledTimer(coord_t x, coord_t y, const char *label, int32_t seconds, LcdFlags att = 0)
{
  lcdDrawText(x, y, label, SMLSIZE);
  // Hours format from 3600 seconds up, or always when att already carries TIMEHOUR.
  drawTimer(x + 18, y, seconds, att | (std::abs(seconds) >= 3600 ? TIMEHOUR : 0));
}

void menuStatisticsView(event_t event)
{
  title(STR_STATISTICS_TITLE);
  statisticsRing(event, menuStatisticsDebug, menuStatisticsDebug2);
  // A long press of menu or enter resets the global timers.
  if (event == EVT_MENU_LONG || event == EVT_ENTER_LONG) {
    killEvents(event);
    resetGlobalTimers();
  }

  drawLabelledTimer(0, 10, "SES", sessionTimer);
  // The total is the stored time plus the current session.
  drawLabelledTimer(67, 10, "TOT", (int32_t)(g_eeGeneral.globalTimer + sessionTimer), TIMEHOUR);
  drawLabelledTimer(150, 10, "THR", s_timeCumThr);
  drawLabelledTimer(0, 19, "TH%", s_timeCum16ThrP / 16);
  for (uint8_t i = 0; i < MAX_TIMERS; i++) {
    // Builds TM1, TM2 and so on. x steps 53 pixels from 54.
    char label[4] = {'T', 'M', char('1' + i), 0};
    drawLabelledTimer(54 + 53 * i, 19, label, timersStates[i].val);
  }

  // Throttle trace, oldest sample left
  lcdDrawSolidHorizontalLine(2, 60, 210);
  lcdDrawSolidVerticalLine(5, 28, 35);
  for (coord_t x = 11; x < LCD_W; x += 6) lcdDrawSolidVerticalLine(x, 61, 2);
  // Before the ring buffer wraps, samples run from slot 0 up to s_traceWr. After it wraps, the
  // whole buffer is drawn from the oldest slot, the write position modulo the length; s_traceWr
  // five past the length starts at slot 5.
  const uint16_t count = s_traceWr < THROTTLE_TRACE_LEN ? s_traceWr : THROTTLE_TRACE_LEN;
  const uint16_t start = s_traceWr < THROTTLE_TRACE_LEN ? 0 : s_traceWr % THROTTLE_TRACE_LEN;
  for (uint16_t i = 0; i < count; i++) {
    // Clamped to 32, so a bar rising from y 60 stops at the axis top at 28.
    const uint8_t height = min_<uint8_t>(s_traceBuf[(start + i) % THROTTLE_TRACE_LEN], 32);
    if (height) lcdDrawSolidVerticalLine(6 + i, 60 - height, height);
  }
}

static void drawDebugLine(coord_t y, const char *label)
{
  lcdDrawText(0, y, label);
}

void menuStatisticsDebug(event_t event)
{
  title(STR_DEBUG_TITLE);
  statisticsRing(event, menuStatisticsDebug2, menuStatisticsView);
  // Enter clears the recorded maximum Lua and mixer timings. A long enter resets the global
  // timers.
  if (event == EVT_ENTER_FIRST) {
    maxLuaInterval = 0;
    maxLuaDuration = 0;
    maxMixerDuration = 0;
  } else if (event == EVT_ENTER_LONG) {
    killEvents(event);
    resetGlobalTimers();
  }

  const coord_t valueX = 72;
  drawDebugLine(9, STR_FREE_MEM);
  // Free heap from mallinfo2, capped to fit the signed 32-bit number the display takes.
  lcdDrawNumber(valueX, 9, (int32_t)min_<size_t>(mallinfo2().fordblks, INT32_MAX));
  lcdDrawText(lcdNextPos, 9, "b");

  drawDebugLine(18, STR_LUA_SCRIPTS_LABEL);
  lcdDrawText(valueX, 18, STR_DURATION_MS, SMLSIZE);
  // The recorded maxima are multiplied by 10 for the millisecond labels.
  lcdDrawNumber(lcdNextPos + 2, 18, maxLuaDuration * 10, SMLSIZE);
  lcdDrawText(lcdNextPos + 6, 18, STR_INTERVAL_MS, SMLSIZE);
  lcdDrawNumber(lcdNextPos + 2, 18, maxLuaInterval * 10, SMLSIZE);

  drawDebugLine(27, STR_TMIXMAXMS);
  // Divided by 20 and shown with two decimals: a stored 250 reads 0.12.
  lcdDrawNumber(valueX, 27, maxMixerDuration / 20, PREC2);
  lcdDrawText(lcdNextPos, 27, "ms");

  drawDebugLine(36, STR_FREE_STACK);
  struct {
    const char *label;
    uint32_t available;
  } stacks[] = {{"[M]", menusStack.available()}, {"[X]", mixerStack.available()},
                {"[A]", audioStack.available()}, {"[I]", 500}};
  coord_t x = valueX;
  for (auto &stack : stacks) {
    lcdDrawText(x, 36, stack.label, SMLSIZE);
    lcdDrawNumber(lcdNextPos + 1, 36, stack.available, SMLSIZE);
    // Each stack entry starts 5 pixels past the previous number.
    x = lcdNextPos + 5;
  }

  lcdDrawCenteredText(7 * FH, STR_MENUTORESET);
  lcdInvertLine(7);
}

void menuStatisticsDebug2(event_t event)
{
  title(STR_DEBUG_TITLE);
  statisticsRing(event, menuStatisticsView, menuStatisticsDebug);
  if (event == EVT_ENTER_LONG) {
    killEvents(event);
    // A long enter clears the telemetry receive error count.
    telemetryErrors = 0;
  }
  drawDebugLine(9, STR_TELEMETRY_RX_ERRORS);
  lcdDrawNumber(72, 9, telemetryErrors);
}
