#include <gtest/gtest.h>

#include <cstring>

#include "board_state.h"

namespace {

class Runtime : public ::testing::Test {
 protected:
  void SetUp() override
  {
    resetBoardState();
    g_tmr10ms = 1000;
    lightOffCounter = 0;
    flashCounter = 0;
    activeFunctions = 0;
    requiredBacklightBright = 0;
    inputsMoved();  // the current inputs are the reference
  }

  // checkBacklight runs once per tick, so each call gets a tick of its own.
  void nextTickBacklight()
  {
    g_tmr10ms = g_tmr10ms + 1;
    checkBacklight();
  }
};

}  // namespace

TEST_F(Runtime, TickCountsDownTheTimersAndAdvancesTheClock)
{
  watchdogTimeout = 2;
  lightOffCounter = 1;
  flashCounter = 0;
  noHighlightCounter = 3;
  trimsCheckTimer = 1;
  ppmInputValidityTimer = 200;
  trimsDisplayTimer = 1;
  trimsDisplayMask = 0x0F;
  heartbeat = 0;
  g_ms100 = 98;
  g_rtcTime = 5000;

  per10ms();
  EXPECT_EQ(g_tmr10ms, 1001u);
  EXPECT_EQ(watchdogTimeout, 1u);
  EXPECT_EQ(lightOffCounter, 0);
  EXPECT_EQ(flashCounter, 0);  // zero stays zero
  EXPECT_EQ(noHighlightCounter, 2);
  EXPECT_EQ(trimsCheckTimer, 0);
  EXPECT_EQ(ppmInputValidityTimer, 199);
  EXPECT_EQ(trimsDisplayTimer, 0);
  EXPECT_EQ(trimsDisplayMask, 0x0F);  // kept on the tick that ends the display time
  EXPECT_EQ(heartbeat, 1);
  EXPECT_EQ(g_ms100, 99);
  EXPECT_EQ(g_rtcTime, 5000);

  per10ms();
  EXPECT_EQ(trimsDisplayMask, 0);
  EXPECT_EQ(lightOffCounter, 0);
  EXPECT_EQ(g_ms100, 0);
  EXPECT_EQ(g_rtcTime, 5001);  // one second per 100 ticks

  for (int i = 0; i < 99; i++) per10ms();
  EXPECT_EQ(g_rtcTime, 5001);
  per10ms();
  EXPECT_EQ(g_rtcTime, 5002);
  EXPECT_EQ(g_tmr10ms, 1102u);
}

TEST_F(Runtime, PeriodicTickCatchesUpOneSecondPerPass)
{
  periodicTickState = {1000, 0};
  g_tmr10ms = 1000 + 350;  // a 3.5 s stall

  int secondTicks = 0;
  for (int pass = 0; pass < 5; pass++) {
    g_vbat100mV = 0;  // the 1 s tick measures the battery again
    periodicTick();
    if (g_vbat100mV != 0) secondTicks++;
    EXPECT_EQ(secondTicks, std::min(pass + 1, 3)) << "pass " << pass;
  }
  EXPECT_EQ(periodicTickState.lastTime, 1300u);

  // Half a second later the next second is due.
  g_tmr10ms = 1000 + 400;
  g_vbat100mV = 0;
  periodicTick();
  EXPECT_NE(g_vbat100mV, 0);
  EXPECT_EQ(periodicTickState.count10s, 4);
}

TEST_F(Runtime, TenSecondTickEveryTenthSecond)
{
  periodicTickState = {0, 0};
  g_tmr10ms = 0;
  for (int s = 1; s <= 21; s++) {
    g_tmr10ms = s * 100;
    periodicTick();
    EXPECT_EQ(periodicTickState.count10s, s % 10) << "second " << s;
  }
}

TEST_F(Runtime, BatteryIsSetAtOnceThenAveragedOverEightSamples)
{
  g_eeGeneral.vBatWarn = 65;  // 7.00 V
  g_vbat100mV = 0;
  checkBattery();
  EXPECT_EQ(g_vbat100mV, 70);

  g_eeGeneral.vBatWarn = 70;  // 7.50 V from now on
  for (int i = 0; i < 7; i++) {
    checkBattery();
    EXPECT_EQ(g_vbat100mV, 70) << "sample " << i;
  }
  checkBattery();
  EXPECT_EQ(g_vbat100mV, 75);

  // Mixed samples give the rounded mean: 3 x 7.50 V and 5 x 7.20 V = 7.31 V.
  g_eeGeneral.vBatWarn = 70;
  for (int i = 0; i < 3; i++) checkBattery();
  g_eeGeneral.vBatWarn = 67;
  for (int i = 0; i < 5; i++) checkBattery();
  EXPECT_EQ(g_vbat100mV, 73);
}

