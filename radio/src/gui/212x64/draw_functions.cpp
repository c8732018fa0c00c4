/*
 * Draws the text and value forms of model items on the 212x64 screen, and runs the in-place
 * editors for names and flight-mode masks. Names go through drawSource, drawSwitch and related
 * helpers, which decode the MixSources and SwitchSources ranges against the model record. Values
 * go through drawSourceValue and drawSourceCustomValue, which pick a scale and format per source
 * range and pass telemetry on to the sensor drawers. Each piece is placed at lcdNextPos or
 * lcdLastRightPos from the previous draw call, so the calls within one item must run in order.
 */
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "morvex.h"

// Cursor kept between editName calls; editName resets it to 0 when it is beyond the name being
// edited.
uint8_t editNameCursorPos = 0;

// Number flags carry the precision in bits that mean alignment to text: strip them for text.
static inline LcdFlags textOf(LcdFlags att) { return att & ~(PREC_MASK | UNITLESS | COLONBLINK | TIMEHOUR | SHOWNAME); }
// Unlike textOf, keeps PREC_MASK so that lcdDrawNumber still sees the precision.
static inline LcdFlags numberOf(LcdFlags att) { return att & ~(UNITLESS | COLONBLINK | TIMEHOUR | SHOWNAME); }
// Computes value × scale / 1024, rounded half away from zero: 522 at scale 100 gives 51, -522
// gives -51, and 1024 gives 100.
static inline int roundedScale(int32_t value, int32_t scale)
{
  int64_t v = (int64_t)value * scale;
  return (int)((v + (v >= 0 ? 512 : -512)) / 1024);
}

void drawStringWithIndex(coord_t x, coord_t y, const char *str, int idx, LcdFlags att)
{
  const LcdFlags numberFlags = numberOf(att) & ~PREC_MASK;
  // FIXEDWIDTH applies only to the index digits; the label is always drawn without it.
  const LcdFlags pad = (att & FIXEDWIDTH) ? FIXEDWIDTH : 0;
  // With RIGHT, the index is drawn first at x and the label follows it; otherwise the label comes
  // first.
  if (att & RIGHT) {
    lcdDrawNumber(x, y, idx, numberFlags | pad, 2);
    lcdDrawText(lcdNextPos, y, str, textOf(att) & ~FIXEDWIDTH);
  } else {
    lcdDrawText(x, y, str, textOf(att) & ~FIXEDWIDTH);
    lcdDrawNumber(lcdNextPos, y, idx, (numberFlags & ~FIXEDWIDTH) | pad, 2);
  }
}

void drawValueWithUnit(coord_t x, coord_t y, int32_t val, uint8_t unit, LcdFlags att)
{
  lcdDrawNumber(x, y, val, numberOf(att));
  // Unit names exist only for units 1..UNIT_MAX; raw values and units above 28 are drawn without a
  // unit.
  if (!(att & UNITLESS) && unit != UNIT_RAW && unit <= UNIT_MAX)
    lcdDrawTextAtIndex(lcdLastRightPos, y, STR_VTELEMUNIT, unit, 0);
}

void putsVolts(coord_t x, coord_t y, uint16_t volts, LcdFlags att)
{
  // volts is in tenths, so 74 shows 7.4V; a caller that already asks for PREC2 keeps it and gets
  // no extra PREC1.
  LcdFlags prec = (att & PREC_MASK) == PREC2 ? 0 : PREC1;
  lcdDrawNumber(x, y, volts, numberOf(att) | prec);
  if (!(att & UNITLESS)) lcdDrawChar(lcdLastRightPos, y, 'V', textOf(att) & ~RIGHT);
}

void putsVBat(coord_t x, coord_t y, LcdFlags att) { putsVolts(x, y, g_vbat100mV, att); }

