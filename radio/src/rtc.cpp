#include "rtc.h"

#include <cstdlib>

#include "morvex.h"

tmr10ms_t lastRtcAdjust = 0;

namespace {

constexpr int64_t SECS_PER_DAY = 86400;
constexpr int MIN_YEAR = 1900;
constexpr int MAX_YEAR = 1900 + 255;
constexpr int16_t DAYS_BEFORE_MONTH[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

bool isLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Leap days in the years before `year`, counted from year 0 of the extended calendar.
int64_t leapsBefore(int64_t year)
{
  int64_t y = year - 1;
  return floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400);
}

int64_t daysBeforeYear(int64_t year) { return (year - 1970) * 365 + leapsBefore(year) - leapsBefore(1970); }

int daysBeforeMonth(int64_t year, int mon) { return DAYS_BEFORE_MONTH[mon] + (mon >= 2 && isLeapYear(year)); }

}  // namespace

bool filltm(const gtime_t *t, gtm *tp)
{
  // Negative remainders borrow a day; no product that could overflow at the ends of the range.
  int64_t days = *t / SECS_PER_DAY;
  int64_t rem = *t % SECS_PER_DAY;
  if (rem < 0) {
    rem += SECS_PER_DAY;
    days--;
  }
  tp->tm_hour = int8_t(rem / 3600);
  rem %= 3600;
  tp->tm_min = int8_t(rem / 60);
  tp->tm_sec = int8_t(rem % 60);
  tp->tm_wday = int8_t(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday

  // Checked first, so that the year search below runs over a bounded range.
  if (days < daysBeforeYear(MIN_YEAR) || days >= daysBeforeYear(MAX_YEAR + 1)) return false;

  int64_t year = 1970;
  while (days < 0 || days >= 365 + isLeapYear(year)) {
    int64_t guess = year + floorDiv(days, 365);
    days -= daysBeforeYear(guess) - daysBeforeYear(year);
    year = guess;
  }
  int mon = 0;
  while (mon < 11 && days >= daysBeforeMonth(year, mon + 1)) mon++;
  tp->tm_year = uint8_t(year - 1900);
  tp->tm_yday = int16_t(days);
  tp->tm_mon = int8_t(mon);
  tp->tm_mday = int8_t(days - daysBeforeMonth(year, mon) + 1);
  return true;
}

bool gettime(gtm *tm)
{
  // Read once: the tick and the other threads write the clock.
  gtime_t now = __atomic_load_n(&g_rtcTime, __ATOMIC_RELAXED);
  return filltm(&now, tm);
}

gtime_t gmktime(gtm *tp)
{
  int64_t year = 1900 + int64_t(tp->tm_year) + floorDiv(tp->tm_mon, 12);
  int mon = int(tp->tm_mon - floorDiv(tp->tm_mon, 12) * 12);
  int64_t days = daysBeforeYear(year) + daysBeforeMonth(year, mon) + tp->tm_mday - 1;
  gtime_t t = days * SECS_PER_DAY + int64_t(tp->tm_hour) * 3600 + int64_t(tp->tm_min) * 60 + tp->tm_sec;
  filltm(&t, tp);
  return t;
}

uint8_t rtcAdjust(uint16_t year, uint8_t mon, uint8_t day, uint8_t hour, uint8_t min, uint8_t sec)
{
  tmr10ms_t now = get_tmr10ms();
  if (now - lastRtcAdjust <= 6000) return 0;
  lastRtcAdjust = now;

  // A day change could be under way while the date is sent.
  if (year == 0 || (hour == 0 && min == 0) || (hour == 23 && min == 59)) return 0;
  // Garbled telemetry must not move the clock to an impossible date.
  if (year < MIN_YEAR || year > MAX_YEAR || mon < 1 || mon > 12 || day < 1 || day > 31 || hour > 23 ||
      min > 59 || sec > 59)
    return 0;

  gtm t = {};
  t.tm_year = uint8_t(year - 1900);
  t.tm_mon = int8_t(mon - 1);
  t.tm_mday = int8_t(day);
  t.tm_hour = int8_t(hour);
  t.tm_min = int8_t(min);
  t.tm_sec = int8_t(sec);
  gtime_t newTime = gmktime(&t) + gtime_t(g_eeGeneral.timezone) * 3600;
  gtime_t current = __atomic_load_n(&g_rtcTime, __ATOMIC_RELAXED);
  if (llabs(newTime - current) <= 20) return 0;

  // The zone can shift a date at the end of the calendar beyond it.
  if (!filltm(&newTime, &t)) return 0;
  __atomic_store_n(&g_rtcTime, newTime, __ATOMIC_RELAXED);
  rtcSetTime(&t);
  TRACE("RTC clock adjusted to %04d-%02d-%02d %02d:%02d:%02d", year, mon, day, hour, min, sec);
  return 1;
}
