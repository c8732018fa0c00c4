// The main view: model name, flight mode, trims, pots and sliders, switches, top bar and panels.

#include <cstdlib>

#include "morvex.h"

static bool secondPage = false;

// ---------------------------------------------------------------------------
// Top bar

int GET_TXBATT_BARS(int barsMax)
{
  // Bar thresholds sit 90 and 120 above the stored limits, in the same units as g_vbat100mV.
  const int low = g_eeGeneral.vBatMin + 90;
  const int high = g_eeGeneral.vBatMax + 120;
  // Also keeps the division below away from a zero or negative span.
  if (high <= low) return 0;  // damaged settings
  const int n = barsMax * (g_vbat100mV - low);
  if (n <= 0) return 0;
  // (2n + span) / (2 * span) rounds n / span to the nearest bar. Example: limits 0 and 0 give low
  // 90, high 120 and span 30. At 107 with 10 bars, n = 170 and (340 + 30) / 60 = 6 bars. Anything
  // above high is clamped to barsMax.
  return limit(0, (2 * n + (high - low)) / (2 * (high - low)), barsMax);
}

// Fills a 13x7 outline that the caller draws. The interior is erased, except while blinking during
// the phases where bit 6 of the 10 ms tick is clear (640 ms each). One 3-pixel line is drawn per
// two counts, so count 10 gives 5 lines and count 5 gives 3.
void displayTopBarGauge(coord_t x, int count, bool blinking)
{
  if (!blinking || (get_tmr10ms() & (1 << 6))) lcdDrawFilledRect(x + 1, 3, 11, 5, SOLID, ERASE);
  for (int i = 0; i < count; i += 2) lcdDrawSolidVerticalLine(x + 2 + i, 4, 3);
}

// Divisor that strips the sensor's decimal places: prec 2 gives 100, prec 1 gives 10, anything
// else 1.
static uint8_t precDivisor(uint8_t prec) { return prec == 2 ? 100 : (prec == 1 ? 10 : 1); }

// source is a 1-based sensor number. 0 or a number past the table means none, and a sensor with no
// value yet also yields null.
static const TelemetryItem *sensorWithValue(uint8_t source)
{
  if (source == 0 || source > MAX_TELEMETRY_SENSORS) return nullptr;
  const TelemetryItem &item = telemetryItems[source - 1];
  return item.isAvailable() ? &item : nullptr;
}

void displayTopBar()
{
  putsVBat(16, 2, 0);
  // Everything left of the status icons is placed relative to where the battery voltage text ends.
  const coord_t p = lcdNextPos;
  const coord_t batteryX = p + 6;
  lcdDrawRect(batteryX, 2, 13, 7);
  // Battery terminal, just past the right edge of the 13-pixel outline at p + 6.
  lcdDrawSolidVerticalLine(p + 19, 3, 5);

  const bool streaming = TELEMETRY_STREAMING();
  const coord_t rssiX = p + 30;
  if (streaming) {
    lcdDrawBitmap(p + 21, 1, icons, ICON_RSSI);
    lcdDrawRect(rssiX, 2, 13, 7);
    coord_t x = p + 45;
    // The volts sensor's value, if any, comes first and pushes the altitude icon to its right.
    if (sensorWithValue(g_model.voltsSource)) {
      uint8_t sensor = g_model.voltsSource - 1;
      drawSensorCustomValue(p + 44, 2, sensor, telemetryItems[sensor].value, 0);
      x = lcdNextPos + 1;
    }
    if (const TelemetryItem *altitude = sensorWithValue(g_model.altitudeSource)) {
      const TelemetrySensor &sensor = g_model.telemetrySensors[g_model.altitudeSource - 1];
      lcdDrawBitmap(x, 1, icons, ICON_ALTITUDE);
      // Integer division drops the decimals, so an altitude of 1234 stored with prec 1 shows as
      // 123.
      drawValueWithUnit(x + 11, 2, altitude->value / precDivisor(sensor.prec), sensor.unit, 0);
    }
  }

  // Status icons fill leftwards from x = 147, 12 pixels apart, so only the icons present take
  // room.
  coord_t x = 147;
  auto statusIcon = [&](coord_t offset, coord_t width) {
    lcdDrawBitmap(x, 1, icons, offset, width);
    lcdDrawSolidHorizontalLine(x, 9, width, FORCE);
    x -= 12;
  };
  if (globalData.unexpectedShutdown) statusIcon(ICON_REBOOT);
  if (usbPlugged()) statusIcon(ICON_USB);
  if (ppmInputValidityTimer) statusIcon(ICON_TRAINEE);
  if (isFunctionActive(FUNCTION_LOGS)) statusIcon(ICON_SD);

  // Speaker icon by volume: 0 or quiet beep mode shows the first icon, 1-6 the second, 7-18 the
  // third, anything higher the fourth.
  const uint8_t volume = requiredSpeakerVolume;
  if (volume == 0 || g_eeGeneral.beepMode == e_mode_quiet)
    lcdDrawBitmap(161, 1, icons, ICON_SPEAKER0);
  else if (volume <= 6)
    lcdDrawBitmap(161, 1, icons, ICON_SPEAKER1);
  else if (volume <= 18)
    lcdDrawBitmap(161, 1, icons, ICON_SPEAKER2);
  else
    lcdDrawBitmap(161, 1, icons, ICON_SPEAKER3);

  drawRtcTime(173, 2, COLONBLINK);

  lcdDrawFilledRect(14, 1, 184, 9, SOLID, FILL_WHITE | ROUND | GREY(12));

  // 10 battery bars become up to 5 lines. The gauge blinks while the battery warning is active.
  displayTopBarGauge(batteryX, GET_TXBATT_BARS(10), IS_TXBATT_WARNING());
  if (streaming && telemetryData.rssi.value() > 0) {
    uint8_t rssi = telemetryData.rssi.value();
    // RSSI 0-100 maps to 0-10 counts, so 99 gives 9 counts and draws 5 lines. The gauge blinks
    // below the model's warning level and is skipped while RSSI reads 0.
    displayTopBarGauge(rssiX, rssi / 10, rssi < g_model.rssiAlarms.getWarningRssi());
  }
}

