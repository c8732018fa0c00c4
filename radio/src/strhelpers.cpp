/*
 * Builds display text for the radio's screens. It covers packed string tables whose first byte
 * gives the entry length, number and date formatting, fixed-length stored names, a compact signed
 * character code, and names for switches, sources, curves, global variables, flight modes and
 * timers. Builders write into a caller's buffer. The append-style ones return the new terminator
 * so calls can be chained, and the name getters return the buffer start. The overloads without a
 * buffer all write into tmpHelpersString, so each call overwrites the previous result.
 */
#include "strhelpers.h"

#include <cstdlib>
#include <cstring>

#include "rtc.h"

// Escapes are closed with "" so that a following hex letter is not swallowed.
const char STR_VSRCRAW[1 + LEN_VSRCRAW * NUM_VSRCRAW + 1] =
    "\004"
    "---\0"
    STR_CHAR_STICK "Rud" STR_CHAR_STICK "Ele" STR_CHAR_STICK "Thr" STR_CHAR_STICK "Ail"
    STR_CHAR_POT "S1\0" STR_CHAR_POT "S2\0" STR_CHAR_POT "S3\0"
    STR_CHAR_SLIDER "LS\0" STR_CHAR_SLIDER "RS\0"
    "MAX\0"
    "CYC1" "CYC2" "CYC3"
    STR_CHAR_TRIM "Rud" STR_CHAR_TRIM "Ele" STR_CHAR_TRIM "Thr" STR_CHAR_TRIM "Ail"
    STR_CHAR_SWITCH "SA\0" STR_CHAR_SWITCH "SB\0" STR_CHAR_SWITCH "SC\0" STR_CHAR_SWITCH "SD\0"
    STR_CHAR_SWITCH "SE\0" STR_CHAR_SWITCH "SF\0" STR_CHAR_SWITCH "SG\0" STR_CHAR_SWITCH "SH\0"
    STR_CHAR_SWITCH "SI\0"
    "Batt" "Time" "GPS\0" "[--]" "[--]" "[--]" "[--]"
    "Tmr1" "Tmr2" "Tmr3";

// Entries are three bytes, padded with zeros: index 0 is "---", 1 to 8 are the trims, 9 is "ON"
// and 10 is "One", which is what getSwitchPositionName's "9 + idx - SWSRC_ON" relies on.
const char STR_VSWITCHES[1 + LEN_VSWITCHES * NUM_VSWITCHES + 1] =
    "\003"
    "---"
    STR_CHAR_TRIM "Rl" STR_CHAR_TRIM "Rr" STR_CHAR_TRIM "Ed" STR_CHAR_TRIM "Eu"
    STR_CHAR_TRIM "Td" STR_CHAR_TRIM "Tu" STR_CHAR_TRIM "Al" STR_CHAR_TRIM "Ar"
    "ON\0" "One";

// Index 0 is "OFF" and index 1 is "ON".
const char STR_OFFON[1 + LEN_OFFON * NUM_OFFON + 1] = "\003" "OFF" "ON\0";

// Shared result buffer of the no-buffer overloads; a second call overwrites the text a first call
// returned.
char tmpHelpersString[TMP_HELPERS_STRING_SIZE];

// ---------------------------------------------------------------------------
// Generic builders

char *strAppend(char *dest, const char *src, int len)
{
  // With len 0 or negative, end is null and is never reached, so the copy stops only at the source
  // terminator. The returned pointer is the new terminator, so calls chain.
  const char *end = len > 0 ? src + len : nullptr;
  while (src != end && *src) *dest++ = *src++;
  *dest = '\0';
  return dest;
}

char *strAppendUnsigned(char *dest, uint32_t value, uint8_t digits, uint8_t radix)
{
  // With digits 0 the width is counted first: 255 in radix 16 gives 2 digits, "FF", and 0 still
  // takes one digit. A given width pads with leading zeros (7 with 2 digits is "07") and drops
  // higher digits (123 with 2 digits is "23").
  if (radix < 2 || radix > 36) radix = 10;
  if (digits == 0) {
    uint32_t tmp = value;
    do {
      digits++;
      tmp /= radix;
    } while (tmp);
  }
  dest[digits] = '\0';
  for (int i = digits - 1; i >= 0; i--) {
    uint32_t d = value % radix;
    dest[i] = char(d < 10 ? '0' + d : 'A' + d - 10);
    value /= radix;
  }
  return dest + digits;
}