void drawTimer(coord_t x, coord_t y, int32_t tme, LcdFlags att, LcdFlags att2)
{
  const LcdFlags size = FONTSIZE(att);
  const bool big = size == DBLSIZE || size == XXLSIZE;
  const bool small = size == TINYSIZE || size == SMLSIZE || size == MIDSIZE;
  if (att & RIGHT) {
    att &= ~RIGHT;
    // Because the pieces are drawn left to right, RIGHT becomes a left start moved back by a fixed
    // width per font size: 46, 36 or 26 pixels.
    x -= big ? 46 : (small ? 36 : 26);
  }
  att2 &= ~RIGHT;
  if (tme < 0) {
    lcdDrawChar(x - (big ? 8 : (small ? 6 : 5)), y, '-', textOf(att));
    // -INT32_MIN does not fit in int32_t, so that one value is shown as INT32_MAX.
    tme = tme == INT32_MIN ? INT32_MAX : -tme;
  }
  // For example, 3725 s draws 62:05, or 1:02:05 with TIMEHOUR.
  int32_t minutes = tme / 60;
  const int32_t seconds = tme % 60;
  const LcdFlags digits = (numberOf(att) & ~PREC_MASK) | FIXEDWIDTH;
  if (att & TIMEHOUR) {
    int32_t hours = minutes / 60;
    minutes %= 60;
    lcdDrawNumber(x, y, hours, digits, hours < 100 ? 2 : 0);
    lcdDrawChar(lcdNextPos, y, ':', textOf(att));
    x = lcdNextPos;
  }
  lcdDrawNumber(x, y, minutes, digits, 2);
  // A blinking colon with COLONBLINK; otherwise only the flags that att and att2 have in common.
  LcdFlags colon = (att & COLONBLINK) ? (BLINK | size) : textOf(att & att2);
  lcdDrawChar(lcdNextPos, y, ':', colon | size);
  // Seconds take att2, so a caller can highlight them apart from the minutes.
  lcdDrawNumber(lcdNextPos, y, seconds, (numberOf(att2) & ~PREC_MASK) | FIXEDWIDTH, 2);
}

void drawRtcTime(coord_t x, coord_t y, LcdFlags att) { drawTimer(x, y, getValue(MIXSRC_TX_TIME), att, att); }

void drawPower(coord_t x, coord_t y, int8_t dBm, LcdFlags att)
{
  // Power in tenths of a watt: 30 dBm gives 10 and shows 1.0W; 20 dBm shows 100mW; 14 dBm shows
  // 25mW; 0 dBm shows 1.0mW.
  const double tenthsOfWatt = std::pow(10.0, (dBm - 30) / 10.0) * 10;
  const LcdFlags flags = numberOf(att) & ~PREC_MASK;
  const char *unit = "mW";
  if (dBm >= 30) {
    lcdDrawNumber(x, y, (int32_t)tenthsOfWatt, flags | PREC1);
    unit = "W";
  } else if (dBm >= 10) {
    int32_t mw = (int32_t)std::lround(100 * tenthsOfWatt);
    // From 50 mW up, the value is rounded down to a multiple of 5, so 126 becomes 125.
    if (mw >= 50) mw = mw / 5 * 5;
    lcdDrawNumber(x, y, mw, flags);
  } else {
    lcdDrawNumber(x, y, (int32_t)std::lround(1000 * tenthsOfWatt), flags | PREC1);
  }
  lcdDrawText(lcdNextPos, y, unit, textOf(att) & ~RIGHT);
}

// ---------------------------------------------------------------------------
// Names

void drawSwitch(coord_t x, coord_t y, int idx, LcdFlags att, bool autoBold)
{
  // Bold only when autoBold is set, idx is not SWSRC_NONE and getSwitch reports the switch on.
  LcdFlags bold = autoBold && idx != 0 && getSwitch(idx) ? BOLD : 0;
  lcdDrawText(x, y, getSwitchPositionName(idx), textOf(att) | bold);
}