TEST_F(Runtime, BatteryOutOfByteRangeSaturates)
{
  g_eeGeneral.vBatWarn = 255;  // a damaged setting: 26.0 V does not fit 0.1 V in a byte
  g_vbat100mV = 0;
  checkBattery();
  EXPECT_EQ(g_vbat100mV, 255);
}

TEST_F(Runtime, InputsMovedNeedsAChecksumStepOfTwo)
{
  EXPECT_FALSE(inputsMoved());

  simuSetAnalog(STICK1, 64);  // one checksum step
  EXPECT_FALSE(inputsMoved());
  simuSetAnalog(STICK1, 128);  // two steps
  EXPECT_TRUE(inputsMoved());
  EXPECT_FALSE(inputsMoved());  // the new position is the reference now

  simuSetAnalog(SLIDER2, -128);  // negative values count through their unsigned form
  EXPECT_TRUE(inputsMoved());

  simuSetSwitch(3, 1);  // a switch moves the checksum by 4
  EXPECT_TRUE(inputsMoved());
  simuSetSwitch(3, 0);
  EXPECT_TRUE(inputsMoved());
}

TEST_F(Runtime, BacklightTimeoutIsFiveSecondsPerStep)
{
  g_eeGeneral.lightAutoOff = 2;
  resetBacklightTimeout();
  EXPECT_EQ(lightOffCounter, 1000);
  g_eeGeneral.lightAutoOff = 0;
  resetBacklightTimeout();
  EXPECT_EQ(lightOffCounter, 0);
  g_eeGeneral.lightAutoOff = 200;  // beyond the counter's range: the longest time
  resetBacklightTimeout();
  EXPECT_EQ(lightOffCounter, UINT16_MAX);
}

TEST_F(Runtime, BacklightFollowsModeTimeoutFlashAndFunction)
{
  const struct {
    uint8_t mode;
    uint16_t offCounter;
    uint8_t flash;
    bool function;
    bool on;
  } cases[] = {
      {e_backlight_mode_on, 0, 0, false, true},    {e_backlight_mode_on, 0, 5, false, false},
      {e_backlight_mode_keys, 0, 0, false, false}, {e_backlight_mode_keys, 10, 0, false, true},
      {e_backlight_mode_keys, 0, 3, false, true},  {e_backlight_mode_all, 10, 3, false, false},
      {e_backlight_mode_off, 10, 0, false, false}, {e_backlight_mode_off, 0, 0, true, true},
      {e_backlight_mode_off, 0, 2, true, false},   {e_backlight_mode_keys, 0, 0, true, false},
  };
  requiredBacklightBright = 40;
  g_eeGeneral.backlightColor = 10;
  for (const auto &c : cases) {
    g_eeGeneral.backlightMode = c.mode;
    lightOffCounter = c.offCounter;
    flashCounter = c.flash;
    activeFunctions = c.function ? 1u << FUNCTION_BACKLIGHT : 0;
    backlightDisable();
    currentBacklightBright = 0;
    nextTickBacklight();
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " counter " << c.offCounter
                                    << " flash " << int(c.flash) << " function " << c.function);
    EXPECT_EQ(isBacklightEnabled(), c.on);
    if (c.on) {
      EXPECT_EQ(currentBacklightBright, 40);
      EXPECT_EQ(tim4.CCR4, 30u);
      EXPECT_EQ(tim4.CCR2, 30u);
    }
  }
}

TEST_F(Runtime, BacklightForcedOnUsesTheSettingsLevel)
{
  g_eeGeneral.backlightMode = e_backlight_mode_off;
  g_eeGeneral.backlightBright = 30;
  g_eeGeneral.backlightColor = 0;
  requiredBacklightBright = BACKLIGHT_FORCED_ON;
  flashCounter = 5;  // no inversion while forced on
  nextTickBacklight();
  EXPECT_EQ(currentBacklightBright, 30);
  EXPECT_EQ(tim4.CCR4, 70u);
}

TEST_F(Runtime, BacklightRunsOncePerTick)
{
  g_eeGeneral.backlightMode = e_backlight_mode_on;
  nextTickBacklight();
  EXPECT_TRUE(isBacklightEnabled());
  g_eeGeneral.backlightMode = e_backlight_mode_off;
  checkBacklight();  // same tick: nothing changes
  EXPECT_TRUE(isBacklightEnabled());
  nextTickBacklight();
  EXPECT_FALSE(isBacklightEnabled());
}