char *strAppendSigned(char *dest, int32_t value, uint8_t digits, uint8_t radix)
{
  // Negating in unsigned arithmetic avoids signed overflow: INT32_MIN, 0x80000000, stays
  // 2147483648 and prints in full after the '-'.
  uint32_t magnitude = uint32_t(value);
  if (value < 0) {
    *dest++ = '-';
    magnitude = 0u - magnitude;  // also right for INT32_MIN
  }
  return strAppendUnsigned(dest, magnitude, digits, radix);
}

char *strAppendStringWithIndex(char *dest, const char *s, int idx)
{
  // The index is printed without a sign, so a prefix "FM" with -1 gives "FM1".
  return strAppendUnsigned(strAppend(dest, s), uint32_t(idx < 0 ? -int64_t(idx) : idx));
}

char *strAppendFilename(char *dest, const char *name, int size)
{
  // Copying ends at the first '.', so "model.bin" becomes "model".
  for (int i = 0; i < size && name[i] && name[i] != '.'; i++) *dest++ = name[i];
  *dest = '\0';
  return dest;
}

char *strAppendDate(char *dest, bool time)
{
  gtm t = {};
  t.tm_mday = 1;  // a clock beyond the calendar fills no date
  gettime(&t);
  *dest++ = '-';
  // Produces "-YYYY-MM-DD" and, with time, "-HHMMSS", each field zero-padded to a fixed width.
  dest = strAppendUnsigned(dest, 1900 + t.tm_year, 4);
  *dest++ = '-';
  dest = strAppendUnsigned(dest, t.tm_mon + 1, 2);
  *dest++ = '-';
  dest = strAppendUnsigned(dest, t.tm_mday, 2);
  if (time) {
    *dest++ = '-';
    dest = strAppendUnsigned(dest, t.tm_hour, 2);
    dest = strAppendUnsigned(dest, t.tm_min, 2);
    dest = strAppendUnsigned(dest, t.tm_sec, 2);
  }
  return dest;
}

char *strSetCursor(char *dest, int x)
{
  *dest++ = 0x1F;
  *dest++ = char(x);
  *dest = '\0';
  return dest;
}

char *getStringAtIndex(char *dest, const char *table, size_t tableSize, int idx)
{
  uint8_t len = uint8_t(table[0]);
  // tableSize counts the length byte and the literal's terminator.
  if (len == 0 || idx < 0 || size_t(idx) >= (tableSize - 2) / len) {
    strAppend(dest, STR_INVALID_INDEX);
    return dest;
  }
  // The copy stops at len bytes or at the first padding zero, so the entry "ON\0" yields "ON".
  strAppend(dest, table + 1 + len * idx, len);
  return dest;
}

// Appends a packed-table entry and returns the new end.
template <size_t N>
static char *appendEntry(char *dest, const char (&table)[N], int idx)
{
  // getStringAtIndex returns the start, so the end is found with strlen to keep chaining.
  getStringAtIndex(dest, table, idx);
  return dest + strlen(dest);
}

// ---------------------------------------------------------------------------
// Fixed-length stored names

int effectiveLen(const char *name, int size)
{
  while (size > 0 && (name[size - 1] == ' ' || name[size - 1] == '\0')) size--;
  return size;
}

// True if any byte is non-zero, so a name of spaces counts as set. zlen trims only zeros, while
// effectiveLen also trims spaces.
bool zexist(const char *name, int size)
{
  for (int i = 0; i < size; i++)
    if (name[i]) return true;
  return false;
}

int zlen(const char *name, int size)
{
  while (size > 0 && name[size - 1] == '\0') size--;
  return size;
}

char *strcat_zchar(char *dest, const char *name, int size, const char *defaultName, int defaultNameSize,
                   int defaultIdx)
{
  int len = zlen(name, size);
  // Trailing zeros are dropped and inner zeros shown as '_'. An empty name gets defaultName and
  // the index modulo 100 in two digits: 7 gives "07", 123 gives "23".
  for (int i = 0; i < len; i++) *dest++ = name[i] ? name[i] : '_';
  *dest = '\0';
  if (len == 0 && defaultName) {
    dest = strAppend(dest, defaultName, defaultNameSize);
    dest = strAppendUnsigned(dest, uint32_t(abs(defaultIdx)) % 100, 2);
  }
  return dest;
}