void drawSource(coord_t x, coord_t y, int idx, LcdFlags att)
{
  const LcdFlags text = textOf(att);
  // Inputs show the name from the model when one is set, else input + 1, so idx 1 shows 1.
  if (idx >= MIXSRC_FIRST_INPUT && idx <= MIXSRC_LAST_INPUT) {
    const int input = idx - MIXSRC_FIRST_INPUT;
    lcdDrawChar(x + 2, y + 1, 'I', TINYSIZE);
    lcdDrawSolidFilledRect(x, y, 7, 7);
    if (zexist(g_model.inputNames[input], LEN_INPUT_NAME))
      lcdDrawSizedText(x + 8, y, g_model.inputNames[input], LEN_INPUT_NAME, text);
    else
      lcdDrawNumber(x + 8, y, input + 1, (numberOf(att) & ~PREC_MASK) | FIXEDWIDTH, 2);
  } else if (idx >= MIXSRC_FIRST_LUA && idx <= MIXSRC_LAST_LUA) {
    // idx 40 gives n = 7: script 2 (7 / 6 + 1) and output letter 'b' (7 % 6).
    const int n = idx - MIXSRC_FIRST_LUA;
    lcdDrawText(x, y, "LUA", text);
    lcdDrawNumber(lcdNextPos, y, n / MAX_SCRIPT_OUTPUTS + 1, (numberOf(att) & ~PREC_MASK) | FIXEDWIDTH, 2);
    lcdDrawChar(lcdNextPos, y, 'a' + n % MAX_SCRIPT_OUTPUTS, text);
  } else if (idx >= MIXSRC_FIRST_SWITCH && idx <= MIXSRC_LAST_SWITCH &&
             zexist(g_eeGeneral.switchNames[idx - MIXSRC_FIRST_SWITCH], LEN_SWITCH_NAME)) {
    // Reached only for physical switches that have a name in the radio settings; unnamed ones fall
    // through to getSourceString.
    lcdDrawChar(x, y, STR_CHAR_SWITCH[0], text);
    lcdDrawSizedText(lcdNextPos, y, g_eeGeneral.switchNames[idx - MIXSRC_FIRST_SWITCH], LEN_SWITCH_NAME, text);
  } else if (idx >= MIXSRC_FIRST_LOGICAL_SWITCH && idx <= MIXSRC_LAST_LOGICAL_SWITCH) {
    // Maps the source to the matching switch number, so source 101 becomes switch 54, drawn bold
    // while it is on.
    drawSwitch(x, y, idx - MIXSRC_FIRST_LOGICAL_SWITCH + SWSRC_FIRST_LOGICAL_SWITCH, att, true);
  } else if (idx >= MIXSRC_FIRST_TRAINER && idx <= MIXSRC_LAST_TRAINER) {
    drawStringWithIndex(x, y, "TR", idx - MIXSRC_FIRST_TRAINER + 1, att);
  } else if (idx >= MIXSRC_FIRST_CH && idx <= MIXSRC_LAST_CH) {
    const int ch = idx - MIXSRC_FIRST_CH;
    drawStringWithIndex(x, y, "CH", ch + 1, att);
    if ((att & SHOWNAME) && zexist(g_model.limitData[ch].name, LEN_CHANNEL_NAME)) {
      lcdDrawChar(lcdNextPos, y, ' ', text);
      // A standard-size name is drawn small beside the channel number; other sizes are kept.
      LcdFlags nameFlags = FONTSIZE(text) == STDSIZE ? ((text & ~FONTSIZE_MASK) | SMLSIZE) : text;
      lcdDrawSizedText(lcdNextPos + 3, y, g_model.limitData[ch].name, LEN_CHANNEL_NAME, nameFlags);
    }
  } else if (idx >= MIXSRC_FIRST_TELEM && idx <= MIXSRC_LAST_TELEM) {
    // qr = 4 (source 236) is sensor 1, second entry, drawn as its label plus '-'.
    const int qr = idx - MIXSRC_FIRST_TELEM;
    lcdDrawSizedText(x, y, g_model.telemetrySensors[qr / 3].label, TELEM_LABEL_LEN, text);
    if (qr % 3) lcdDrawChar(lcdNextPos, y, qr % 3 == 1 ? '-' : '+', text);
  } else {
    // the text form: sticks, pots, sliders, MAX, cyclic, trims, switches, GVs, battery, time, timers
    lcdDrawText(x, y, getSourceString(idx), text);
  }
}

void drawCurveName(coord_t x, coord_t y, int idx, LcdFlags att) { lcdDrawText(x, y, getCurveString(idx), textOf(att)); }

void drawGVarName(coord_t x, coord_t y, int idx, LcdFlags att) { lcdDrawText(x, y, getGVarString(idx), textOf(att)); }

void drawStickName(coord_t x, coord_t y, uint8_t idx, LcdFlags att)
{
  // Reads entry idx + 1 of STR_VSRCRAW, skipping the table's first byte and the entry's first
  // character; an idx past the table draws nothing.
  if (idx + 1 >= NUM_VSRCRAW) return;
  lcdDrawSizedText(x, y, STR_VSRCRAW + 1 + LEN_VSRCRAW * (idx + 1) + 1, LEN_VSRCRAW - 1, textOf(att));
}

void putsChnLetter(coord_t x, coord_t y, uint8_t idx, LcdFlags att)
{
  // Only 1..9 are drawn, as table entry idx - 1.
  if (idx < 1 || idx > 9) return;
  lcdDrawTextAtIndex(x, y, STR_RETA123, idx - 1, textOf(att));
}

void drawModelName(coord_t x, coord_t y, const char *name, uint8_t id, LcdFlags att)
{
  // An unnamed model shows MODEL followed by id + 1.
  if (zexist(name, LEN_MODEL_NAME))
    lcdDrawSizedText(x, y, name, LEN_MODEL_NAME, textOf(att));
  else
    drawStringWithIndex(x, y, "MODEL", id + 1, att | FIXEDWIDTH);
}

