#include <gtest/gtest.h>

#include <climits>
#include <ctime>

#include "board_state.h"
#include "morvex.h"

namespace {

struct Date {
  int year, mon, mday, hour, min, sec, wday, yday;
};

bool operator==(const Date &a, const Date &b)
{
  return a.year == b.year && a.mon == b.mon && a.mday == b.mday && a.hour == b.hour && a.min == b.min &&
         a.sec == b.sec && a.wday == b.wday && a.yday == b.yday;
}

std::ostream &operator<<(std::ostream &os, const Date &d)
{
  char text[64];
  snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d wday %d yday %d", d.year, d.mon, d.mday, d.hour,
           d.min, d.sec, d.wday, d.yday);
  return os << text;
}

Date dateOf(const gtm &t)
{
  return {1900 + t.tm_year, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday, t.tm_yday};
}

gtm gtmOf(int year, int mon, int mday, int hour = 0, int min = 0, int sec = 0)
{
  gtm t = {};
  t.tm_year = uint8_t(year - 1900);
  t.tm_mon = int8_t(mon - 1);
  t.tm_mday = int8_t(mday);
  t.tm_hour = int8_t(hour);
  t.tm_min = int8_t(min);
  t.tm_sec = int8_t(sec);
  return t;
}

}  // namespace

TEST(Calendar, SecondsAndDatesBothWays)
{
  const struct {
    gtime_t t;
    Date date;
  } cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 4, 0}},                 // the epoch was a Thursday
      {-1, {1969, 12, 31, 23, 59, 59, 3, 364}},          // the second before it
      {951782400, {2000, 2, 29, 0, 0, 0, 2, 59}},        // 2000 is a leap year
      {951868800, {2000, 3, 1, 0, 0, 0, 3, 60}},
      {4107542400, {2100, 3, 1, 0, 0, 0, 1, 59}},        // 2100 is not: the day after Feb 28
      {2147483647, {2038, 1, 19, 3, 14, 7, 2, 18}},      // the last second of 32-bit time
      {2147483648, {2038, 1, 19, 3, 14, 8, 2, 18}},      // and the one after it
      {1735646400, {2024, 12, 31, 12, 0, 0, 2, 365}},    // the last day of a leap year
      {1703980800, {2023, 12, 31, 0, 0, 0, 0, 364}},     // and of a common year
      {-2208988800, {1900, 1, 1, 0, 0, 0, 1, 0}},        // the ends of the calendar
      {5869583999, {2155, 12, 31, 23, 59, 59, 3, 364}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.t);
    gtm t = {};
    ASSERT_TRUE(filltm(&c.t, &t));
    EXPECT_EQ(dateOf(t), c.date);

    gtm back = gtmOf(c.date.year, c.date.mon, c.date.mday, c.date.hour, c.date.min, c.date.sec);
    EXPECT_EQ(gmktime(&back), c.t);
    EXPECT_EQ(dateOf(back), c.date);  // weekday and day of the year filled in
  }
}

TEST(Calendar, EveryDayAgreesWithTheCLibrary)
{
  // From 1900 to 2155 at a different time of day each day, against the host's UTC calendar.
  for (gtime_t t = -2208988800; t <= 5869583999; t += 86400 + 3601) {
    gtm mine = {};
    ASSERT_TRUE(filltm(&t, &mine)) << t;
    time_t host = time_t(t);
    struct tm ref;
    ASSERT_NE(gmtime_r(&host, &ref), nullptr);
    Date expected = {ref.tm_year + 1900, ref.tm_mon + 1, ref.tm_mday, ref.tm_hour,
                     ref.tm_min,         ref.tm_sec,     ref.tm_wday, ref.tm_yday};
    ASSERT_EQ(dateOf(mine), expected) << t;
    ASSERT_EQ(gmktime(&mine), t);
  }
}

TEST(Calendar, YearsOutsideTheRecordAreRefused)
{
  for (gtime_t t : {gtime_t(5869584000), gtime_t(-2208988801), gtime_t(LLONG_MAX), gtime_t(LLONG_MIN)}) {
    SCOPED_TRACE(t);
    gtm tm = {};
    tm.tm_mon = 7;
    tm.tm_mday = 7;
    tm.tm_yday = 7;
    EXPECT_FALSE(filltm(&t, &tm));
    // The date stays as it was; the time of day is still told.
    EXPECT_EQ(tm.tm_mon, 7);
    EXPECT_EQ(tm.tm_mday, 7);
    EXPECT_EQ(tm.tm_yday, 7);
  }
  gtime_t t = 5869584000 + 3600 * 5 + 61;  // 2156-01-01 05:01:01
  gtm tm = {};
  filltm(&t, &tm);
  EXPECT_EQ(tm.tm_hour, 5);
  EXPECT_EQ(tm.tm_min, 1);
  EXPECT_EQ(tm.tm_sec, 1);
}

