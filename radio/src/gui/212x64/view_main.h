/*
 * Declares the main view's panel order and the drawing entry points shared by the main view and
 * the telemetry screens, plus the telemetry screen index they use.
 */
#pragma once
// The main view and the status screens reached from it.

#include <cstdint>

#include "datastructs.h"
#include "gui/212x64/lcd.h"

// Order matters: menuMainView steps through these by incrementing and treats VIEW_COUNT as the
// end.
enum MainViews {
  VIEW_TIMERS,
  VIEW_INPUTS,
  VIEW_SWITCHES,
  VIEW_COUNT,
};

// Index of the telemetry screen shown, wrapped into MAX_TELEMETRY_SCREENS on each
// menuViewTelemetry call.
extern uint8_t s_frsky_view;

void displayTopBar();
void displayTopBarGauge(coord_t x, int count, bool blinking);
void displayTrims(uint8_t phase);
void drawSliders();
void displayTimers();
void doMainScreenGraphics();
int GET_TXBATT_BARS(int barsMax);

void drawTelemetryTopBar();
bool displayTelemetryScreen();
bool displayCustomTelemetryScreen(uint8_t index);
void displayNumbersTelemetryScreen(const TelemetryScreenData &screen);
void displayGaugesTelemetryScreen(const TelemetryScreenData &screen);
void displayRssiLine();
int barCoord(int32_t value, int32_t min, int32_t max);