void drawTimerMode(coord_t x, coord_t y, int mode, LcdFlags att)
{
  if (mode >= 0) {
    if (mode < TMRMODE_COUNT) {
      lcdDrawTextAtIndex(x, y, STR_VTMRMODES, mode, textOf(att));
      return;
    }
    // Values from TMRMODE_COUNT up are switches, so 6 becomes switch 1 (SWSRC_SA0); negative
    // values reach drawSwitch unchanged as inverted switches.
    mode -= TMRMODE_COUNT - 1;
  }
  drawSwitch(x, y, mode, att, true);
}

void drawFlightMode(coord_t x, coord_t y, int idx, LcdFlags att)
{
  // idx counts from 1 but the label counts from 0: 3 shows FM2 and -3 shows !FM2, while 0 shows
  // the STR_MMMINV placeholder.
  if (idx == 0) {
    lcdDrawMMM(x, y, att);
    return;
  }
  if (idx < 0) {
    lcdDrawChar(x - 2, y, '!', textOf(att));
    idx = -idx;
  }
  drawStringWithIndex(x, y, "FM", idx - 1, att);
}

void drawTrimMode(coord_t x, coord_t y, uint8_t flightMode, uint8_t idx, LcdFlags att)
{
  const trim_t trim = getRawTrimValue(flightMode, idx);
  const uint8_t mode = trim.mode;
  if (mode == TRIM_MODE_NONE) {
    lcdDrawText(x, y, "--", textOf(att));
    return;
  }
  // Any other mode names flight mode p = mode >> 1, and bit 0 adds '+' unless p is the mode being
  // shown: mode 5 shows +2 in FM0 but :2 in FM2.
  const uint8_t p = mode >> 1;
  const char mark = (mode & 1) && p != flightMode ? '+' : ':';
  lcdDrawChar(x, y, mark, textOf(att) | FIXEDWIDTH);
  lcdDrawChar(lcdNextPos, y, '0' + p % 10, textOf(att) | FIXEDWIDTH);
}

void drawCurveRef(coord_t x, coord_t y, const CurveRef &curve, LcdFlags att)
{
  // value 0 means no curve of any type, so nothing is drawn.
  if (curve.value == 0) return;
  switch (curve.type) {
    case CURVE_REF_DIFF:
    case CURVE_REF_EXPO:
      lcdDrawChar(x, y, curve.type == CURVE_REF_DIFF ? 'D' : 'E', textOf(att));
      editGVarFieldValue(lcdNextPos + 1, y, curve.value, -100, 100, att & ~RIGHT, 0, 0);
      break;
    // Only BaseCurves values 1..6 get here (0 returned above); values outside the table draw
    // nothing.
    case CURVE_REF_FUNC:
      if (curve.value >= 0 && curve.value < CURVE_BASE_COUNT)
        lcdDrawTextAtIndex(x, y, STR_VCURVEFUNC, curve.value, textOf(att));
      break;
    case CURVE_REF_CUSTOM:
      drawCurveName(x, y, curve.value, att);
      break;
  }
}

void drawGVarValue(coord_t x, coord_t y, uint8_t gvar, int32_t value, LcdFlags att)
{
  if (gvar >= MAX_GVARS) return;
  const GVarData &data = g_model.gvars[gvar];
  // prec adds one decimal, and any nonzero unit is shown as percent.
  if (data.prec) att |= PREC1;
  drawValueWithUnit(x, y, value, data.unit ? UNIT_PERCENT : UNIT_RAW, att);
}

static bool isModulePXX2(uint8_t moduleIdx)
{
  switch (g_model.moduleData[moduleIdx].type) {
    case MODULE_TYPE_ISRM_PXX2:
    case MODULE_TYPE_R9M_PXX2:
    case MODULE_TYPE_R9M_LITE_PXX2:
    case MODULE_TYPE_R9M_LITE_PRO_PXX2:
    case MODULE_TYPE_XJT_LITE_PXX2:
      return true;
    default:
      return false;
  }
}

