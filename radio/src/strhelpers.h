#pragma once
// Texts of sources, switches, curves, global variables, flight modes and timers, and the
// small string builders behind them. Every builder writes into the caller's buffer and
// returns it (or its new end for the append functions); the variants without a buffer
// write into tmpHelpersString, valid until the next call.

#include "datastructs.h"

// Glyphs of the LCD font used in names.
#define STR_CHAR_UP "\x82"
#define STR_CHAR_DOWN "\x83"
#define STR_CHAR_DELTA "\x88"
#define STR_CHAR_STICK "\x89"
#define STR_CHAR_POT "\x8A"
#define STR_CHAR_SLIDER "\x8B"
#define STR_CHAR_SWITCH "\x8C"
#define STR_CHAR_TRIM "\x8D"
#define STR_CHAR_INPUT "\x8E"
#define STR_CHAR_TELEMETRY "\x93"

// Packed tables: first byte = entry length, then the entries, NUL padded.
#define LEN_VSRCRAW 4
#define NUM_VSRCRAW 37
#define LEN_VSWITCHES 3
#define NUM_VSWITCHES 11
#define LEN_OFFON 3
#define NUM_OFFON 2
extern const char STR_VSRCRAW[1 + LEN_VSRCRAW * NUM_VSRCRAW + 1];
extern const char STR_VSWITCHES[1 + LEN_VSWITCHES * NUM_VSWITCHES + 1];
extern const char STR_OFFON[1 + LEN_OFFON * NUM_OFFON + 1];

// Shown for an index that no table holds (damaged record).
#define STR_INVALID_INDEX "???"

#define TMP_HELPERS_STRING_SIZE 32
extern char tmpHelpersString[TMP_HELPERS_STRING_SIZE];

// Generic builders
char *strAppend(char *dest, const char *src, int len = 0);
char *strAppendUnsigned(char *dest, uint32_t value, uint8_t digits = 0, uint8_t radix = 10);
char *strAppendSigned(char *dest, int32_t value, uint8_t digits = 0, uint8_t radix = 10);
char *strAppendStringWithIndex(char *dest, const char *s, int idx);
char *strAppendFilename(char *dest, const char *name, int size);
// A dash and the radio's date as YYYY-MM-DD; with time also a dash and HHMMSS, as used in file
// names ("-2026-12-13-070509").
char *strAppendDate(char *dest, bool time);
char *strSetCursor(char *dest, int x);

// Entry idx of a packed table, NUL-terminated; STR_INVALID_INDEX for an index outside the
// table. tableSize is the size of the table's array (length byte and terminator included);
// the array form takes it from the array, so tables are declared with their size.
char *getStringAtIndex(char *dest, const char *table, size_t tableSize, int idx);
template <size_t N>
char *getStringAtIndex(char *dest, const char (&table)[N], int idx)
{
  return getStringAtIndex(dest, table, N, idx);
}

// Fixed-length stored names
int effectiveLen(const char *name, int size);
bool zexist(const char *name, int size);
int zlen(const char *name, int size);
char *strcat_zchar(char *dest, const char *name, int size, const char *defaultName = nullptr,
                   int defaultNameSize = 0, int defaultIdx = 0);

// The compact character code of older records and module registration frames.
int8_t char2zchar(char c);
char zchar2char(int8_t idx);
int str2zchar(int8_t *dest, const char *src, int size);
char *zchar2str(char *dest, const int8_t *src, int size);

// Names
char *getSourceString(char *dest, int idx);
char *getSwitchPositionName(char *dest, int idx);
char *getSwitchName(char *dest, int idx);
char *getCurveString(char *dest, int idx);
char *getGVarString(char *dest, int idx);
char *getFlightModeString(char *dest, int idx);
char *getTimerString(char *dest, int32_t seconds, bool hours = false);

const char *getSourceString(int idx);
const char *getSwitchPositionName(int idx);
const char *getSwitchName(int idx);
const char *getCurveString(int idx);
const char *getGVarString(int idx);
const char *getFlightModeString(int idx);
const char *getTimerString(int32_t seconds, bool hours = false);

// Physical switch of a switch index 1..27: number (SA = 0) and position (0 up, 1 mid, 2 down).
struct SwitchInfo {
  uint8_t quot;
  uint8_t rem;
};
SwitchInfo switchInfo(int swtch);
