// The telemetry screens: numbers, bars and the RSSI line.

#include <cstdlib>

#include "morvex.h"

// Kept across visits, so the telemetry view reopens on the last screen shown.
uint8_t s_frsky_view = 0;

#define BAR_LEFT 30
#define GAUGE_WIDTH 151
#define NUMBERS_ROWS MAX_TELEMETRY_SCREEN_ROWS

int barCoord(int32_t value, int32_t min, int32_t max)
{
  if (value <= min) return 0;
  if (value >= max) return GAUGE_WIDTH;
  return (int)((int64_t)(value - min) * GAUGE_WIDTH / (max - min));
}

void drawTelemetryTopBar()
{
  drawModelName(0, 0, g_model.header.name, g_eeGeneral.currModel, 0);
  putsVBat(72, 0, IS_TXBATT_WARNING() ? BLINK : 0);
  static const coord_t timerRight[2] = {132, 186};
  static const char *const timerLabel[2] = {"T1:", "T2:"};
  // Timer 1 ends at x 132 and timer 2 at 186, both right-aligned. Negative timers blink together
  // with their labels.
  for (uint8_t i = 0; i < 2; i++) {
    if (g_model.timers[i].mode == TMRMODE_OFF) continue;
    const int32_t value = timersStates[i].val;
    const LcdFlags att = value < 0 ? BLINK : 0;
    drawTimer(timerRight[i], 0, value, att | RIGHT);
    // the label ends where the timer (or its minus sign) begins
    lcdDrawText(timerRight[i] - 26 - (value < 0 ? 5 : 0) - 1, 0, timerLabel[i], att | RIGHT);
  }
  lcdInvertLine(0);
}

void displayRssiLine()
{
  if (TELEMETRY_STREAMING()) {
    lcdDrawSolidHorizontalLine(0, 55, LCD_W, 0);
    // Capped at 99 to fit the two-digit field.
    const uint8_t rssi = min_<uint8_t>(99, telemetryData.rssi.value());
    lcdDrawText(0, 57, STR_RX);
    lcdDrawNumber(24, 57, rssi, FIXEDWIDTH | RIGHT, 2);
    lcdDrawRect(BAR_LEFT, 57, 78, 7);
    const uint8_t pattern = rssi < g_model.rssiAlarms.getWarningRssi() ? DOTTED : SOLID;
    // The fill is 76 pixels at 100, so RSSI 50 fills 38. Below the warning level the fill is
    // dotted.
    lcdDrawFilledRect(BAR_LEFT + 1, 58, rssi * 76 / 100, 5, pattern);
  } else {
    // Without streaming telemetry, the bottom row shows a blinking no-data notice instead.
    lcdDrawText(42, 7 * FH, STR_NODATA, BLINK);
    lcdInvertLine(7);
  }
}

static bool isTimerSource(int source) { return source >= MIXSRC_FIRST_TIMER && source <= MIXSRC_LAST_TIMER; }

