#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "morvex.h"

namespace {

// Glyphs as strings, closed so that a following hex letter stays a letter.
const std::string STICK = "\x89", POT = "\x8A", SLIDER = "\x8B", SWITCH = "\x8C", TRIM = "\x8D", INPUT = "\x8E",
                  TELEM = "\x93", UP = "\x82", DOWN = "\x83";

// One index with the text its builder must produce.
struct NameCase {
  int idx;
  std::string text;
};

class Names : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Radio defaults give the stock names; the model is zeroed except for the labels set below.
    generalDefault();
    memset(&g_model, 0, sizeof(g_model));
    memcpy(g_model.telemetrySensors[0].label, "RSSI", 4);  // full length, no terminator
    memcpy(g_model.telemetrySensors[1].label, "A2\0\0", 4);
    // Sensor 59 is the last one, so its label feeds MIXSRC_LAST_TELEM.
    memcpy(g_model.telemetrySensors[59].label, "VFAS", 4);
    g_model.telemetrySensors[60 - 1].id = 0xFFFF;  // bytes right before the label are set
  }
};

}  // namespace

TEST_F(Names, SourcesWithDefaultNames)
{
  // Each sensor gives three sources in a row, plain, minimum with "-" and maximum with "+", so
  // FIRST_TELEM + 4 is sensor 1's minimum, "A2-", and a label using all four bytes is read without
  // a terminator.
  const NameCase cases[] = {
      {MIXSRC_NONE, "---"},
      {MIXSRC_FIRST_INPUT, INPUT + "01"},
      {MIXSRC_LAST_INPUT, INPUT + "32"},
      {MIXSRC_FIRST_LUA, "N/A"},
      {MIXSRC_LAST_LUA, "N/A"},
      {MIXSRC_Rud, STICK + "Rud"},
      {MIXSRC_Ele, STICK + "Ele"},
      {MIXSRC_Ail, STICK + "Ail"},
      {MIXSRC_POT1, POT + "S1"},
      {MIXSRC_POT3, POT + "S3"},
      {MIXSRC_SLIDER1, SLIDER + "LS"},
      {MIXSRC_SLIDER2, SLIDER + "RS"},
      {MIXSRC_MAX, "MAX"},
      {MIXSRC_CYC1, "CYC1"},
      {MIXSRC_CYC3, "CYC3"},
      {MIXSRC_TrimRud, TRIM + "Rud"},
      {MIXSRC_TrimAil, TRIM + "Ail"},
      {MIXSRC_SA, SWITCH + "SA"},
      {MIXSRC_SH, SWITCH + "SH"},
      {MIXSRC_SI, SWITCH + "SI"},
      {MIXSRC_FIRST_LOGICAL_SWITCH, "L01"},
      {MIXSRC_LAST_LOGICAL_SWITCH, "L64"},
      {MIXSRC_FIRST_TRAINER, "TR1"},
      {MIXSRC_LAST_TRAINER, "TR16"},
      {MIXSRC_CH1, "CH1"},
      {MIXSRC_LAST_CH, "CH32"},
      {MIXSRC_GVAR1, "GV1"},
      {MIXSRC_LAST_GVAR, "GV9"},
      {MIXSRC_TX_VOLTAGE, "Batt"},
      {MIXSRC_TX_TIME, "Time"},
      {MIXSRC_FIRST_RESERVE, "GPS"},
      {MIXSRC_FIRST_RESERVE + 1, "[--]"},
      {MIXSRC_LAST_RESERVE, "[--]"},
      {MIXSRC_TIMER1, "Tmr1"},
      {MIXSRC_TIMER3, "Tmr3"},
      {MIXSRC_FIRST_TELEM, TELEM + "RSSI"},
      {MIXSRC_FIRST_TELEM + 1, TELEM + "RSSI-"},
      {MIXSRC_FIRST_TELEM + 2, TELEM + "RSSI+"},
      {MIXSRC_FIRST_TELEM + 4, TELEM + "A2-"},
      {MIXSRC_LAST_TELEM, TELEM + "VFAS+"},
      // Damaged indexes
      {MIXSRC_LAST_TELEM + 1, "???"},
      {1023, "???"},
      {-1, "???"},
      {INT_MIN, "???"},
  };
  char buf[TMP_HELPERS_STRING_SIZE];
  for (const auto &c : cases) {
    // The builder returns the buffer it was given.
    ASSERT_EQ(getSourceString(buf, c.idx), buf);
    EXPECT_EQ(std::string(buf), c.text) << "source " << c.idx;
  }
}

