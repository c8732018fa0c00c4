#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board_state.h"
#include "morvex.h"

namespace {

// Board switch positions as simuSetSwitch takes them.
constexpr int8_t UP = -1, MID = 0, DOWN = 1;

void advance10ms() { g_tmr10ms = g_tmr10ms + 1; }

class SwitchesBase : public ::testing::Test {
 protected:
  void SetUp() override
  {
    resetBoardState();
    memset(&g_model, 0, sizeof(g_model));
    loadCurves();
    logicalSwitchesReset();
    flightModesReset();
    switchesPos = 0;
    memset(switchesMidposStart, 0, sizeof(switchesMidposStart));
    memset(potsPos, 0, sizeof(potsPos));
    memset(anas, 0, sizeof(anas));
    memset(virtualInputsTrims, -1, sizeof(virtualInputsTrims));
    memset(trims, 0, sizeof(trims));
    g_tmr10ms = 0;
    s_mixer_first_run_done = 1;
    telemetryStreaming = 0;
    inactivity.counter = 10;
  }
  void TearDown() override
  {
    SetUp();
    s_mixer_first_run_done = 0;
  }

  static LogicalSwitchData &setLs(uint8_t idx, uint8_t func, int v1, int v2, int v3 = 0)
  {
    LogicalSwitchData &ls = g_model.logicalSw[idx];
    ls.func = func;
    ls.v1 = v1;
    ls.v2 = int16_t(v2);
    ls.v3 = v3;
    return ls;
  }
  static bool ls(uint8_t idx) { return getSwitch(SWSRC_SW1 + idx); }