// ---------------------------------------------------------------------------
// Compact character code

int8_t char2zchar(char c)
{
  uint8_t u = uint8_t(c);
  // Digits map to 27..36 ('0' to 27, '9' to 36), which zchar2char reads back.
  if (u >= '0' && u < 'A') return int8_t(u - 21);
  // Capitals map to 1..26 ('A' to 1, 'Z' to 26).
  if ((u >= 'A' && u <= '^') || u == '`') return int8_t(u - 64);
  // Lower case is negative: 'a' is -1 and 'z' is -26.
  if (u >= 'a' && u <= 0x7F) return int8_t(96 - u);
  switch (c) {
    case ',': return 40;
    case '-': return 38;
    case '.': return 39;
    case '_': return 37;
    // Anything unlisted, including bytes above 0x7F, becomes 0, which decodes as a space.
    default: return 0;
  }
}

char zchar2char(int8_t idx)
{
  if (idx == 0) return ' ';
  if (idx < 0) {
    if (idx >= -26) return char('a' - idx - 1);
    // Negating -128 would overflow int8_t, so it becomes 127 and decodes as ' '; -27 becomes 27
    // and decodes as '0'.
    idx = int8_t(idx == -128 ? 127 : -idx);  // other negatives read as their absolute value
  }
  if (idx <= 26) return char('A' + idx - 1);
  if (idx <= 36) return char('0' + idx - 27);
  if (idx <= 40) return "_-.,"[idx - 37];
  return ' ';
}

int str2zchar(int8_t *dest, const char *src, int size)
{
  // Zero-filling the whole field means a short source leaves zeros, which decode as spaces. The
  // return value counts only the converted characters.
  memset(dest, 0, size);
  int i = 0;
  for (; i < size && src[i]; i++) dest[i] = char2zchar(src[i]);
  return i;
}

char *zchar2str(char *dest, const int8_t *src, int size)
{
  for (int i = 0; i < size; i++) dest[i] = zchar2char(src[i]);
  int len = size;
  while (len > 0 && dest[len - 1] == ' ') len--;
  dest[len] = '\0';
  return dest;
}

// ---------------------------------------------------------------------------
// Names

SwitchInfo switchInfo(int swtch)
{
  // A switch source number n (sign ignored) splits into switch (n - 1) / 3 and position (n - 1) %
  // 3: 5 gives switch 1, position 1. Values at or below 0 read as 0, and the cap keeps quot within
  // uint8_t.
  long long s = llabs(swtch) - 1;
  if (s < 0) s = 0;
  if (s > 255 * 3) s = 255 * 3;  // far out of range: still an unknown switch number
  return {uint8_t(s / 3), uint8_t(s % 3)};
}

static char *appendSwitchName(char *dest, int idx)
{
  uint8_t sw = switchInfo(idx).quot;
  // A stored name wins; otherwise switch 0 is "SA", switch 1 is "SB", and so on.
  if (sw < NUM_SWITCHES + 1 && zexist(g_eeGeneral.switchNames[sw], LEN_SWITCH_NAME))
    return strAppend(dest, g_eeGeneral.switchNames[sw], LEN_SWITCH_NAME);
  if (sw >= NUM_SWITCHES + 1) return strAppend(dest, STR_INVALID_INDEX);
  *dest++ = 'S';
  *dest++ = char('A' + sw);
  *dest = '\0';
  return dest;
}

char *getSwitchName(char *dest, int idx)
{
  appendSwitchName(dest, idx);
  return dest;
}