TEST_F(Runtime, StickMovementRestartsTheTimeoutOnlyInStickModes)
{
  g_eeGeneral.lightAutoOff = 2;
  inactivity.counter = 33;

  g_eeGeneral.backlightMode = e_backlight_mode_keys;
  lightOffCounter = 5;
  simuSetAnalog(STICK3, 600);
  nextTickBacklight();
  EXPECT_EQ(lightOffCounter, 5);
  EXPECT_EQ(inactivity.counter, 0);  // activity counts in every mode

  for (uint8_t mode : {e_backlight_mode_sticks, e_backlight_mode_all}) {
    g_eeGeneral.backlightMode = mode;
    lightOffCounter = 5;
    simuSetAnalog(STICK3, mode == e_backlight_mode_all ? -600 : 0);
    nextTickBacklight();
    EXPECT_EQ(lightOffCounter, 1000) << "mode " << int(mode);
  }
}

TEST_F(Runtime, InputLinesFedByLogicalSwitchesAreRecursive)
{
  memset(&g_model, 0, sizeof(g_model));
  const struct {
    uint8_t chn;
    uint16_t srcRaw;
  } lines[] = {{0, 75}, {1, 75}, {1, MIXSRC_FIRST_LOGICAL_SWITCH}, {2, 76}, {4, 200}};
  for (size_t i = 0; i < DIM(lines); i++) {
    g_model.expoData[i].chn = lines[i].chn;
    g_model.expoData[i].srcRaw = lines[i].srcRaw;
  }
  // Later unused lines hold chn 0 and never stop the walk for input 0.
  EXPECT_FALSE(isInputRecursive(0));
  EXPECT_TRUE(isInputRecursive(1));
  EXPECT_FALSE(isInputRecursive(2));
  EXPECT_FALSE(isInputRecursive(3));
  EXPECT_TRUE(isInputRecursive(4));
}

TEST_F(Runtime, MovedSourceIsFoundOnlyWithinAShortGap)
{
  memset(&g_model, 0, sizeof(g_model));
  memset(anas, 0, sizeof(anas));
  memset(calibratedAnalogs, 0, sizeof(calibratedAnalogs));

  g_tmr10ms = 5000;
  anas[3] = 500;
  EXPECT_EQ(getMovedSource(0), 0);  // first call after a pause only records the positions

  g_tmr10ms = 5005;
  EXPECT_EQ(getMovedSource(0), 0);  // nothing moved since
  anas[3] = 100;                    // moved by 400
  EXPECT_EQ(getMovedSource(0), MIXSRC_FIRST_INPUT + 3);
  EXPECT_EQ(getMovedSource(0), 0);  // refreshed after a find

  anas[3] = 300;  // within 341: not a move
  EXPECT_EQ(getMovedSource(1), 0);

  calibratedAnalogs[2] = -400;
  anas[6] = 900;
  EXPECT_EQ(getMovedSource(MIXSRC_FIRST_STICK), MIXSRC_FIRST_STICK + 2);  // inputs not wanted

  // An input fed by a logical switch is skipped; the stick behind it is found instead.
  g_model.expoData[0].chn = 7;
  g_model.expoData[0].srcRaw = MIXSRC_FIRST_LOGICAL_SWITCH + 1;
  anas[7] = 800;
  calibratedAnalogs[0] = 700;
  EXPECT_EQ(getMovedSource(0), MIXSRC_FIRST_STICK);

  anas[1] = -900;
  g_tmr10ms = g_tmr10ms + 11;  // too long since the last call
  EXPECT_EQ(getMovedSource(0), 0);
  g_tmr10ms = g_tmr10ms + 1;
  EXPECT_EQ(getMovedSource(0), 0);  // the stale call recorded the positions
}

TEST_F(Runtime, StartWithoutCalibrationShowsTheCalibrationPage)
{
  menuLevel = 0;
  menuHandlers[0] = menuMainView;
  g_eeGeneral.chkSum = evalChkSum() + 1;

  morvexStart(MORVEX_START_NO_SPLASH | MORVEX_START_NO_CALIBRATION | MORVEX_START_NO_CHECKS);
  EXPECT_EQ(menuHandlers[menuLevel], menuMainView);

  morvexStart(0);
  EXPECT_EQ(menuHandlers[menuLevel], menuFirstCalib);
}

TEST_F(Runtime, RequestFlagsAreSetAndClearedBitByBit)
{
  mainRequestFlags = 0;
  setMainRequest(REQUEST_SCREENSHOT);
  setMainRequest(REQUEST_FLIGHT_RESET);
  EXPECT_EQ(mainRequestFlags, 3);
  clearMainRequest(REQUEST_SCREENSHOT);
  EXPECT_FALSE(isMainRequest(REQUEST_SCREENSHOT));
  EXPECT_TRUE(isMainRequest(REQUEST_FLIGHT_RESET));
}