void drawReceiverName(coord_t x, coord_t y, uint8_t moduleIdx, uint8_t receiverIdx, LcdFlags att)
{
  if (moduleIdx >= NUM_MODULES) return;
  if (isModulePXX2(moduleIdx) && receiverIdx < PXX2_MAX_RECEIVERS_PER_MODULE) {
    const char *name = g_model.moduleData[moduleIdx].pxx2.receiverName[receiverIdx];
    // When effectiveLen finds no characters, the STR_MMMINV placeholder is drawn instead.
    int len = effectiveLen(name, LEN_RECEIVER_NAME);
    if (len > 0)
      lcdDrawSizedText(x, y, name, len, textOf(att));
    else
      lcdDrawMMM(x, y, att);
  } else {
    // Other module types, and receiver slots 3 and up, show only which module it is.
    lcdDrawText(x, y, moduleIdx == INTERNAL_MODULE ? "Internal" : "External", textOf(att));
  }
}

void lcdDrawMMM(coord_t x, coord_t y, LcdFlags att) { lcdDrawTextAtIndex(x, y, STR_MMMINV, 0, textOf(att)); }

// ---------------------------------------------------------------------------
// Values

void drawSourceValue(coord_t x, coord_t y, int source, LcdFlags att)
{
  // Negative source numbers are not passed to getValue and are drawn as value 0.
  drawSourceCustomValue(x, y, source, source >= 0 ? getValue(source) : 0, att);
}

void drawSourceCustomValue(coord_t x, coord_t y, int source, int32_t value, LcdFlags att)
{
  // The range checks run in this order; any source not matched falls to the whole-percent display
  // at the end.
  if (source >= MIXSRC_FIRST_TELEM && source <= MIXSRC_LAST_TELEM) {
    drawSensorCustomValue(x, y, (source - MIXSRC_FIRST_TELEM) / 3, value, att);
  } else if (source == MIXSRC_TX_TIME || (source >= MIXSRC_FIRST_TIMER && source <= MIXSRC_LAST_TIMER)) {
    // A negative timer value blinks in inverse video.
    drawTimer(x, y, value, att | (value < 0 ? BLINK | INVERS : 0));
  } else if (source == MIXSRC_TX_VOLTAGE) {
    lcdDrawNumber(x, y, value, numberOf(att) | PREC1);
  } else if (source >= MIXSRC_FIRST_RESERVE && source <= MIXSRC_LAST_RESERVE) {
    lcdDrawNumber(x, y, value, numberOf(att));
  } else if (source >= MIXSRC_FIRST_GVAR && source <= MIXSRC_LAST_GVAR) {
    drawGVarValue(x, y, source - MIXSRC_FIRST_GVAR, value, att);
  } else if (source >= MIXSRC_FIRST_CH && source <= MIXSRC_LAST_CH) {
    // Channel values are scaled by 1000/1024 with one decimal, so 1024 shows 100.0 and 512 shows
    // 50.0.
    lcdDrawNumber(x, y, roundedScale(value, 1000), numberOf(att) | PREC1);
  } else {
    // Other sources are shown as whole percent of 1024, so 1024 shows 100.
    lcdDrawNumber(x, y, roundedScale(value, 100), numberOf(att));
  }
}

// Status bit fields are only meaningful when FrSky receivers deliver them.
static bool frskyStatusBitsShown()
{
  if (telemetryProtocol == PROTOCOL_TELEMETRY_FRSKY_SPORT) return true;
  // With multi-protocol telemetry, true only when a MODULE_TYPE_MULTIMODULE module uses one of the
  // protocol and subtype numbers checked below.
  if (telemetryProtocol != PROTOCOL_TELEMETRY_MULTIMODULE) return false;
  for (uint8_t i = 0; i < NUM_MODULES; i++) {
    const ModuleData &module = g_model.moduleData[i];
    if (module.type != MODULE_TYPE_MULTIMODULE) continue;
    uint8_t protocol = module.getMultiProtocol();
    uint8_t subType = module.subType;
    if (protocol == 2 && (subType == 0 || subType == 2 || subType == 4 || subType == 5 || subType == 7)) return true;
    if (protocol == 61 || protocol == 62) return true;
  }
  return false;
}

static int lowestBit(uint32_t value)
{
  for (int i = 0; i < 32; i++)
    if (value & (1u << i)) return i;
  // Returns -1 when no bit is set.
  return -1;
}