  // One 100 ms step of the radio: the timer tick, then a mixer evaluation.
  static void step()
  {
    g_tmr10ms = g_tmr10ms + 10;
    logicalSwitchesTimerTick();
    evalLogicalSwitches(true);
  }
  // The switch's state over n steps as a string of '1' and '0'.
  static std::string trace(uint8_t idx, int n)
  {
    std::string s;
    for (int i = 0; i < n; i++) {
      step();
      s += ls(idx) ? '1' : '0';
    }
    return s;
  }
};

using GetSwitch = SwitchesBase;
using SwitchPositions = SwitchesBase;
using LogicalSwitches = SwitchesBase;

TEST_F(GetSwitch, EveryKindOfSwitch)
{
  simuSetSwitch(0, UP);     // SA up
  simuSetSwitch(5, DOWN);   // SF (2 positions) down
  g_eeGeneral.stickMode = 1;  // mode 2: Ele and Thr swap sides
  simuSetTrim(2 * 2 + 1, true);  // physical trim pair 2, second direction
  mixerCurrentFlightMode = 3;
  const struct {
    int swtch;
    bool expected;
  } cases[] = {
      {SWSRC_NONE, true},
      {SWSRC_ON, true},
      {SWSRC_OFF, false},
      {SWSRC_ONE, false},  // the first run is done
      {SWSRC_SA0, true},
      {SWSRC_SA1, false},
      {-SWSRC_SA0, false},
      {SWSRC_SF2, true},
      {SWSRC_SI0, false},  // no such lever on this radio
      {SWSRC_TrimEleUp, true},  // Ele (logical 1) sits on pair 2 in mode 2
      {SWSRC_TrimThrUp, false},
      {SWSRC_FIRST_FLIGHT_MODE + 3, true},
      {SWSRC_FIRST_FLIGHT_MODE + 2, false},
      {SWSRC_TELEMETRY_STREAMING, false},
      {SWSRC_FIRST_SENSOR + 4, true},  // a sensor never received is not old
      {SWSRC_RADIO_ACTIVITY, false},
      {SWSRC_FIRST_MULTIPOS_SWITCH, true},  // pot 1 confirmed at position 0
      {SWSRC_FIRST_MULTIPOS_SWITCH + 1, false},
      {SWSRC_SW1, false},
      {SWSRC_LAST + 1, false},   // damaged indexes: never on, whatever the sign
      {SWSRC_FIRST - 1, false},
      {-500, false},
  };
  for (auto &c : cases) EXPECT_EQ(getSwitch(c.swtch), c.expected) << c.swtch;

  s_mixer_first_run_done = 0;
  EXPECT_TRUE(getSwitch(SWSRC_ONE));
  inactivity.counter = 1;
  EXPECT_TRUE(getSwitch(SWSRC_RADIO_ACTIVITY));
  telemetryStreaming = 100;
  EXPECT_TRUE(getSwitch(SWSRC_TELEMETRY_STREAMING));

  // Debounced reading: the stored positions and the announced flight mode.
  switchesPos = 1ull << (SWSRC_SB2 - 1);
  EXPECT_FALSE(getSwitch(SWSRC_SA0, GETSWITCH_DEBOUNCED));
  EXPECT_TRUE(getSwitch(SWSRC_SB2, GETSWITCH_DEBOUNCED));
  flightModeTransitionLast = 2;
  EXPECT_TRUE(getSwitch(SWSRC_FIRST_FLIGHT_MODE + 2, GETSWITCH_DEBOUNCED));
  EXPECT_FALSE(getSwitch(SWSRC_FIRST_FLIGHT_MODE + 3, GETSWITCH_DEBOUNCED));
}

TEST_F(SwitchPositions, MiddlePositionDelay)
{
  g_tmr10ms = 1000;
  simuSetSwitch(0, UP);
  getSwitchesPosition(true);
  EXPECT_TRUE(getSwitch(SWSRC_SA0, GETSWITCH_DEBOUNCED));

  const struct {
    int8_t delay;
    int ticksUp;  // 10 ms ticks the lever still reads up after reaching the middle
  } cases[] = {{0, 15}, {-15, 0}, {5, 20}};
  for (auto &c : cases) {
    g_eeGeneral.switchesDelay = c.delay;
    simuSetSwitch(0, UP);
    getSwitchesPosition(false);
    simuSetSwitch(0, MID);
    int t = 0;
    for (; t < 100; t++, advance10ms()) {
      getSwitchesPosition(false);
      if (getSwitch(SWSRC_SA1, GETSWITCH_DEBOUNCED)) break;
      EXPECT_TRUE(getSwitch(SWSRC_SA0, GETSWITCH_DEBOUNCED));
    }
    EXPECT_EQ(t, c.ticksUp + (c.ticksUp ? 1 : 0)) << int(c.delay);  // "more than" the delay
    EXPECT_TRUE(getSwitch(SWSRC_SA1));  // the raw reading follows the lever at once
  }

  // At start-up the middle counts at once.
  g_eeGeneral.switchesDelay = 0;
  simuSetSwitch(1, UP);
  getSwitchesPosition(false);
  simuSetSwitch(1, MID);
  getSwitchesPosition(true);
  EXPECT_TRUE(getSwitch(SWSRC_SB1, GETSWITCH_DEBOUNCED));
}

TEST_F(SwitchPositions, QuickPassThroughTheMiddleIsNeverSeen)
{
  g_eeGeneral.switchesDelay = 0;
  simuSetSwitch(2, UP);
  getSwitchesPosition(true);
  simuSetSwitch(2, MID);
  for (int t = 0; t < 10; t++, advance10ms()) {
    getSwitchesPosition(false);
    EXPECT_FALSE(getSwitch(SWSRC_SC1, GETSWITCH_DEBOUNCED));
  }
  simuSetSwitch(2, DOWN);
  getSwitchesPosition(false);
  EXPECT_TRUE(getSwitch(SWSRC_SC2, GETSWITCH_DEBOUNCED));
  simuSetSwitch(2, MID);  // the timer starts afresh
  for (int t = 0; t < 15; t++, advance10ms()) {
    getSwitchesPosition(false);
    EXPECT_TRUE(getSwitch(SWSRC_SC2, GETSWITCH_DEBOUNCED)) << t;
  }
  // Two-position levers have no middle.
  simuSetSwitch(5, MID);
  getSwitchesPosition(false);
  EXPECT_TRUE(getSwitch(SWSRC_SF2, GETSWITCH_DEBOUNCED));
}

TEST_F(SwitchPositions, MultiPositionPot)
{
  g_eeGeneral.potsConfig = POT_MULTIPOS_SWITCH;  // POT1
  g_eeGeneral.calib[POT1].mid = 0;
  reinterpret_cast<StepsCalibData &>(g_eeGeneral.calib[POT1]).count = 5;  // 6 positions
  g_eeGeneral.switchesDelay = 0;
  simuSetAnalog(POT1, -1024);
  getSwitchesPosition(true);
  EXPECT_TRUE(getSwitch(SWSRC_FIRST_MULTIPOS_SWITCH));

  simuSetAnalog(POT1, 1024);  // position 5
  for (int t = 0; t <= 15; t++, advance10ms()) {
    getSwitchesPosition(false);
    EXPECT_TRUE(getSwitch(SWSRC_FIRST_MULTIPOS_SWITCH)) << t;
  }
  g_tmr10ms = g_tmr10ms + 1;
  getSwitchesPosition(false);
  EXPECT_TRUE(getSwitch(SWSRC_FIRST_MULTIPOS_SWITCH + 5));

  simuSetAnalog(POT1, 0);  // 1024 / 409: position 2
  g_eeGeneral.switchesDelay = SWITCHES_DELAY_NONE;
  getSwitchesPosition(false);
  EXPECT_TRUE(getSwitch(SWSRC_FIRST_MULTIPOS_SWITCH + 2));

  // A step count that is not 1..5 leaves the pot alone.
  reinterpret_cast<StepsCalibData &>(g_eeGeneral.calib[POT1]).count = 9;
  simuSetAnalog(POT1, -1024);
  getSwitchesPosition(true);
  EXPECT_TRUE(getSwitch(SWSRC_FIRST_MULTIPOS_SWITCH + 2));
}

TEST_F(SwitchPositions, MovedSwitchWithinOneHundredMilliseconds)
{
  g_eeGeneral.switchConfig = 0x3;  // SA three positions, the others none
  simuSetSwitch(0, UP);
  g_tmr10ms = 100;
  getMovedSwitch();  // takes the present positions
  g_tmr10ms = 105;
  EXPECT_EQ(getMovedSwitch(), 0);
  simuSetSwitch(0, DOWN);
  g_tmr10ms = 110;
  EXPECT_EQ(getMovedSwitch(), SWSRC_SA2);
  EXPECT_EQ((switches_states & 3), 2u);
  simuSetSwitch(0, MID);
  g_tmr10ms = 200;  // too long since the previous call
  EXPECT_EQ(getMovedSwitch(), 0);
  EXPECT_EQ((switches_states & 3), 1u);
  simuSetSwitch(1, DOWN);  // configured as none: ignored
  g_tmr10ms = 201;
  EXPECT_EQ(getMovedSwitch(), 0);
}

TEST_F(SwitchPositions, StartUpWarningReturnsOnceTheSwitchesAreRight)
{
  g_eeGeneral.switchConfig = 0x3 | (0x1 << 2);  // SA 3 positions, SB toggle
  g_model.switchWarningState = 2 | (2 << 2);   // SA and SB expected down
  simuSetSwitch(0, DOWN);
  simuSetSwitch(1, UP);  // toggles are never checked
  checkSwitches();
  EXPECT_EQ(switches_states & 0xF, 2u);

  // A bad switch with the board stopped: the warning is drawn and the call returns.
  simuSetSwitch(0, UP);
  checkSwitches();
  g_model.switchWarningEnable = 1;  // SA excluded
  checkSwitches();
}

TEST_F(LogicalSwitches, OffsetFunctionsAtTheirThresholds)
{
  g_model.flightModeData[0].gvars[0] = 30;
  const struct {
    uint8_t func;
    int v1;
    int16_t x;
    int v2;
    bool expected;
  } cases[] = {
      {LS_FUNC_VEQUAL, 1, 512, 50, true},      {LS_FUNC_VEQUAL, 1, 512, 49, false},
      {LS_FUNC_VALMOSTEQUAL, 1, 500, 49, true}, {LS_FUNC_VALMOSTEQUAL, 1, 500, 47, false},
      {LS_FUNC_VALMOSTEQUAL, 1, 507, 48, true}, {LS_FUNC_VALMOSTEQUAL, 1, 508, 48, false},  // |x - 492| <= 15
      {LS_FUNC_VPOS, 1, 512, 50, false},       {LS_FUNC_VPOS, 1, 513, 50, true},
      {LS_FUNC_VNEG, 1, -513, -50, true},      {LS_FUNC_VNEG, 1, -512, -50, false},
      {LS_FUNC_APOS, 1, -513, 50, true},       {LS_FUNC_APOS, 1, -512, 50, false},
      {LS_FUNC_ANEG, 1, -511, 50, true},       {LS_FUNC_ANEG, 1, 512, 50, false},
      // a global variable compares with v2 as it is, a~x exactly
      {LS_FUNC_VALMOSTEQUAL, MIXSRC_GVAR1, 0, 30, true}, {LS_FUNC_VALMOSTEQUAL, MIXSRC_GVAR1, 0, 31, false},
      {LS_FUNC_VPOS, MIXSRC_GVAR1, 0, 29, true},          {LS_FUNC_VPOS, MIXSRC_GVAR1, 0, 30, false},
      // telemetry: off while nothing streams
      {LS_FUNC_VNEG, MIXSRC_FIRST_TELEM, 0, 5, false},
      // damaged sources read 0
      {LS_FUNC_VEQUAL, -5, 0, 0, true},         {LS_FUNC_VNEG, 500, 0, 1, false},
  };
  for (auto &c : cases) {
    setLs(0, c.func, c.v1, c.v2);
    anas[0] = c.x;
    evalLogicalSwitches(true);
    EXPECT_EQ(ls(0), c.expected) << int(c.func) << " v1=" << c.v1 << " x=" << c.x << " v2=" << c.v2;
  }
}

TEST_F(LogicalSwitches, InputTrimsCountInTheValue)
{
  setLs(0, LS_FUNC_VPOS, MIXSRC_FIRST_INPUT, 50);
  anas[0] = 500;
  virtualInputsTrims[0] = 0;  // carries the rudder trim
  trims[0] = 20;
  evalLogicalSwitches(true);
  EXPECT_TRUE(ls(0));  // 520 > 512
  virtualInputsTrims[0] = 2;  // the throttle trim, subtracted when the throttle is reversed
  trims[2] = 20;
  g_model.throttleReversed = 1;
  evalLogicalSwitches(true);
  EXPECT_FALSE(ls(0));
}

TEST_F(LogicalSwitches, BooleanAndComparisonFunctions)
{
  const struct {
    uint8_t func;
    int a, b;
    bool expected;
  } bools[] = {
      {LS_FUNC_AND, SWSRC_ON, SWSRC_ON, true},  {LS_FUNC_AND, SWSRC_ON, SWSRC_OFF, false},
      {LS_FUNC_OR, SWSRC_OFF, SWSRC_ON, true},  {LS_FUNC_OR, SWSRC_OFF, SWSRC_OFF, false},
      {LS_FUNC_XOR, SWSRC_ON, SWSRC_OFF, true}, {LS_FUNC_XOR, SWSRC_ON, SWSRC_ON, false},
      {LS_FUNC_OR, 300, -300, false},  // switches that do not exist
  };
  for (auto &c : bools) {
    setLs(0, c.func, c.a, c.b);
    evalLogicalSwitches(true);
    EXPECT_EQ(ls(0), c.expected) << int(c.func) << " " << c.a << " " << c.b;
  }
  const struct {
    uint8_t func;
    int16_t x, y;
    bool expected;
  } comps[] = {
      {LS_FUNC_EQUAL, 10, 10, true},  {LS_FUNC_EQUAL, 10, 11, false}, {LS_FUNC_GREATER, 11, 10, true},
      {LS_FUNC_GREATER, 10, 10, false}, {LS_FUNC_LESS, 9, 10, true},  {LS_FUNC_LESS, 10, 10, false},
  };
  for (auto &c : comps) {
    setLs(0, c.func, MIXSRC_FIRST_INPUT, MIXSRC_FIRST_INPUT + 1);
    anas[0] = c.x;
    anas[1] = c.y;
    evalLogicalSwitches(true);
    EXPECT_EQ(ls(0), c.expected) << int(c.func) << " " << c.x << " " << c.y;
  }
}

TEST_F(LogicalSwitches, DeltaFunctionsFollowTheirReference)
{
  const struct {
    uint8_t func;
    int v2;
    std::initializer_list<int16_t> xs;
    const char *expected;
  } cases[] = {
      // y = 102: on when the rise since the reference reaches it; a fall moves the reference down
      {LS_FUNC_DIFFEGREATER, 10, {0, 50, 102, 102, 0, 50, 102}, "0010001"},
      {LS_FUNC_DIFFEGREATER, 10, {0, -200, -98, 0}, "0010"},
      // negative y: on for a fall of at least 102; a rise moves the reference up
      {LS_FUNC_DIFFEGREATER, -10, {0, -50, -102, 100, 0, -2}, "001001"},
      {LS_FUNC_ADIFFEGREATER, 10, {0, 101, -2, -104, 0, 101}, "000110"},
      {LS_FUNC_RANGE, 10, {0, 101, -2, -104, 0, 101}, "000110"},
  };
  for (auto &c : cases) {
    logicalSwitchesReset();
    setLs(0, c.func, MIXSRC_FIRST_INPUT, c.v2);
    std::string got;
    for (int16_t x : c.xs) {
      anas[0] = x;
      evalLogicalSwitches(true);
      got += ls(0) ? '1' : '0';
    }
    EXPECT_EQ(got, c.expected) << int(c.func) << " y=" << c.v2;
  }
}

TEST_F(LogicalSwitches, AndSwitchGatesAndForgetsTheReference)
{
  LogicalSwitchData &l = setLs(0, LS_FUNC_DIFFEGREATER, MIXSRC_FIRST_INPUT, 10);
  l.andsw = SWSRC_SA0;
  simuSetSwitch(0, UP);
  anas[0] = 0;
  evalLogicalSwitches(true);
  anas[0] = 90;
  evalLogicalSwitches(true);
  EXPECT_FALSE(ls(0));
  simuSetSwitch(0, DOWN);  // gate closed: off, reference forgotten
  evalLogicalSwitches(true);
  EXPECT_FALSE(ls(0));
  EXPECT_EQ(lswFm[0].lsw[0].lastValue, LS_LAST_VALUE_UNSET);
  simuSetSwitch(0, UP);
  anas[0] = 150;  // new reference 150: a rise of 60 is not enough
  evalLogicalSwitches(true);
  EXPECT_FALSE(ls(0));
  anas[0] = 252;
  evalLogicalSwitches(true);
  EXPECT_TRUE(ls(0));
}

TEST_F(LogicalSwitches, TimerCycles)
{
  const struct {
    int v1, v2;
    const char *expected;
  } cases[] = {
      {-128, -127, "110011001100"},  // T 1 and 2: two ticks on, two off
      {-127, -128, "111011101110"},  // T 2 and 1
      {-124, -126, "111111000111111000"},  // T 5 and 3
  };
  for (auto &c : cases) {
    logicalSwitchesReset();
    setLs(0, LS_FUNC_TIMER, c.v1, c.v2);
    evalLogicalSwitches(true);
    std::string got = ls(0) ? "1" : "0";  // before the first tick
    got += trace(0, int(strlen(c.expected)) - 1);
    EXPECT_EQ(got, c.expected) << c.v1 << " " << c.v2;
  }
  const struct {
    int v, ticks;
  } durations[] = {{-128, 1}, {-110, 19}, {-109, 20}, {6, 595}, {7, 600}, {-512, 0}, {511, 5640}, {32767, 32767}};
  for (auto &d : durations) EXPECT_EQ(lswTimerValue(d.v), d.ticks) << d.v;
}

TEST_F(LogicalSwitches, StickyLatchesOnOneSwitchAndReleasesOnTheOther)
{
  setLs(0, LS_FUNC_STICKY, SWSRC_SA0, SWSRC_SB0);
  simuSetSwitch(0, DOWN);
  simuSetSwitch(1, DOWN);
  const struct {
    int8_t sa, sb;
    bool expected;
  } steps[] = {
      {DOWN, DOWN, false}, {UP, DOWN, true}, {DOWN, DOWN, true}, {DOWN, UP, false},
      {UP, UP, false},  // SA is held but must be released and pressed again
      {DOWN, UP, false}, {UP, UP, true}, {UP, DOWN, true}, {UP, UP, false},
  };
  int n = 0;
  for (auto &s : steps) {
    simuSetSwitch(0, s.sa);
    simuSetSwitch(1, s.sb);
    step();
    EXPECT_EQ(ls(0), s.expected) << "step " << n++;
  }
}

TEST_F(LogicalSwitches, EdgePulsesOnReleaseAfterThePressLength)
{
  const struct {
    int v3, pressTicks;
    const char *expected;  // from the press on, 10 steps after the release
  } cases[] = {
      {0, 15, "0000000000000001000000000"},  // 1.5 s: one pulse on release
      {0, 8, "000000000000000000"},          // 0.8 s: nothing
      {0, 10, "00000000000000000000"},       // exactly 1.0 s is not more than 1.0 s
      {5, 12, "0000000000001000000000"},     // within 1.0 .. 1.5 s
      {5, 20, "000000000000000000000000000000"},
      {-1, 14, "000000000010000000000000"},  // at 1.0 s while still held
  };
  for (auto &c : cases) {
    logicalSwitchesReset();
    setLs(0, LS_FUNC_EDGE, SWSRC_SA0, -119, c.v3);
    simuSetSwitch(0, DOWN);
    step();
    simuSetSwitch(0, UP);
    std::string got = trace(0, c.pressTicks);
    simuSetSwitch(0, DOWN);
    got += trace(0, int(strlen(c.expected)) - c.pressTicks);
    EXPECT_EQ(got, c.expected) << "v3=" << c.v3 << " press=" << c.pressTicks;
  }
}

TEST_F(LogicalSwitches, DelayAndDuration)
{
  const struct {
    uint8_t delay, duration;
    int onSteps;           // steps the condition holds
    const char *expected;  // from the start of the condition
  } cases[] = {
      {5, 0, 10, "00000111110000"},   // 0.5 s late, off with the condition
      {0, 10, 3, "11111111110000"},   // held 1 s beyond a short condition
      {0, 10, 15, "1111111111000000000"},  // and no longer than 1 s in all
      {5, 10, 3, "000000000000"},     // ended before its delay ran out
      {3, 4, 10, "00011110000000"},
  };
  for (auto &c : cases) {
    logicalSwitchesReset();
    LogicalSwitchData &l = setLs(0, LS_FUNC_VPOS, MIXSRC_FIRST_INPUT, 0);
    l.delay = c.delay;
    l.duration = c.duration;
    anas[0] = 0;
    step();
    anas[0] = 100;
    std::string got = trace(0, c.onSteps);
    anas[0] = 0;
    got += trace(0, int(strlen(c.expected)) - c.onSteps);
    EXPECT_EQ(got, c.expected) << int(c.delay) << "/" << int(c.duration) << " on " << c.onSteps;
  }
}

TEST_F(LogicalSwitches, LaterSwitchesAreSeenFromThePreviousEvaluation)
{
  setLs(0, LS_FUNC_AND, SWSRC_SW1 + 1, SWSRC_ON);  // L1 = L2
  setLs(1, LS_FUNC_OR, SWSRC_ON, SWSRC_ON);
  setLs(2, LS_FUNC_AND, SWSRC_SW1 + 1, SWSRC_ON);  // L3 = L2
  evalLogicalSwitches(true);
  EXPECT_FALSE(ls(0));
  EXPECT_TRUE(ls(2));
  evalLogicalSwitches(true);
  EXPECT_TRUE(ls(0));

  // A switch that refers to itself toggles once per evaluation and never recurses.
  setLs(3, LS_FUNC_XOR, SWSRC_SW1 + 3, SWSRC_ON);
  EXPECT_EQ(trace(3, 4), "1010");
}

TEST_F(LogicalSwitches, ContextsPerFlightModeAndTheirCopy)
{
  setLs(0, LS_FUNC_VPOS, MIXSRC_FIRST_INPUT, 0);
  anas[0] = 100;
  mixerCurrentFlightMode = 2;
  evalLogicalSwitches(false);
  EXPECT_TRUE(ls(0));
  mixerCurrentFlightMode = 0;
  EXPECT_FALSE(ls(0));
  logicalSwitchesCopyState(2, 0);
  EXPECT_TRUE(ls(0));
  logicalSwitchesCopyState(2, 9);  // no such mode: nothing
  logicalSwitchesCopyState(200, 0);
  mixerCurrentFlightMode = 40;  // damaged: reads and writes FM0's context
  EXPECT_TRUE(ls(0));
  logicalSwitchesReset();
  EXPECT_FALSE(ls(0));
  for (auto &fm : lswFm)
    for (auto &ctx : fm.lsw) EXPECT_EQ(ctx.lastValue, LS_LAST_VALUE_UNSET);
}

TEST_F(LogicalSwitches, FunctionTableAndFamilies)
{
  char name[8];
  const char *expected[] = {"---", "a=x", "a~x", "a>x", "a<x", "Range", "|a|>x", "|a|<x", "AND", "OR",
                            "XOR", "Edge", "a=b", "a>b", "a<b", "\x88}x", "|\x88|}x", "Timer", "Stcky"};
  for (int i = 0; i < LS_FUNC_COUNT; i++) {
    memset(name, 0, sizeof(name));
    memcpy(name, STR_VCSWFUNC + 1 + LEN_VCSWFUNC * i, LEN_VCSWFUNC);
    EXPECT_STREQ(name, expected[i]) << i;
  }
  const uint8_t families[] = {LS_FAMILY_OFS,  LS_FAMILY_OFS,    LS_FAMILY_OFS,   LS_FAMILY_OFS,   LS_FAMILY_OFS,
                              LS_FAMILY_OFS,  LS_FAMILY_OFS,    LS_FAMILY_OFS,   LS_FAMILY_BOOL,  LS_FAMILY_BOOL,
                              LS_FAMILY_BOOL, LS_FAMILY_EDGE,   LS_FAMILY_COMP,  LS_FAMILY_COMP,  LS_FAMILY_COMP,
                              LS_FAMILY_DIFF, LS_FAMILY_DIFF,   LS_FAMILY_TIMER, LS_FAMILY_STICKY};
  for (int i = 0; i < LS_FUNC_COUNT; i++) EXPECT_EQ(lswFamily(uint8_t(i)), families[i]) << i;
}

TEST_F(LogicalSwitches, DamagedRecordsGiveDefinedResults)
{
  // Every byte pattern in every slot: evaluation and ticks stay inside the tables and end.
  for (int pattern = 0; pattern < 256; pattern += 7) {
    memset(g_model.logicalSw, pattern, sizeof(g_model.logicalSw));
    for (int i = 0; i < MAX_LOGICAL_SWITCHES; i++) g_model.logicalSw[i].func = uint8_t((pattern + i) % 25);
    for (int n = 0; n < 5; n++) step();
  }
  // An unknown function is off and keeps no memory.
  logicalSwitchesReset();
  memset(g_model.logicalSw, 0, sizeof(g_model.logicalSw));
  setLs(0, 200, SWSRC_ON, SWSRC_ON);
  step();
  EXPECT_FALSE(ls(0));
}

}  // namespace