// ---------------------------------------------------------------------------
// Trims, pots and sliders

void displayTrims(uint8_t phase)
{
  // Screen x of each trim slot. modn12x3 picks the slot from the stick mode, while the orientation
  // follows the trim index itself.
  static const coord_t xOfSlot[4] = {41, 10, 201, 171};
  static const bool vertical[NUM_TRIMS] = {false, true, true, false};
  // Wraps an out-of-range flight mode so the trim lookups stay inside the table.
  phase %= MAX_FLIGHT_MODES;

  for (uint8_t i = 0; i < NUM_TRIMS; i++) {
    if (getRawTrimValue(phase, i).mode == TRIM_MODE_NONE) continue;
    const uint8_t slot = modn12x3[g_eeGeneral.stickMode & 3][i];
    coord_t xm = xOfSlot[slot];
    const int trim = getTrimValue(phase, i);
    // Four trim units per pixel, clamped to the 28-pixel half track: trim 100 moves 25 pixels,
    // trim 200 stops at 28.
    const int val = limit(-28, trim / 4, 28);
    const bool extended = std::abs(trim) > 125;
    // The number shows only for a nonzero trim. It shows either always or, in change mode, while
    // trimsDisplayTimer runs and this trim's bit is set in trimsDisplayMask.
    const bool showValue = trim != 0 && (g_model.displayTrims == DISPLAY_TRIMS_ALWAYS ||
                                         (g_model.displayTrims == DISPLAY_TRIMS_CHANGE && trimsDisplayTimer &&
                                          (trimsDisplayMask & (1 << i))));

    if (vertical[i]) {
      coord_t ym = 31;
      lcdDrawSolidVerticalLine(xm, 4, 54);
      // The centre ticks are left off trim 2 when the model's thrTrim is set.
      if (i != 2 || !g_model.thrTrim) {
        lcdDrawSolidVerticalLine(xm - 1, ym - 1, 3);
        lcdDrawSolidVerticalLine(xm + 1, ym - 1, 3);
      }
      // Screen y grows downward, so a positive trim moves the knob up.
      ym -= val;
      lcdDrawFilledRect(xm - 3, ym - 3, 7, 7, SOLID, ERASE | ROUND);
      // The strokes inside the knob show the sign: the upper one for positive, the lower for
      // negative, both at zero, plus a middle one past ±125.
      if (trim >= 0) lcdDrawSolidHorizontalLine(xm - 1, ym - 1, 3);
      if (trim <= 0) lcdDrawSolidHorizontalLine(xm - 1, ym + 1, 3);
      if (extended) lcdDrawSolidHorizontalLine(xm - 1, ym, 3);
      lcdDrawSquare(xm - 3, ym - 3, 7, ROUND);
      if (showValue) lcdDrawNumber(trim > 0 ? 22 : 54, xm - 2, std::abs(trim), TINYSIZE | VERTICAL | RIGHT);
    } else {
      const coord_t ym = 60;
      lcdDrawSolidHorizontalLine(xm - 27, ym, 54);
      lcdDrawSolidHorizontalLine(xm - 1, ym - 1, 3);
      lcdDrawSolidHorizontalLine(xm - 1, ym + 1, 3);
      const coord_t x0 = xm;
      xm += val;
      lcdDrawFilledRect(xm - 3, ym - 3, 7, 7, SOLID, ERASE | ROUND);
      // Positive trims get the right stroke, negative the left, zero both.
      if (trim >= 0) lcdDrawSolidVerticalLine(xm + 1, ym - 1, 3);
      if (trim <= 0) lcdDrawSolidVerticalLine(xm - 1, ym - 1, 3);
      if (extended) lcdDrawSolidVerticalLine(xm, ym - 1, 3);
      lcdDrawSquare(xm - 3, ym - 3, 7, ROUND);
      // The number sits 11 pixels left of the slot centre for a positive trim and 20 right of it
      // otherwise, on the side away from the knob. Slot 41 with trim 30 puts its right edge at x =
      // 30. Any slot other than the first uses 171 as its base.
      if (showValue)
        lcdDrawNumber((x0 == xOfSlot[0] ? 41 : 171) + (trim <= 0 ? 20 : -11), 58, std::abs(trim), TINYSIZE | RIGHT);
    }
  }
}