static void drawStatusBits(coord_t x, coord_t y, const TelemetrySensor &sensor, int32_t value, LcdFlags att)
{
  LcdFlags text = textOf(att);
  // Double-size text is drawn at normal size, one pixel lower.
  if (FONTSIZE(text) == DBLSIZE) {
    text &= ~FONTSIZE_MASK;
    y += 1;
  }
  // Only the lowest set bit is reported, so several flags show as the first one.
  const int bit = lowestBit((uint32_t)value);
  auto channelKO = [&](int channel) {
    drawStringWithIndex(x, y, "CH", channel, text | FIXEDWIDTH);
    lcdDrawText(lcdNextPos, y, " KO", text);
  };
  if (sensor.id >= 0x0B20 && sensor.id <= 0x0B2F) {
    // With subId 0, bit b means channel b + 1, so value 0x24 shows CH3 KO; other subIds index
    // STR_RXSTATUS, and bits past the table draw nothing.
    if (sensor.subId == 0) {
      if (value == 0)
        lcdDrawText(x, y, "OK", textOf(att));
      else if (bit <= 15)
        channelKO(bit + 1);
    } else {
      if (value == 0)
        lcdDrawText(x, y, "Rx OK", text);
      else if (bit < NUM_RXSTATUS)
        lcdDrawText(x, y, STR_RXSTATUS[bit], text);
    }
  } else if (sensor.id >= 0x0B80 && sensor.id <= 0x0B8F && sensor.subId == 0) {
    // Here bits 0..7 stand for channels 17..24, bit 8 has its own text, and higher bits draw
    // nothing.
    if (value == 0)
      lcdDrawText(x, y, "OK", textOf(att));
    else if (bit <= 7)
      channelKO(bit + 17);
    else if (bit == 8)
      lcdDrawText(x, y, "S.P Ovl", text);
  }
}

void drawSensorCustomValue(coord_t x, coord_t y, uint8_t sensor, int32_t value, LcdFlags att)
{
  if (sensor >= MAX_TELEMETRY_SENSORS) return;
  const TelemetrySensor &data = g_model.telemetrySensors[sensor];
  const TelemetryItem &item = telemetryItems[sensor];
  // DATETIME, GPS and TEXT draw from the live telemetry item rather than from value; all four
  // units return before the precision and unit handling below.
  switch (data.unit) {
    case UNIT_DATETIME:
      drawDate(x, y, item, att);
      return;
    case UNIT_GPS:
      drawGPSSensorValue(x, y, item, att);
      return;
    case UNIT_TEXT: {
      LcdFlags text = textOf(att);
      if (FONTSIZE(text) == DBLSIZE) {
        text &= ~FONTSIZE_MASK;
        y += 1;
      }
      lcdDrawSizedText(x, y, item.text, sizeof(item.text), text);
      return;
    }
    case UNIT_BITFIELD:
      // Bit fields draw nothing unless frskyStatusBitsShown allows it.
      if (frskyStatusBitsShown()) drawStatusBits(x, y, data, value, att);
      return;
  }
  if (data.prec == 1)
    att |= PREC1;
  else if (data.prec == 2)
    att |= PREC2;
  // Cells are shown with the volts unit.
  drawValueWithUnit(x, y, value, data.unit == UNIT_CELLS ? UNIT_VOLTS : data.unit, att);
}

void drawGPSCoord(coord_t x, coord_t y, int32_t value, const char *direction, LcdFlags att, bool seconds)
{
  att = textOf(att) & ~RIGHT;
  // x is moved 10 pixels left when there is room.
  if (x > 10) x -= 10;
  // value is in millionths of a degree; widening before negation keeps INT32_MIN from overflowing.
  const uint32_t absv = value < 0 ? (uint32_t)(-(int64_t)value) : (uint32_t)value;
  lcdDrawNumber(x, y, absv / 1000000, att);
  lcdDrawChar(lcdNextPos, y, '@', att);
  const uint32_t m = (absv % 1000000) * 60;  // minutes in millionths
  // For example, 48123456 is 48 degrees with m = 7407360, shown as 7.40 minutes in this format, or
  // as 7 minutes and 24.44 seconds in the other.
  if (g_eeGeneral.gpsFormat == 1 && seconds) {
    lcdDrawNumber(lcdNextPos + 6, y, m / 10000, att | PREC2);
  } else {
    lcdDrawNumber(lcdNextPos, y, m / 1000000, att | FIXEDWIDTH, 2);
    coord_t tick = lcdNextPos;
    lcdDrawSolidVerticalLine(tick, y, 2, att);
    lcdNextPos = tick + 1;
    if (seconds) {
      lcdDrawNumber(lcdNextPos + 3, y, (m % 1000000) * 60 / 10000, att | PREC2);
      tick = lcdNextPos;
      lcdDrawSolidVerticalLine(tick, y, 2, att);
      lcdDrawSolidVerticalLine(tick + 2, y, 2, att);
      lcdNextPos = tick + 3;
    }
  }
  // direction holds two letters: the first is used when value >= 0 and the second when it is
  // negative.
  if (direction && direction[0] && direction[1]) lcdDrawChar(lcdNextPos + 1, y, direction[value >= 0 ? 0 : 1], att);
}

