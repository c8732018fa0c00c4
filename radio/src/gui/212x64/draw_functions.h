/*
 * Declares the helpers that draw the radio's own value kinds: sources, switches, timers, flight
 * modes, curves, global variables, receivers and telemetry values such as GPS coordinates and
 * dates. It also declares the in-place editors for names, flight-mode sets and stick settings,
 * which take a key event and an edit state. Most helpers take a position and LcdFlags, with att
 * defaulting to 0 where a default is given, and the flag bits defined below can be OR'd into that
 * argument.
 */
#pragma once
// Drawing of the system's own kinds of values: sources, switches, timers, units, telemetry.

#include "datastructs.h"
#include "gui/212x64/lcd.h"
#include "keys.h"
// Forward declaration so the GPS and date helpers can take a TelemetryItem reference without the
// full telemetry definition being included here.
struct TelemetryItem;

// Each of these four values is a single bit (0x40, 0x1000, 0x2000, 0x4000), so any of them can be
// combined with one another in one flags value.
#define UNITLESS 0x40
#define COLONBLINK 0x1000
#define TIMEHOUR 0x2000
#define SHOWNAME 0x4000

// Shared cursor position for the name editors, defined outside this header and read or written
// across calls.
extern uint8_t editNameCursorPos;

void drawStringWithIndex(coord_t x, coord_t y, const char *str, int idx, LcdFlags att = 0);
void drawValueWithUnit(coord_t x, coord_t y, int32_t val, uint8_t unit, LcdFlags att);
void putsVolts(coord_t x, coord_t y, uint16_t volts, LcdFlags att);
void putsVBat(coord_t x, coord_t y, LcdFlags att);
void drawTimer(coord_t x, coord_t y, int32_t tme, LcdFlags att, LcdFlags att2);
// Single-flags form that reuses att for the second flags argument.
inline void drawTimer(coord_t x, coord_t y, int32_t tme, LcdFlags att = 0) { drawTimer(x, y, tme, att, att); }
void drawRtcTime(coord_t x, coord_t y, LcdFlags att);
void drawPower(coord_t x, coord_t y, int8_t dBm, LcdFlags att = 0);

void drawSource(coord_t x, coord_t y, int idx, LcdFlags att = 0);
void drawSwitch(coord_t x, coord_t y, int idx, LcdFlags att = 0, bool autoBold = true);
void drawCurveName(coord_t x, coord_t y, int idx, LcdFlags att = 0);
void drawGVarName(coord_t x, coord_t y, int idx, LcdFlags att = 0);
void drawStickName(coord_t x, coord_t y, uint8_t idx, LcdFlags att = 0);
void putsChnLetter(coord_t x, coord_t y, uint8_t idx, LcdFlags att = 0);
void drawModelName(coord_t x, coord_t y, const char *name, uint8_t id, LcdFlags att = 0);
void drawTimerMode(coord_t x, coord_t y, int mode, LcdFlags att = 0);
void drawFlightMode(coord_t x, coord_t y, int idx, LcdFlags att = 0);
void drawTrimMode(coord_t x, coord_t y, uint8_t flightMode, uint8_t idx, LcdFlags att = 0);
void drawCurveRef(coord_t x, coord_t y, const CurveRef &curve, LcdFlags att = 0);
void drawGVarValue(coord_t x, coord_t y, uint8_t gvar, int32_t value, LcdFlags att = 0);
void drawReceiverName(coord_t x, coord_t y, uint8_t moduleIdx, uint8_t receiverIdx, LcdFlags att = 0);
void lcdDrawMMM(coord_t x, coord_t y, LcdFlags att = 0);

void drawSourceValue(coord_t x, coord_t y, int source, LcdFlags att = 0);
void drawSourceCustomValue(coord_t x, coord_t y, int source, int32_t value, LcdFlags att = 0);
void drawSensorCustomValue(coord_t x, coord_t y, uint8_t sensor, int32_t value, LcdFlags att = 0);
void drawGPSSensorValue(coord_t x, coord_t y, const TelemetryItem &item, LcdFlags att = 0);
void drawGPSCoord(coord_t x, coord_t y, int32_t value, const char *direction, LcdFlags att, bool seconds = true);
void drawDate(coord_t x, coord_t y, const TelemetryItem &item, LcdFlags att = 0);
void drawTelemScreenDate(coord_t x, coord_t y, uint8_t sensor, LcdFlags att = 0);

bool isNameCharset(int v);
coord_t editName(coord_t x, coord_t y, char *name, uint8_t size, event_t event, bool active, LcdFlags attr,
                 uint8_t old_editMode);
void editSingleName(coord_t x, coord_t y, const char *label, char *name, uint8_t size, event_t event, bool active,
                    uint8_t old_editMode);
uint16_t editFlightModes(coord_t x, coord_t y, event_t event, uint16_t value, LcdFlags attr);
void gvarWeightItem(coord_t x, coord_t y, MixData *md, LcdFlags attr, event_t event);
void editStickHardwareSettings(coord_t x, coord_t y, int idx, event_t event, LcdFlags flags, uint8_t old_editMode);

// Scales x by 1000/1024, rounding half away from zero on both signs: 512 gives (512000+512)/1024 =
// 500, 1024 gives 1000, -1024 gives (-1024000-512)/1024 = -1000, and 1 gives 1.
inline int calcRESXto1000(int x) { return (x * 1000 + (x >= 0 ? 512 : -512)) / 1024; }