TEST_F(Names, SourcesWithCustomNames)
{
  memcpy(g_model.inputNames[4], "Gain", 4);
  memcpy(g_model.inputNames[5], "Ab\0\0", 4);
  memcpy(g_eeGeneral.anaNames[0], "Yaw", 3);
  memcpy(g_eeGeneral.anaNames[4], "Fla", 3);
  memcpy(g_eeGeneral.anaNames[8], "R\0\0", 3);
  memcpy(g_eeGeneral.switchNames[0], "Gea", 3);
  memcpy(g_eeGeneral.switchNames[8], "Lnd", 3);
  memcpy(g_model.timers[0].name, "Flight", 6);
  memcpy(g_model.timers[2].name, "ABCDEFGH", 8);  // fills the field
  // Input names sit one below their source, so inputNames[4] names source 5 and an unnamed input
  // shows its two-digit number. anaNames index 0 names the first stick, 4 the first pot and 8 the
  // second slider, and an empty entry keeps the stock name.
  const NameCase cases[] = {
      {5, INPUT + "Gain"},
      {6, INPUT + "Ab"},
      {7, INPUT + "07"},
      {MIXSRC_Rud, STICK + "Yaw"},
      {MIXSRC_Ele, STICK + "Ele"},
      {MIXSRC_POT1, POT + "Fla"},
      {MIXSRC_SLIDER1, SLIDER + "LS"},  // anaNames of SLIDER1 empty
      {MIXSRC_SLIDER2, SLIDER + "R"},
      {MIXSRC_SA, "Gea"},  // switch names come without glyph
      {MIXSRC_SB, SWITCH + "SB"},
      {MIXSRC_SI, "Lnd"},
      {MIXSRC_TIMER1, "Flight"},
      {MIXSRC_TIMER2, "Tmr2"},
      {MIXSRC_TIMER3, "ABCDEFGH"},
  };
  for (const auto &c : cases) EXPECT_EQ(std::string(getSourceString(c.idx)), c.text) << "source " << c.idx;
}