void drawSliders()
{
  // POT3 is skipped. POT1 and SLIDER1 go on the left edge and the others on the right; indices up
  // to POT3 take the upper half.
  for (uint8_t i = POT1; i <= SLIDER2; i++) {
    if (i == POT3) continue;
    const coord_t x = (i == POT1 || i == SLIDER1) ? 3 : 207;
    coord_t y = i <= POT3 ? 1 : 33;
    lcdDrawSolidVerticalLine(x, y, 30);
    lcdDrawSolidVerticalLine(x + 1, y, 30);
    // Maps the calibrated value onto 28 pixels of travel around 14. 0 gives offset 14, 1024 gives
    // 0 and -1024 gives 28, so the 2-pixel marker stays inside the 30-pixel track.
    y += 14 - calibratedAnalogs[i] * 28 / 2048;
    lcdDrawSolidVerticalLine(x - 1, y, 2);
    lcdDrawSolidVerticalLine(x + 2, y, 2);
  }
}

// ---------------------------------------------------------------------------
// Panels

void displayTimers()
{
  // Only timers 1 and 2 have panel rows, at y 20 and 45.
  for (uint8_t i = 0; i < 2; i++) {
    const TimerData &timer = g_model.timers[i];
    if (timer.mode == TMRMODE_OFF) continue;
    const TimerState &state = timersStates[i];
    const coord_t y = 20 + 25 * i;
    const LcdFlags att = MIDSIZE | (std::abs(state.val) >= 3600 ? TIMEHOUR : 0);
    drawTimer(145, y, state.val, att, att);
    if (zexist(timer.name, LEN_TIMER_NAME))
      lcdDrawSizedText(145, y - 7, timer.name, LEN_TIMER_NAME, SMLSIZE);
    else
      drawTimerMode(145, y - 7, timer.mode, SMLSIZE);
    if (timer.persistent) lcdDrawChar(193, y + 1, 'P', SMLSIZE);
    // Once a timer is negative, its area is covered by a filled rectangle on alternate 640 ms
    // phases, so it flashes.
    if (state.val < 0 && (get_tmr10ms() & (1 << 6))) lcdDrawFilledRect(138, y - 8, 60, 20);
  }
}