void drawGPSSensorValue(coord_t x, coord_t y, const TelemetryItem &item, LcdFlags att)
{
  if (FONTSIZE(att) == DBLSIZE) {
    att &= ~FONTSIZE_MASK;
    // Double size draws latitude and longitude on two lines with seconds, moved left by a width
    // that depends on gpsFormat.
    drawGPSCoord(x - (g_eeGeneral.gpsFormat == 0 ? 54 : 51), y, item.gps.latitude, "NS", att, true);
    drawGPSCoord(x - (g_eeGeneral.gpsFormat == 0 ? 54 : 51), y + FH, item.gps.longitude, "EW", att, true);
  } else {
    drawGPSCoord(x, y, item.gps.latitude, "NS", att, false);
    // Normal size puts longitude after latitude on the same line, without seconds.
    drawGPSCoord(lcdNextPos + FWNUM + 10, y, item.gps.longitude, "EW", att, false);
  }
}

static char *appendFields(char *s, const int *values, int count, char separator, int firstDigits)
{
  for (int i = 0; i < count; i++) {
    if (i) *s++ = separator;
    // Negative fields are drawn as 0; the first field gets firstDigits digits and the rest get 2.
    s = strAppendUnsigned(s, (uint32_t)max_(values[i], 0), i == 0 ? firstDigits : 2);
  }
  return s;
}

static void drawTimeOfItem(coord_t x, coord_t y, const TelemetryItem &item, LcdFlags att)
{
  char text[12];
  const int fields[3] = {item.datetime.hour, item.datetime.min, item.datetime.sec};
  appendFields(text, fields, 3, ':', 2);
  lcdDrawText(x, y, text, att);
}

void drawDate(coord_t x, coord_t y, const TelemetryItem &item, LcdFlags att)
{
  att = textOf(att) & ~FONTSIZE_MASK;
  // Bit 0x40 of the 10 ms tick switches between time and date every 640 ms.
  if (get_tmr10ms() & 0x40) {
    drawTimeOfItem(x, y, item, att);
  } else {
    char text[12];
    const int fields[3] = {item.datetime.year, item.datetime.month, item.datetime.day};
    appendFields(text, fields, 3, '-', 4);
    lcdDrawText(x, y, text, att);
  }
}

void drawTelemScreenDate(coord_t x, coord_t y, uint8_t sensor, LcdFlags att)
{
  if (sensor >= MAX_TELEMETRY_SENSORS) return;
  const TelemetryItem &item = telemetryItems[sensor];
  att = textOf(att) & ~FONTSIZE_MASK;
  drawTimeOfItem(x, y + 1, item, att);
  char text[12];
  const int fields[3] = {item.datetime.day, item.datetime.month, item.datetime.year};
  // Only day and month go through appendFields; the year is appended as 4 digits, giving
  // dd-mm-yyyy below the time.
  char *s = appendFields(text, fields, 2, '-', 2);
  *s++ = '-';
  strAppendUnsigned(s, item.datetime.year, 4);
  lcdDrawText(x, y + 9, text, att);
}

// ---------------------------------------------------------------------------
// Editors

bool isNameCharset(int v) { return v == ' ' || v == '-' || isdigit(v) || isupper(v) || islower(v); }