char *getSwitchPositionName(char *dest, int idx)
{
  char *s = dest;
  *s = '\0';
  if (idx == SWSRC_NONE) {
    getStringAtIndex(s, STR_VSWITCHES, 0);
    return dest;
  }
  if (idx == SWSRC_OFF) {
    getStringAtIndex(s, STR_OFFON, 0);
    return dest;
  }
  if (idx < SWSRC_FIRST || idx > SWSRC_LAST) return strcpy(dest, STR_INVALID_INDEX);
  // Negative indices are the inverted condition, shown with a leading '!'.
  if (idx < 0) {
    *s++ = '!';
    idx = -idx;
  }
  if (idx <= SWSRC_LAST_SWITCH) {
    s = appendSwitchName(s, idx);
    static const char *const marks[3] = {STR_CHAR_UP, "-", STR_CHAR_DOWN};
    // Position 0 gets the up mark, 1 a '-', 2 the down mark.
    strAppend(s, marks[switchInfo(idx).rem]);
  }
  else if (idx <= SWSRC_LAST_MULTIPOS_SWITCH) {
    // k picks the pot and q its position. The table index adds 1 for the "---" entry, and
    // positions are shown from 1.
    int k = (idx - SWSRC_FIRST_MULTIPOS_SWITCH) / XPOTS_MULTIPOS_COUNT;
    int q = (idx - SWSRC_FIRST_MULTIPOS_SWITCH) % XPOTS_MULTIPOS_COUNT;
    s = appendEntry(s, STR_VSRCRAW, MIXSRC_FIRST_POT - MIXSRC_FIRST_STICK + 1 + k);
    strAppendUnsigned(s, q + 1);
  }
  else if (idx <= SWSRC_LAST_TRIM) {
    getStringAtIndex(s, STR_VSWITCHES, idx - SWSRC_FIRST_TRIM + 1);
  }
  else if (idx <= SWSRC_LAST_LOGICAL_SWITCH) {
    *s++ = 'L';
    strAppendUnsigned(s, idx - SWSRC_FIRST_LOGICAL_SWITCH + 1, 2);
  }
  else if (idx == SWSRC_ON || idx == SWSRC_ONE) {
    getStringAtIndex(s, STR_VSWITCHES, 9 + idx - SWSRC_ON);
  }
  else if (idx <= SWSRC_LAST_FLIGHT_MODE) {
    // Flight modes are shown from 0: the first is "FM0".
    strAppendStringWithIndex(s, "FM", idx - SWSRC_FIRST_FLIGHT_MODE);
  }
  else if (idx == SWSRC_TELEMETRY_STREAMING) {
    strAppend(s, "Tele");
  }
  else if (idx <= SWSRC_LAST_SENSOR) {
    // Each sensor gives one switch, labelled with its stored label.
    strAppend(s, g_model.telemetrySensors[idx - SWSRC_FIRST_SENSOR].label, TELEM_LABEL_LEN);
  }
  else if (idx == SWSRC_RADIO_ACTIVITY) {
    strAppend(s, "Act");
  }
  else {
    strAppend(s, STR_INVALID_INDEX);
  }
  return dest;
}