TEST_F(Names, SwitchPositions)
{
  // Position 0 shows UP, 1 shows "-" and 2 shows DOWN, and a negative value adds "!".
  // Multi-position entries count up from S11, so 31 gives S14, and sensor switches use the
  // telemetry labels.
  const NameCase cases[] = {
      {SWSRC_NONE, "---"},
      {SWSRC_SA0, "SA" + UP},
      {SWSRC_SA1, "SA-"},
      {SWSRC_SA2, "SA" + DOWN},
      {-SWSRC_SA2, "!SA" + DOWN},
      {SWSRC_SH0, "SH" + UP},
      {SWSRC_SI2, "SI" + DOWN},
      {SWSRC_FIRST_MULTIPOS_SWITCH, POT + "S11"},
      {31, POT + "S14"},
      {SWSRC_LAST_MULTIPOS_SWITCH, POT + "S36"},
      {SWSRC_TrimRudLeft, TRIM + "Rl"},
      {SWSRC_TrimEleUp, TRIM + "Eu"},
      {SWSRC_TrimAilRight, TRIM + "Ar"},
      {-SWSRC_TrimAilRight, "!" + TRIM + "Ar"},
      {SWSRC_SW1, "L01"},
      {SWSRC_LAST_LOGICAL_SWITCH, "L64"},
      {-SWSRC_SW1, "!L01"},
      {SWSRC_ON, "ON"},
      {SWSRC_OFF, "OFF"},
      {SWSRC_ONE, "One"},
      {-SWSRC_ONE, "!One"},
      {SWSRC_FIRST_FLIGHT_MODE, "FM0"},
      {SWSRC_LAST_FLIGHT_MODE, "FM8"},
      {SWSRC_TELEMETRY_STREAMING, "Tele"},
      {SWSRC_FIRST_SENSOR, "RSSI"},
      {SWSRC_FIRST_SENSOR + 1, "A2"},
      {SWSRC_LAST_SENSOR, "VFAS"},
      {-SWSRC_LAST_SENSOR, "!VFAS"},
      {SWSRC_RADIO_ACTIVITY, "Act"},
      {-SWSRC_RADIO_ACTIVITY, "!Act"},
      // Damaged indexes
      {SWSRC_COUNT, "???"},
      {-SWSRC_COUNT, "???"},
      {511, "???"},
      {INT_MIN, "???"},
      {INT_MAX, "???"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(std::string(getSwitchPositionName(c.idx)), c.text) << "switch " << c.idx;
}

TEST_F(Names, SwitchesUseTheRadiosSwitchNames)
{
  memcpy(g_eeGeneral.switchNames[0], "Gea", 3);
  memcpy(g_eeGeneral.switchNames[2], "M\0\0", 3);
  EXPECT_EQ(std::string(getSwitchPositionName(SWSRC_SA0)), "Gea" + UP);
  // A custom name replaces the switch's own name, and the position mark and "!" still apply.
  EXPECT_EQ(std::string(getSwitchPositionName(-SWSRC_SA1)), "!Gea-");
  EXPECT_EQ(std::string(getSwitchPositionName(SWSRC_SC2)), "M" + DOWN);
  EXPECT_EQ(std::string(getSwitchName(SWSRC_SA2)), "Gea");
  EXPECT_EQ(std::string(getSwitchName(SWSRC_SB1)), "SB");
  EXPECT_EQ(std::string(getSwitchName(-SWSRC_SI0)), "SI");
  EXPECT_EQ(std::string(getSwitchName(1000)), "???");

  const struct {
    int swtch, quot, rem;
  } infos[] = {{SWSRC_SA0, 0, 0}, {SWSRC_SA2, 0, 2}, {SWSRC_SB1, 1, 1}, {SWSRC_SI2, 8, 2}, {-SWSRC_SC0, 2, 0}};
  for (const auto &c : infos) {
    EXPECT_EQ(switchInfo(c.swtch).quot, c.quot) << c.swtch;
    EXPECT_EQ(switchInfo(c.swtch).rem, c.rem) << c.swtch;
  }
}

TEST_F(Names, CurvesGlobalVariablesAndFlightModes)
{
  memcpy(g_model.curves[2].name, "Exp", 3);
  memcpy(g_model.gvars[0].name, "Rat", 3);
  // Curves count from 1 with "!" for negatives, so the name set in curves[2] shows for 3 and -3.
  const NameCase curves[] = {{0, "---"},  {1, "CV1"},    {-2, "!CV2"}, {3, "Exp"},
                             {-3, "!Exp"}, {32, "CV32"}, {33, "???"},  {-33, "???"}};
  for (const auto &c : curves) EXPECT_EQ(std::string(getCurveString(c.idx)), c.text) << "curve " << c.idx;

  // Global variables count from 0 and negatives get "-", so 0 names gvars[0] and -9 gives "-GV9".
  const NameCase gvars[] = {{0, "Rat"}, {-1, "-Rat"}, {1, "GV2"},  {8, "GV9"},
                            {-9, "-GV9"}, {9, "???"},  {-10, "???"}, {INT_MIN, "???"}};
  for (const auto &c : gvars) EXPECT_EQ(std::string(getGVarString(c.idx)), c.text) << "gvar " << c.idx;

  // Flight mode values are one above the mode, so 1 gives FM0 and 0 gives "---".
  const NameCase modes[] = {{0, "---"}, {1, "FM0"}, {9, "FM8"}, {-1, "!FM0"}, {10, "???"}, {INT_MIN, "???"}};
  for (const auto &c : modes) EXPECT_EQ(std::string(getFlightModeString(c.idx)), c.text) << "mode " << c.idx;
}

TEST(TimerString, Forms)
{
  const struct {
    int32_t seconds;
    bool hours;
    const char *text;
  } cases[] = {
      {0, false, "00:00"},
      {-65, false, "-01:05"},
      {3725, true, "01:02:05"},
      {3725, false, "62:05"},
      {5999, false, "99:59"},
      {6000, false, "100:00"},
      {86399, true, "23:59:59"},
      {86399, false, "1439:59"},
      {86400, false, "24H00"},
      {25 * 3600 + 13 * 60, true, "25H13"},
      {359998, false, "99H59"},
      {359999, false, "4D03H"},
      {364 * 86400 + 23 * 3600, false, "364D23H"},
      {365 * 86400, false, "1Y000D"},
      {-365 * 86400 - 86400, false, "-1Y001D"},
      {INT32_MIN, false, "-68Y035D"},
      {INT32_MAX, false, "68Y035D"},
  };
  char buf[TMP_HELPERS_STRING_SIZE];
  for (const auto &c : cases) {
    getTimerString(buf, c.seconds, c.hours);
    EXPECT_STREQ(buf, c.text) << c.seconds << (c.hours ? " with hours" : "");
  }
}

TEST(StringBuilders, AppendFunctionsReturnTheNewEnd)
{
  char buf[64];
  // The returned pointer marks the terminating NUL, so calls can chain.
  char *p = strAppend(buf, "abc");
  EXPECT_EQ(p, buf + 3);
  p = strAppend(p, "defgh", 2);
  EXPECT_STREQ(buf, "abcde");
  EXPECT_EQ(p, buf + 5);
  EXPECT_EQ(strAppend(buf, "a\0bc", 4), buf + 1);  // stops at NUL

  const struct {
    uint32_t value;
    uint8_t digits, radix;
    const char *text;
  } numbers[] = {{0, 0, 10, "0"},       {5, 3, 10, "005"},          {1234, 2, 10, "34"},
                 {255, 0, 16, "FF"},    {35, 0, 36, "Z"},           {5, 0, 2, "101"},
                 {42, 0, 1, "42"},      {42, 0, 200, "42"},         {UINT32_MAX, 0, 10, "4294967295"}};
  for (const auto &c : numbers) {
    p = strAppendUnsigned(buf, c.value, c.digits, c.radix);
    EXPECT_STREQ(buf, c.text) << c.value << " radix " << int(c.radix);
    EXPECT_EQ(p, buf + strlen(c.text));
  }
  strAppendSigned(buf, -5);
  EXPECT_STREQ(buf, "-5");
  strAppendSigned(buf, INT32_MIN);
  EXPECT_STREQ(buf, "-2147483648");
  strAppendSigned(buf, 7, 3);
  EXPECT_STREQ(buf, "007");

  // The index is shown without its sign.
  strAppendStringWithIndex(buf, "CH", -3);
  EXPECT_STREQ(buf, "CH3");
  // The extension is dropped and the name cut to the given length.
  strAppendFilename(buf, "model.bin", 20);
  EXPECT_STREQ(buf, "model");
  strAppendFilename(buf, "abcdef", 3);
  EXPECT_STREQ(buf, "abc");

  // Writes two bytes, 31 and the column, and returns past them.
  p = strSetCursor(buf, 40);
  EXPECT_EQ(p, buf + 2);
  EXPECT_EQ(buf[0], 31);
  EXPECT_EQ(buf[1], 40);
}

TEST(StringBuilders, DatesFromTheRadioClock)
{
  const struct {
    gtime_t clock;
    bool time;
    const char *text;
  } cases[] = {
      {1797145509, false, "-2026-12-13"},         // 2026-12-13 07:05:09
      {1797145509, true, "-2026-12-13-070509"},   // file-name form: no separators in the time
      {0, true, "-1970-01-01-000000"},
      {-1, true, "-1969-12-31-235959"},
      {5869583999, true, "-2155-12-31-235959"},  // the last second the calendar holds
  };
  char buf[32];
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    g_rtcTime = c.clock;
    // Pre-filling with 'x' makes a missing terminator or short write visible.
    memset(buf, 'x', sizeof(buf));
    char *end = strAppendDate(buf, c.time);
    EXPECT_EQ(end, buf + strlen(c.text));
    EXPECT_STREQ(buf, c.text);
  }
}

TEST(StringBuilders, PackedTableEntries)
{
  char buf[16];
  EXPECT_STREQ(getStringAtIndex(buf, STR_VSRCRAW, 0), "---");
  EXPECT_STREQ(getStringAtIndex(buf, STR_VSRCRAW, 10), "MAX");
  // NUM_ minus one is each table's last entry.
  EXPECT_STREQ(getStringAtIndex(buf, STR_VSRCRAW, NUM_VSRCRAW - 1), "Tmr3");
  EXPECT_STREQ(getStringAtIndex(buf, STR_VSWITCHES, NUM_VSWITCHES - 1), "One");
  EXPECT_STREQ(getStringAtIndex(buf, STR_OFFON, 1), "ON");
  // Past either end of a table whose size is known: the fallback, nothing read.
  EXPECT_STREQ(getStringAtIndex(buf, STR_VSRCRAW, NUM_VSRCRAW), "???");
  EXPECT_STREQ(getStringAtIndex(buf, STR_OFFON, -1), "???");
  EXPECT_STREQ(getStringAtIndex(buf, STR_OFFON, 2), "???");
}

TEST(StringBuilders, FixedLengthNames)
{
  // effectiveLen drops trailing spaces and NULs but keeps inner spaces; zlen drops trailing NULs
  // only, so "A \0" keeps its space.
  EXPECT_EQ(effectiveLen("AB  \0\0", 6), 2);
  EXPECT_EQ(effectiveLen("      ", 6), 0);
  EXPECT_EQ(effectiveLen("A B", 3), 3);
  EXPECT_FALSE(zexist("\0\0\0", 3));
  EXPECT_TRUE(zexist("\0\0x", 3));
  EXPECT_EQ(zlen("A \0", 3), 2);
  EXPECT_EQ(zlen("ABCD", 4), 4);

  char buf[32];
  // NULs inside the field become '_' and trailing ones are dropped.
  char *p = strcat_zchar(buf, "A\0B\0\0", 5);
  EXPECT_STREQ(buf, "A_B");
  EXPECT_EQ(p, buf + 3);
  strcat_zchar(buf, "Glider  ", 8, "MODEL", 5, 5);
  EXPECT_STREQ(buf, "Glider  ");
  // An all-zero field is replaced by the default text followed by the two-digit index.
  strcat_zchar(buf, "\0\0\0\0", 4, "MODEL", 5, 5);
  EXPECT_STREQ(buf, "MODEL05");
  strcat_zchar(buf, "ABCDEFGHIJKL", 12, "MODEL", 5, 5);  // full field, no terminator
  EXPECT_STREQ(buf, "ABCDEFGHIJKL");
}

TEST(StringBuilders, CompactCharacterCode)
{
  const struct {
    char c;
    int8_t z;
  } toZ[] = {{'0', 27}, {'9', 36}, {':', 37}, {'A', 1},   {'Z', 26},  {'^', 30}, {'`', 32}, {'a', -1},
             {'z', -26}, {'_', 37}, {'-', 38}, {'.', 39}, {',', 40},  {' ', 0},  {'!', 0},  {'\x90', 0}};
  for (const auto &c : toZ) EXPECT_EQ(char2zchar(c.c), c.z) << "char " << int(uint8_t(c.c));

  const struct {
    int8_t z;
    char c;
  } toChar[] = {{0, ' '},  {1, 'A'},   {26, 'Z'},  {27, '0'},  {36, '9'},   {37, '_'},  {38, '-'},
                {39, '.'}, {40, ','},  {41, ' '},  {127, ' '}, {-1, 'a'},   {-26, 'z'}, {-27, '0'},
                {-40, ','}, {-41, ' '}, {-128, ' '}};
  for (const auto &c : toChar) EXPECT_EQ(zchar2char(c.z), c.c) << "zchar " << int(c.z);

  int8_t z[6];
  memset(z, 0x55, sizeof(z));
  // Four characters are converted and the rest of the field is zero-filled over the 0x55 fill; 'b'
  // becomes -2 and '1' becomes 28.
  EXPECT_EQ(str2zchar(z, "Ab1_", 6), 4);
  const int8_t expected[6] = {1, -2, 28, 37, 0, 0};
  EXPECT_EQ(memcmp(z, expected, 6), 0);
  char back[7];
  EXPECT_STREQ(zchar2str(back, z, 6), "Ab1_");
  EXPECT_EQ(str2zchar(z, "TOOLONGNAME", 6), 6);  // stops at the field's size
  EXPECT_STREQ(zchar2str(back, z, 6), "TOOLON");
}

// Every name function over a damaged radio and model record and any index: the text stays
// short and inside the buffer (and, under the sanitizers, nothing outside a table is read).
TEST(NamesOfDamagedRecords, StayBoundedForAnyIndex)
{
  for (uint8_t fill : {0x00, 0xFF, 0x80, 0x20}) {
    memset(&g_eeGeneral, fill, sizeof(g_eeGeneral));
    memset(&g_model, fill, sizeof(g_model));
    std::vector<int> indexes = {INT_MIN, INT_MIN + 1, -100000, INT_MAX, 100000};
    // Besides the extremes, every index from -1100 to 1100 is tried.
    for (int i = -1100; i <= 1100; i++) indexes.push_back(i);

    for (int idx : indexes) {
      // Eight extra bytes filled with 0x7E lie past the helpers' buffer size.
      char buf[TMP_HELPERS_STRING_SIZE + 8];
      using Builder = char *(*)(char *, int);
      const Builder builders[] = {getSourceString, getSwitchPositionName, getSwitchName,
                                  getCurveString,  getGVarString,         getFlightModeString};
      for (Builder build : builders) {
        memset(buf, 0x7E, sizeof(buf));
        ASSERT_EQ(build(buf, idx), buf);
        ASSERT_LT(strlen(buf), size_t(16)) << "index " << idx;
      }
      // The unsigned multiply wraps, so consecutive indexes reach seconds across the full int32
      // range, and idx & 1 alternates the hours form.
      const int32_t seconds = int32_t(uint32_t(idx) * 997u);  // spread over the whole range
      getTimerString(buf, seconds, idx & 1);
      ASSERT_LT(strlen(buf), size_t(16)) << "seconds " << seconds;
    }
  }
  // Restores the default settings in the shared global after the filled records.
  generalDefault();
}