void doMainScreenGraphics()
{
  // Physical sticks: left box LH/LV, right box RH/RV.
  static const uint8_t horizontal[2] = {STICK1, STICK4};
  static const uint8_t verticalAxis[2] = {STICK2, STICK3};
  static const coord_t centre[2] = {31, 180};
  // Left box centred at x 31, right at 180. drawStick divides by 78, so 1024 moves the knob about
  // 13 pixels.
  for (int b = 0; b < 2; b++) {
    int16_t v = calibratedAnalogs[verticalAxis[b]];
    // With throttleReversed, the vertical axis that modn12x3 maps to 2 under the current stick
    // mode is drawn inverted.
    if (g_model.throttleReversed && modn12x3[g_eeGeneral.stickMode & 3][verticalAxis[b]] == 2) v = -v;
    drawStick(centre[b], calibratedAnalogs[horizontal[b]], v);
  }
}

static void displayLogicalSwitches()
{
  // The header reads LS01-32 or LS33-64, with the first number padded to two digits.
  const uint8_t first = secondPage ? 32 : 0;
  lcdDrawText(159, 47, "LS");
  lcdDrawNumber(lcdNextPos, 47, first + 1, FIXEDWIDTH, 2);
  lcdDrawChar(lcdNextPos, 47, '-');
  lcdDrawNumber(lcdNextPos, 47, first + 32);
  for (uint8_t n = first; n < first + 32; n++) {
    // Cells run 10 per row over 4 rows, 5 pixels apart, with an extra 3-pixel gap after the fifth
    // column. Cell 17 of a page gives r = 7, q = 1, so x = 182 and y = 24.
    const int r = (n - first) % 10, q = (n - first) / 10;
    const coord_t x = 144 + 5 * r + (r >= 5 ? 3 : 0);
    const coord_t y = 13 + 11 * q;
    // Unused switches show as a short double line at the cell's foot, true ones as a filled box,
    // false ones as an outline.
    if (g_model.logicalSw[n].func == LS_FUNC_NONE) {
      lcdDrawSolidHorizontalLine(x, y + 6, 4);
      lcdDrawSolidHorizontalLine(x, y + 7, 4);
    } else if (getSwitch(SWSRC_FIRST_LOGICAL_SWITCH + n)) {
      lcdDrawFilledRect(x, y, 4, 8);
    } else {
      lcdDrawRect(x, y, 4, 8);
    }
  }
}

static void displaySwitches(uint8_t view)
{
  // k counts only the switches drawn, so unconfigured switches leave no gap. The first four fill
  // one column and later ones a second, beside the stick boxes in the inputs view and at the left
  // otherwise.
  int k = 0;
  for (uint8_t i = 0; i < NUM_SWITCHES; i++) {
    if (switchConfigOf(i) == SWITCH_NONE) continue;
    const int32_t value = getValue(MIXSRC_FIRST_SWITCH + i);
    // Negative, zero and positive values become positions 0, 1 and 2.
    const int position = value < 0 ? 0 : (value == 0 ? 1 : 2);
    coord_t x = view == VIEW_INPUTS ? (k < 4 ? 49 : 140) : (k < 4 ? 19 : 46);
    // Each switch owns three consecutive indices starting at 1: switch 2 in its positive position
    // draws index 1 + 6 + 2 = 9.
    drawSwitch(x, 24 + 8 * (k % 4), 1 + 3 * i + position, 0, false);
    k++;
  }
}

static void displayGVarBox()
{
  // Shown only while gvarDisplayTimer is nonzero. Each redraw spends one count, and exit on the
  // main view zeroes it at once.
  if (!gvarDisplayTimer) return;
  gvarDisplayTimer--;
  // An out-of-range gvarLastChanged falls back to GV1.
  const uint8_t gv = gvarLastChanged < MAX_GVARS ? gvarLastChanged : 0;
  // Covers the area where menuMainView drew the model bitmap; being called last keeps it on top.
  lcdDrawFilledRect(74, 32, 64, 32, SOLID, ERASE);
  lcdDrawRect(74, 32, 64, 32);
  drawStringWithIndex(80, 39, "GV", gv + 1);
  lcdDrawSizedText(101, 39, g_model.gvars[gv].name, LEN_GVAR_NAME);
  lcdDrawText(80, 51, "[", BOLD);
  drawGVarValue(lcdNextPos, 51, gv, getGVarValue(gv, mixerCurrentFlightMode), BOLD);
  lcdDrawText(lcdNextPos, 51, "]", BOLD);
}

// ---------------------------------------------------------------------------
// The page