char *getSourceString(char *dest, int idx)
{
  char *s = dest;
  *s = '\0';
  if (idx == MIXSRC_NONE) {
    getStringAtIndex(s, STR_VSRCRAW, 0);
  }
  else if (idx >= MIXSRC_FIRST_INPUT && idx <= MIXSRC_LAST_INPUT) {
    s = strAppend(s, STR_CHAR_INPUT);
    const char *name = g_model.inputNames[idx - MIXSRC_FIRST_INPUT];
    if (zexist(name, LEN_INPUT_NAME))
      strAppend(s, name, LEN_INPUT_NAME);
    else
      strAppendUnsigned(s, idx, 2);
  }
  else if (idx >= MIXSRC_FIRST_LUA && idx <= MIXSRC_LAST_LUA) {
    strAppend(s, "N/A");
  }
  else if (idx >= MIXSRC_FIRST_STICK && idx <= MIXSRC_LAST_POT) {
    const char *name = g_eeGeneral.anaNames[idx - MIXSRC_FIRST_STICK];
    if (zexist(name, LEN_ANA_NAME)) {
      // The glyph follows the range: sticks, then pots below MIXSRC_SLIDER1, then sliders.
      const char *glyph = idx <= MIXSRC_LAST_STICK ? STR_CHAR_STICK
                          : idx < MIXSRC_SLIDER1   ? STR_CHAR_POT
                                                   : STR_CHAR_SLIDER;
      strAppend(strAppend(s, glyph), name, LEN_ANA_NAME);
    }
    else {
      // STR_VSRCRAW indexes are offset by 1 for its "---" entry at 0.
      getStringAtIndex(s, STR_VSRCRAW, idx - MIXSRC_FIRST_STICK + 1);
    }
  }
  else if (idx >= MIXSRC_MAX && idx <= MIXSRC_LAST_TRIM) {
    getStringAtIndex(s, STR_VSRCRAW, idx - MIXSRC_FIRST_STICK + 1);
  }
  else if (idx >= MIXSRC_FIRST_SWITCH && idx <= MIXSRC_LAST_SWITCH) {
    const char *name = g_eeGeneral.switchNames[idx - MIXSRC_FIRST_SWITCH];
    if (zexist(name, LEN_SWITCH_NAME))
      strAppend(s, name, LEN_SWITCH_NAME);
    else
      getStringAtIndex(s, STR_VSRCRAW, idx - MIXSRC_FIRST_STICK + 1);
  }
  else if (idx >= MIXSRC_FIRST_LOGICAL_SWITCH && idx <= MIXSRC_LAST_LOGICAL_SWITCH) {
    getSwitchPositionName(s, idx - MIXSRC_FIRST_LOGICAL_SWITCH + SWSRC_FIRST_LOGICAL_SWITCH);
  }
  else if (idx >= MIXSRC_FIRST_TRAINER && idx <= MIXSRC_LAST_TRAINER) {
    strAppendStringWithIndex(s, "TR", idx - MIXSRC_FIRST_TRAINER + 1);
  }
  else if (idx >= MIXSRC_FIRST_CH && idx <= MIXSRC_LAST_CH) {
    strAppendStringWithIndex(s, "CH", idx - MIXSRC_FIRST_CH + 1);
  }
  else if (idx >= MIXSRC_FIRST_GVAR && idx <= MIXSRC_LAST_GVAR) {
    strAppendStringWithIndex(s, "GV", idx - MIXSRC_FIRST_GVAR + 1);
  }
  else if (idx >= MIXSRC_TX_VOLTAGE && idx <= MIXSRC_LAST_RESERVE) {
    // In STR_VSRCRAW, "Batt" is entry 27: "---", 4 sticks, 3 pots, 2 sliders, "MAX", 3 cyclic
    // entries, 4 trims and 9 switches come first.
    getStringAtIndex(s, STR_VSRCRAW, idx - MIXSRC_TX_VOLTAGE + 27);
  }
  else if (idx >= MIXSRC_FIRST_TIMER && idx <= MIXSRC_LAST_TIMER) {
    const char *name = g_model.timers[idx - MIXSRC_FIRST_TIMER].name;
    if (zexist(name, LEN_TIMER_NAME))
      strAppend(s, name, LEN_TIMER_NAME);
    else
      getStringAtIndex(s, STR_VSRCRAW, idx - MIXSRC_TX_VOLTAGE + 27);
  }
  else if (idx >= MIXSRC_FIRST_TELEM && idx <= MIXSRC_LAST_TELEM) {
    // Each sensor gives three sources: qr / 3 picks the sensor and qr % 3 the suffix, so qr 7 is
    // sensor 2 with "+".
    int qr = idx - MIXSRC_FIRST_TELEM;
    s = strAppend(s, STR_CHAR_TELEMETRY);
    s = strAppend(s, g_model.telemetrySensors[qr / 3].label, TELEM_LABEL_LEN);
    static const char *const suffixes[3] = {"", "-", "+"};
    strAppend(s, suffixes[qr % 3]);
  }
  else {
    strAppend(s, STR_INVALID_INDEX);
  }
  return dest;
}

// Stored name if set, else the prefix and a number.
static char *appendNameOrIndex(char *dest, const char *name, int size, const char *prefix, int number)
{
  if (zexist(name, size)) return strAppend(dest, name, size);
  return strAppendStringWithIndex(dest, prefix, number);
}

// Common start of curve and flight-mode names: "---" for 0, the fallback past the table
// (returns nullptr: the text is complete), else '!' for an inverted index, made positive.
static char *startInvertibleName(char *dest, int &idx, int count)
{
  // Valid indices are -count..-1 and 1..count; 0 shows "---" and the rest the invalid-index text.
  if (idx == 0 || idx < -count || idx > count) {
    strcpy(dest, idx == 0 ? "---" : STR_INVALID_INDEX);
    return nullptr;
  }
  if (idx < 0) {
    *dest++ = '!';
    idx = -idx;
  }
  return dest;
}