void displayNumbersTelemetryScreen(const TelemetryScreenData &screen)
{
  // Three columns: labels start at left[], values are right-aligned 2 pixels inside right[].
  static const coord_t left[NUM_LINE_ITEMS] = {0, 71, 143};
  static const coord_t right[NUM_LINE_ITEMS] = {69, 141, 212};
  const bool streaming = TELEMETRY_STREAMING();

  lcdDrawSolidVerticalLine(69, 8, 48);
  lcdDrawSolidVerticalLine(141, 8, 48);

  for (uint8_t i = 0; i < NUMBERS_ROWS; i++) {
    if (i == 3 && !streaming) break;  // the RSSI line takes the last row
    for (uint8_t j = 0; j < NUM_LINE_ITEMS; j++) {
      const int source = screen.lines[i].sources[j];
      if (source == 0 || source > MIXSRC_LAST) continue;
      const coord_t labelY = 9 + 16 * i;
      coord_t y = 8 + 16 * i;
      // Rows 0-2 use double size. Row 3 is normal size, 1 pixel lower.
      LcdFlags att = (i < 3 ? DBLSIZE : 0) | UNITLESS | RIGHT;
      if (i == 3) y++;
      coord_t x = right[j] - 2;

      if (source >= MIXSRC_FIRST_TELEM) {
        // Three sources per sensor, so source MIXSRC_FIRST_TELEM + 7 belongs to sensor 2.
        const uint8_t sensor = (source - MIXSRC_FIRST_TELEM) / 3;
        const TelemetryItem &item = telemetryItems[sensor];
        if (!item.isAvailable()) continue;
        // Stale values blink inverted. Sensors with no value leave the cell empty.
        if (item.isOld()) att |= BLINK | INVERS;
        const uint8_t unit = g_model.telemetrySensors[sensor].unit;
        // Dates are drawn from the column's left edge rather than right-aligned, and GPS values 2
        // pixels further left.
        if (unit == UNIT_DATETIME) {
          drawTelemScreenDate(left[j], labelY - 1, sensor, att & ~RIGHT);
          continue;
        }
        if (unit == UNIT_GPS) {
          drawSourceValue(x - 2, y, source, att);
          continue;
        }
      }

      // Timers in rows 0-2 get a T<n> label. Past an hour they are drawn without att, 18 pixels
      // left and 4 lower. In row 3 they take the generic path below.
      if (isTimerSource(source) && i < 3) {
        drawStringWithIndex(left[j], labelY, "T", source - MIXSRC_FIRST_TIMER + 1);
        const int32_t value = timersStates[source - MIXSRC_FIRST_TIMER].val;
        if (std::abs(value) > 3600)
          drawTimer(x - 18, y + 4, value, TIMEHOUR | RIGHT);
        else
          drawTimer(x, y, value, att & ~UNITLESS);
        continue;
      }

      drawSource(left[j], labelY, source);
      drawSourceValue(x, y, source, att);
    }
  }

  // When streaming, the fourth row was drawn and the last line is only inverted. Otherwise
  // displayRssiLine puts the no-data notice there.
  if (!streaming)
    displayRssiLine();
  else
    lcdInvertLine(7);
}

// Example: a channel bound of 50 becomes 512, while telemetry bounds pass through unchanged.
static int32_t barBound(int source, int16_t value)
{
  // Bounds of sources up to the channels are stored in percent.
  return source <= MIXSRC_LAST_CH ? value * 1024 / 100 : value;
}

void displayGaugesTelemetryScreen(const TelemetryScreenData &screen)
{
  // Trailing unused bars give the others more height.
  int h = 5;
  // With no unused trailing bars, h stays 5. Each unused one adds 2 pixels.
  for (int i = MAX_TELEMETRY_SCREEN_ROWS - 1; i >= 0 && screen.bars[i].source == 0; i--) h += 2;

  for (uint8_t i = 0; i < MAX_TELEMETRY_SCREEN_ROWS; i++) {
    const FrSkyBarData &bar = screen.bars[i];
    const int source = bar.source;
    if (source == 0 || source > MIXSRC_LAST) continue;
    const coord_t y = (h + 6) * (i + 1);
    // With h = 5 the rows fall at y 11, 22, 33 and 44. A fifth row at 55 would end at 62, so the
    // loop stops.
    if (y + h + 2 > 55) break;  // never into the RSSI line
    const int32_t value = getValue(source);
    const int32_t barMin = barBound(source, bar.barMin);
    const int32_t barMax = barBound(source, bar.barMax);
    drawSource(0, y + h - 5, source);
    lcdDrawRect(BAR_LEFT, y, GAUGE_WIDTH + 2, h + 2);
    drawSourceValue(BAR_LEFT + 2 + GAUGE_WIDTH + 1, y + h - 5, source, 0);
    // When barMin is above barMax the bar is reversed: bounds 100 to 0 with value 25 give 151 - 37
    // = 114 pixels.
    const int width =
        barMin > barMax ? GAUGE_WIDTH - barCoord(value, barMax, barMin) : barCoord(value, barMin, barMax);
    if (width > 0) lcdDrawFilledRect(BAR_LEFT + 1, y + 1, width, h);
    // Ticks at 24, 49 and 74 percent, 36, 74 and 112 pixels past BAR_LEFT + 1.
    for (int j = 24; j < 99; j += 25) lcdDrawSolidVerticalLine(BAR_LEFT + 1 + j * (GAUGE_WIDTH + 1) / 100, y + 1, h);
  }
  displayRssiLine();
}