TEST(Calendar, FieldsOutOfRangeCarryOver)
{
  const struct {
    const char *what;
    gtm in;
    Date out;
  } cases[] = {
      {"day 32 of January", gtmOf(2022, 1, 32), {2022, 2, 1, 0, 0, 0, 2, 31}},
      {"61 minutes", gtmOf(2022, 2, 1, 0, 61), {2022, 2, 1, 1, 1, 0, 2, 31}},
      {"month 13", gtmOf(2022, 13, 1), {2023, 1, 1, 0, 0, 0, 0, 0}},
      {"day 0 of March in a leap year", gtmOf(2024, 3, 0), {2024, 2, 29, 0, 0, 0, 4, 59}},
      {"month 0", gtmOf(2000, 0, 15), {1999, 12, 15, 0, 0, 0, 3, 348}},
      {"a second before midnight", gtmOf(1970, 1, 1, 0, 0, -1), {1969, 12, 31, 23, 59, 59, 3, 364}},
      {"25 hours on Feb 28 of 2100", gtmOf(2100, 2, 28, 25), {2100, 3, 1, 1, 0, 0, 1, 59}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    gtm t = c.in;
    gtime_t seconds = gmktime(&t);
    EXPECT_EQ(dateOf(t), c.out);
    gtm again = {};
    ASSERT_TRUE(filltm(&seconds, &again));
    EXPECT_EQ(dateOf(again), c.out);
  }
}

class RtcAdjust : public ::testing::Test {
 protected:
  void SetUp() override
  {
    resetBoardState();
    g_tmr10ms = 1;
    lastRtcAdjust = 0;
    g_eeGeneral.timezone = 1;
    g_rtcTime = 1797145509;  // 2026-12-13 07:05:09
  }
  void TearDown() override { resetBoardState(); }
  static constexpr gtime_t HOUR = 3600;
};

TEST_F(RtcAdjust, FollowsGpsAtMostOncePerMinute)
{
  // GPS sends UTC: 06:05:39 is 30 s after the clock once the zone's hour is added.
  g_tmr10ms = 3000;
  EXPECT_EQ(rtcAdjust(2026, 12, 13, 6, 5, 39), 0);  // the first minute after start
  EXPECT_EQ(g_rtcTime, 1797145509);

  g_tmr10ms = 6100;
  EXPECT_EQ(rtcAdjust(2026, 12, 13, 6, 5, 39), 1);
  EXPECT_EQ(g_rtcTime, 1797145509 + 30);

  g_tmr10ms = 7100;
  EXPECT_EQ(rtcAdjust(2026, 12, 14, 6, 5, 39), 0);  // 10 s later: too soon, however far off
  EXPECT_EQ(g_rtcTime, 1797145509 + 30);

  g_tmr10ms = 13200;
  EXPECT_EQ(rtcAdjust(2026, 12, 14, 6, 5, 39), 1);
  EXPECT_EQ(g_rtcTime, 1797145509 + 30 + 24 * HOUR);
}

TEST_F(RtcAdjust, IgnoresNearTimesMidnightAndGarbledDates)
{
  const struct {
    const char *what;
    uint16_t year;
    uint8_t mon, day, hour, min, sec;
  } ignored[] = {
      {"within 20 s", 2026, 12, 13, 6, 5, 29},
      {"23:59, far off", 2027, 1, 1, 23, 59, 30},
      {"00:00, far off", 2027, 1, 1, 0, 0, 30},
      {"no year", 0, 1, 1, 12, 0, 0},
      {"month 13", 2027, 13, 1, 12, 0, 0},
      {"month 0", 2027, 0, 1, 12, 0, 0},
      {"day 0", 2027, 1, 0, 12, 0, 0},
      {"hour 24", 2027, 1, 1, 24, 0, 0},
      {"minute 60", 2027, 1, 1, 12, 60, 0},
      {"year 2200", 2200, 1, 1, 12, 0, 0},
      {"year 1899", 1899, 1, 1, 12, 0, 0},
  };
  for (const auto &c : ignored) {
    SCOPED_TRACE(c.what);
    g_tmr10ms += 6001;
    EXPECT_EQ(rtcAdjust(c.year, c.mon, c.day, c.hour, c.min, c.sec), 0);
    EXPECT_EQ(g_rtcTime, 1797145509);
  }
  // The zone shifts a time at the very end of the calendar beyond it.
  g_tmr10ms += 6001;
  EXPECT_EQ(rtcAdjust(2155, 12, 31, 23, 30, 0), 0);
  EXPECT_EQ(g_rtcTime, 1797145509);

  g_eeGeneral.timezone = -3;
  g_tmr10ms += 6001;
  EXPECT_EQ(rtcAdjust(2026, 12, 13, 6, 5, 9), 1);
  EXPECT_EQ(g_rtcTime, 1797145509 - 4 * HOUR);
}