char *getCurveString(char *dest, int idx)
{
  char *s = startInvertibleName(dest, idx, MAX_CURVES);
  // Curves are 1-based here: idx 3 reads curves[2] or falls back to "CV3".
  if (s) appendNameOrIndex(s, g_model.curves[idx - 1].name, LEN_CURVE_NAME, "CV", idx);
  return dest;
}

char *getGVarString(char *dest, int idx)
{
  char *s = dest;
  // A negative index n names variable -n - 1 with a '-': -1 is the first, shown as "-GV1" when
  // unnamed. The range is -MAX_GVARS..MAX_GVARS - 1.
  if (idx < -MAX_GVARS || idx >= MAX_GVARS) return strcpy(dest, STR_INVALID_INDEX);
  if (idx < 0) {
    *s++ = '-';
    idx = -idx - 1;
  }
  appendNameOrIndex(s, g_model.gvars[idx].name, LEN_GVAR_NAME, "GV", idx + 1);
  return dest;
}

char *getFlightModeString(char *dest, int idx)
{
  char *s = startInvertibleName(dest, idx, MAX_FLIGHT_MODES);
  // Shown from 0: idx 1 gives "FM0".
  if (s) strAppendStringWithIndex(s, "FM", idx - 1);
  return dest;
}

char *getTimerString(char *dest, int32_t seconds, bool hours)
{
  char *s = dest;
  uint32_t tme = uint32_t(seconds);
  if (seconds < 0) {
    *s++ = '-';
    // Unsigned negation keeps INT32_MIN from overflowing.
    tme = 0u - tme;
  }
  // Under a day: 3725 s gives "01:02:05" with hours, "62:05" without, and 6005 s gives "100:05".
  if (tme < 86400) {
    uint32_t mins = tme / 60;
    if (hours) {
      s = strAppendUnsigned(s, tme / 3600, 2);
      *s++ = ':';
      mins %= 60;
      s = strAppendUnsigned(s, mins, 2);
    }
    else {
      // 100 minutes and more take the digits they need.
      s = strAppendUnsigned(s, mins, mins < 100 ? 2 : 0);
    }
    *s++ = ':';
    strAppendUnsigned(s, tme % 60, 2);
  }
  else if (tme < 359999) {
    // Below 359999 s: 90000 s gives "25H00".
    s = strAppendUnsigned(s, tme / 3600, 2);
    *s++ = 'H';
    strAppendUnsigned(s, (tme % 3600) / 60, 2);
  }
  else if (tme < 365u * 86400) {
    // Below a 365-day year: 90000 s shown here would be "1D01H"; days take as many digits as they
    // need.
    s = strAppendUnsigned(s, tme / 86400);
    *s++ = 'D';
    s = strAppendUnsigned(s, (tme % 86400) / 3600, 2);
    *s++ = 'H';
    *s = '\0';
  }
  else {
    s = strAppendUnsigned(s, tme / (365u * 86400));
    *s++ = 'Y';
    // Beyond that, years and the day remainder in three digits: 365 * 86400 + 86400 s gives
    // "1Y001D".
    s = strAppendUnsigned(s, (tme % (365u * 86400)) / 86400, 3);
    *s++ = 'D';
    *s = '\0';
  }
  return dest;
}

// These return tmpHelpersString, so copy a result before calling any of them again.
const char *getSourceString(int idx) { return getSourceString(tmpHelpersString, idx); }
const char *getSwitchPositionName(int idx) { return getSwitchPositionName(tmpHelpersString, idx); }
const char *getSwitchName(int idx) { return getSwitchName(tmpHelpersString, idx); }
const char *getCurveString(int idx) { return getCurveString(tmpHelpersString, idx); }
const char *getGVarString(int idx) { return getGVarString(tmpHelpersString, idx); }
const char *getFlightModeString(int idx) { return getFlightModeString(tmpHelpersString, idx); }
const char *getTimerString(int32_t seconds, bool hours) { return getTimerString(tmpHelpersString, seconds, hours); }