coord_t editName(coord_t x, coord_t y, char *name, uint8_t size, event_t event, bool active, LcdFlags attr,
                 uint8_t old_editMode)
{
  // A highlighted field that is not yet being edited is drawn inverted; an empty name outside
  // editing shows the placeholder.
  const bool editing = active && s_editMode > 0;
  const LcdFlags mode = FIXEDWIDTH | (active && !editing ? INVERS : 0);
  if (name[0] == 0 && !editing)
    lcdDrawMMM(x, y, attr | mode);
  else
    lcdDrawSizedText(x, y, name, size, textOf(attr) | mode);
  // The returned end is always size characters past x, whatever the name holds.
  const coord_t endOfName = x + size * FW;

  if (active && size > 0) {
    // A cursor position left over from a longer name is reset to 0.
    uint8_t cur = editNameCursorPos < size ? editNameCursorPos : 0;
    if (s_editMode > 0) {
      const char c = name[cur] ? name[cur] : ' ';
      char v = c;
      // Plus and minus step through ' '..'z', limited to isNameCharset; a character outside the
      // set starts from space.
      if (isPlusOrMinusEvent(event)) v = (char)checkIncDec(event, isNameCharset(c) ? c : ' ', ' ', 'z', 0, isNameCharset);

      switch (event) {
        case EVT_ENTER_BREAK:
          // The first ENTER starts string editing at the first character; later ones step right,
          // and ENTER on the last character ends editing.
          if (s_editMode == EDIT_MODIFY_FIELD) {
            s_editMode = EDIT_MODIFY_STRING;
            cur = 0;
          } else if (cur + 1 < size) {
            cur++;
          } else {
            s_editMode = 0;
          }
          break;
        case EVT_ENTER_LONG:
          killEvents(event);
          // A long ENTER on a space ends editing; on a letter it flips the case, so 'a' becomes
          // 'A'.
          if (v == ' ')
            s_editMode = 0;
          else if (isalpha((unsigned char)v))
            v ^= 0x20;
          break;
      }

      // Only a real change marks storage dirty, as model or radio settings depending on which menu
      // is shown.
      if (v != c) {
        name[cur] = v;
        storageDirty(isModelMenuDisplayed() ? EE_MODEL : EE_GENERAL);
      }
      if (s_editMode > 0) {
        const char shown = name[cur] ? name[cur] : ' ';
        lcdDrawChar(x + cur * FW, y, shown, textOf(attr) | FIXEDWIDTH | INVERS);
      }
    } else {
      cur = 0;
    }
    editNameCursorPos = cur;

    // On leaving edit mode, trailing spaces become NUL, scanning back past spaces and NULs up to
    // the first other character: with size 4, "AB" followed by two spaces becomes AB plus two
    // NULs.
    if (old_editMode > 0 && s_editMode == 0) {
      bool changed = false;
      for (int i = size - 1; i >= 0 && (name[i] == ' ' || name[i] == 0); i--) {
        if (name[i] == ' ') {
          name[i] = 0;
          changed = true;
        }
      }
      if (changed) storageDirty(isModelMenuDisplayed() ? EE_MODEL : EE_GENERAL);
    }
  }

  lcdNextPos = endOfName;
  return lcdNextPos;
}

void editSingleName(coord_t x, coord_t y, const char *label, char *name, uint8_t size, event_t event, bool active,
                    uint8_t old_editMode)
{
  drawFieldLabel(x, y, label);
  editName(x, y, name, size, event, active, 0, old_editMode);
}

uint16_t editFlightModes(coord_t x, coord_t y, event_t event, uint16_t value, LcdFlags attr)
{
  const int cursor = menuHorizontalPosition;
  for (int p = 0; p < MAX_FLIGHT_MODES; p++) {
    LcdFlags flags = FIXEDWIDTH;
    if (attr) {
      flags |= INVERS;
      if (cursor == p) flags |= BLINK;
    }
    // A set bit draws a blank and a clear bit draws the mode digit, so value 0x002 shows 0
    // 2345678.
    lcdDrawChar(x + p * FW, y, (value & (1 << p)) ? ' ' : '0' + p, flags);
  }
  // ENTER toggles the bit under the cursor and leaves edit mode at once.
  if (attr && s_editMode > 0 && event == EVT_ENTER_BREAK) {
    s_editMode = 0;
    if (cursor >= 0 && cursor < MAX_FLIGHT_MODES) {
      value ^= (1 << cursor);
      storageDirty(EE_MODEL);
    }
  }
  return value;
}

void gvarWeightItem(coord_t x, coord_t y, MixData *md, LcdFlags attr, event_t event)
{
  // Edited within -500..500, narrower than the field's -1024..1023.
  md->weight = editGVarFieldValue(x, y, md->weight, -500, 500, attr, 0, event);
}

void editStickHardwareSettings(coord_t x, coord_t y, int idx, event_t event, LcdFlags flags, uint8_t old_editMode)
{
  if (idx < 0 || idx >= NUM_CALIBRATED_ANALOGS) return;
  lcdDrawTextAtIndex(3, y, STR_VSRCRAW, idx + 1, 0);
  // The name editor appears when a name exists or while editing; otherwise the placeholder is
  // drawn.
  if (zexist(g_eeGeneral.anaNames[idx], LEN_ANA_NAME) || (flags && s_editMode > 0))
    editName(x, y, g_eeGeneral.anaNames[idx], LEN_ANA_NAME, event, flags != 0, 0, old_editMode);
  else
    lcdDrawMMM(x, y, flags);
}