bool displayCustomTelemetryScreen(uint8_t index)
{
  // The index wraps into the screens table, and the type picks bars or numbers. The result is
  // always true.
  const TelemetryScreenData &screen = g_model.screens[index % MAX_TELEMETRY_SCREENS];
  drawTelemetryTopBar();
  if (g_model.getScreenType(index) == TELEMETRY_SCREEN_TYPE_BARS)
    displayGaugesTelemetryScreen(screen);
  else
    displayNumbersTelemetryScreen(screen);
  return true;
}

bool displayTelemetryScreen()
{
  const uint8_t type = g_model.getScreenType(s_frsky_view);
  // Script screens are run by the script engine; without a loaded script they do not show.
  if (type == TELEMETRY_SCREEN_TYPE_NONE || type == TELEMETRY_SCREEN_TYPE_SCRIPT) return false;
  return displayCustomTelemetryScreen(s_frsky_view);
}

void menuViewTelemetry(event_t event)
{
  enum { DIRECTION_NONE, DIRECTION_NEXT, DIRECTION_PREVIOUS } direction = DIRECTION_NONE;
  s_frsky_view %= MAX_TELEMETRY_SCREENS;
  const bool scriptScreen = g_model.getScreenType(s_frsky_view) == TELEMETRY_SCREEN_TYPE_SCRIPT;

  // A short exit leaves only when the current screen is not a script screen. A long exit always
  // leaves.
  if ((event == EVT_KEY_FIRST(KEY_EXIT) && !scriptScreen) || event == EVT_KEY_LONG(KEY_EXIT)) {
    killEvents(event);
    chainMenu(menuMainView);
    return;
  }
  if (event == EVT_PAGE_LONG) {
    killEvents(event);
    direction = DIRECTION_PREVIOUS;
  } else if (event == EVT_PAGE_BREAK) {
    direction = DIRECTION_NEXT;
  } else if (event == EVT_ENTER_LONG) {
    killEvents(event);
    POPUP_MENU_ADD_ITEM(STR_RESET_TELEMETRY);
    POPUP_MENU_ADD_ITEM(STR_RESET_FLIGHT);
    POPUP_MENU_START(onMainViewMenu);
  }

  // Tries each screen at most once. The first try keeps the current screen unless page was
  // pressed. Every later try steps on, backward after a long page and forward otherwise, so empty
  // and script screens are skipped.
  for (uint8_t attempt = 0; attempt < MAX_TELEMETRY_SCREENS; attempt++) {
    if (direction == DIRECTION_PREVIOUS)
      s_frsky_view = (s_frsky_view + MAX_TELEMETRY_SCREENS - 1) % MAX_TELEMETRY_SCREENS;
    else if (direction == DIRECTION_NEXT || attempt > 0)
      s_frsky_view = (s_frsky_view + 1) % MAX_TELEMETRY_SCREENS;
    if (displayTelemetryScreen()) return;
  }

  // Reached only when no screen could be shown.
  drawTelemetryTopBar();
  lcdDrawText(LCD_W / 2, 3 * FH, STR_NO_TELEMETRY_SCREENS, CENTER);
  displayRssiLine();
}
