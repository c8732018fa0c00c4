#pragma once
// The radio's wall clock: seconds since 1970 in g_rtcTime (board.h), broken down into calendar
// fields and back without any time zone or daylight saving, and set from GPS time.

#include <cstdint>

#include "board.h"

struct gtm {
  int8_t tm_sec;    // 0-59
  int8_t tm_min;    // 0-59
  int8_t tm_hour;   // 0-23
  int8_t tm_mday;   // 1-31
  int8_t tm_mon;    // 0-11
  uint8_t tm_year;  // years since 1900, so 1900-2155
  int8_t tm_wday;   // 0 = Sunday
  int16_t tm_yday;  // 0-365
};

// Tick of the last accepted clock adjustment; 0 at start.
extern tmr10ms_t lastRtcAdjust;

// Breaks *t down into *tp. Returns false when the year lies outside 1900-2155: then only the
// time of day and the weekday are filled.
bool filltm(const gtime_t *t, gtm *tp);
// The radio's current date and time.
bool gettime(gtm *tm);
// The inverse of filltm. Out-of-range fields carry over into the next larger ones (61 minutes
// are an hour and a minute, day 0 is the last day of the month before) and *tp is rewritten with
// the normalised fields, weekday and day of the year included.
gtime_t gmktime(gtm *tp);
// Sets the clock from a GPS date and time (full year, month 1-12) shifted by the time-zone
// setting. At most once a minute, never around midnight, only when more than 20 s off.
// Returns 1 when the clock was set.
uint8_t rtcAdjust(uint16_t year, uint8_t mon, uint8_t day, uint8_t hour, uint8_t min, uint8_t sec);