void onMainViewMenu(const char *result)
{
  // Items are matched by address, so only the very string pointers added to the popup are
  // recognised.
  if (result == STR_RESET_SUBMENU) {
    // The reset entry opens a second popup handled by this same function.
    POPUP_MENU_ADD_ITEM(STR_RESET_FLIGHT);
    POPUP_MENU_ADD_ITEM(STR_RESET_TIMER1);
    POPUP_MENU_ADD_ITEM(STR_RESET_TIMER2);
    POPUP_MENU_ADD_ITEM(STR_RESET_TIMER3);
    POPUP_MENU_ADD_ITEM(STR_RESET_TELEMETRY);
    POPUP_MENU_START(onMainViewMenu);
  } else if (result == STR_RESET_TIMER1) {
    timerReset(0);
  } else if (result == STR_RESET_TIMER2) {
    timerReset(1);
  } else if (result == STR_RESET_TIMER3) {
    timerReset(2);
  } else if (result == STR_RESET_FLIGHT) {
    flightReset(1);
  } else if (result == STR_RESET_TELEMETRY) {
    telemetryReset();
  } else if (result == STR_STATISTICS) {
    chainMenu(menuStatisticsView);
  } else if (result == STR_ABOUT_US) {
    chainMenu(menuAboutView);
  } else if (result == STR_VIEW_NOTES) {
    pushModelNotes();
  }
}

void menuMainView(event_t event)
{
  switch (event) {
    case EVT_SCREEN_ENTRY:
      // On entry the exit and plus/minus keys go through killEvents, then the entry shares the
      // bitmap reload with a return from a pushed menu.
      killEvents(KEY_EXIT);
      killEvents(KEY_PLUS);
      killEvents(KEY_MINUS);
      // fall through
    case EVT_SCREEN_RETURN:
      loadModelBitmap(g_model.header.bitmap, modelBitmap);
      break;
    case EVT_MENU_BREAK:
      pushMenu(menuModelSelect);
      break;
    case EVT_MENU_LONG:
      killEvents(event);
      pushMenu(menuRadioTools);
      break;
    case EVT_PAGE_BREAK:
      // Page steps through the views. From the last one it resets to VIEW_TIMERS and leaves for
      // the channel monitor, so the next visit starts on timers.
      if (g_model.view + 1 >= VIEW_COUNT) {
        g_model.view = VIEW_TIMERS;
        chainMenu(menuMainViewChannelsMonitor);
      } else {
        g_model.view++;
      }
      // The view is stored in the model, so the model is marked for saving.
      storageDirty(EE_MODEL);
      break;
    case EVT_PAGE_LONG:
      killEvents(event);
      chainMenu(menuViewTelemetry);
      break;
    case EVT_ENTER_LONG:
      killEvents(event);
      if (modelHasNotes()) POPUP_MENU_ADD_ITEM(STR_VIEW_NOTES);
      POPUP_MENU_ADD_ITEM(STR_RESET_SUBMENU);
      POPUP_MENU_ADD_ITEM(STR_STATISTICS);
      POPUP_MENU_ADD_ITEM(STR_ABOUT_US);
      POPUP_MENU_START(onMainViewMenu);
      break;
    case EVT_KEY_FIRST(KEY_EXIT):
      gvarDisplayTimer = 0;
      break;
    case EVT_PLUS_FIRST:
    case EVT_MINUS_FIRST:
      // Only the switches panel uses this toggle, but it flips in every view.
      secondPage = !secondPage;
      break;
  }

  // Both indexes come from stored data and are brought back into range before they index tables.
  const uint8_t mode = mixerCurrentFlightMode < MAX_FLIGHT_MODES ? mixerCurrentFlightMode : 0;
  const uint8_t view = g_model.view < VIEW_COUNT ? g_model.view : VIEW_TIMERS;

  lcdDrawSizedText(74, 24, g_model.flightModeData[mode].name, LEN_FLIGHT_MODE_NAME);
  drawModelName(15, 11, g_model.header.name, g_eeGeneral.currModel, MIDSIZE);
  displayTrims(mode);
  displayTopBar();
  drawSliders();
  lcdDrawBitmap(74, 32, modelBitmap);
  displaySwitches(view);

  // The lower panel depends on the view: stick boxes, logical switches or timers.
  if (view == VIEW_INPUTS)
    doMainScreenGraphics();
  else if (view == VIEW_SWITCHES)
    displayLogicalSwitches();
  else
    displayTimers();

  displayGVarBox();
}
