/*
 * Tests for the simulated board. They check how waits and the power reading react to the running
 * and shutdown flags, and that start, stop and init leave the state as expected. They also cover
 * reading switches, keys, trims and analogs, the backlight and haptic registers, the battery
 * values and 16-bit timer wrap. Inputs are driven through the simuSet* setters and read back
 * through the readers the firmware uses.
 */
#include <gtest/gtest.h>

#include "board_state.h"

namespace {

class Board : public ::testing::Test {
 protected:
  // Resetting the whole board before each test keeps flags such as simu_running and register
  // values from leaking between tests.
  void SetUp() override { resetBoardState(); }
};

}  // namespace

TEST_F(Board, WaitsEndAtOnceUnlessRunningAndNotStopping)
{
  // Before start: the firmware threads already run, but their waits must not sleep.
  EXPECT_TRUE(simuSleep(1000));
  // Before start, the power check reads on even though the board is not running.
  EXPECT_EQ(pwrCheck(), (uint32_t)e_power_on);

  simu_running = true;
  // A wait returns false only when the board is running and no stop is requested; it returns true
  // when it ended at once.
  EXPECT_FALSE(simuSleep(0));  // a running board completes a wait
  EXPECT_TRUE(simuIsRunning());

  simu_shutdown = true;  // a stop was requested: every wait ends at once
  EXPECT_TRUE(simuSleep(1000));
  EXPECT_TRUE(RTOS_WAIT_MS(1000));
  EXPECT_TRUE(RTOS_WAIT_TICKS(1000));
  // This wait reports the stop the other way round from simuSleep: false rather than true.
  EXPECT_FALSE(mixerSchedulerWaitForTrigger(5));
  EXPECT_EQ(pwrCheck(), (uint32_t)e_power_off);

  simu_running = false;  // after the stop
  simu_shutdown = false;
  EXPECT_TRUE(simuSleep(1000));
}

TEST_F(Board, StartAndStopAreIgnoredInTheWrongState)
{
  g_tmr10ms = 0;
  simu_running = true;
  // The early return is shown by g_tmr10ms staying at 0.
  simuStart(true, nullptr, nullptr);  // already running: nothing, not even the tick fix-up
  EXPECT_EQ(g_tmr10ms, 0u);

  simu_running = false;
  simuStop();  // not running: no shutdown request
  EXPECT_FALSE(simu_shutdown);
}

TEST_F(Board, InitSetsThePowerSwitchAndResetCause)
{
  // A nonzero reset-cause register and a cleared power pin make the power switch read pressed
  // until simuInit clears both.
  rcc.CSR = 0xFF;
  gpiod.BSRRL = 0;
  EXPECT_TRUE(pwrPressed());
  simuInit();
  EXPECT_EQ(rcc.CSR, 0u);
  EXPECT_FALSE(pwrPressed());
}

TEST_F(Board, SwitchPositions)
{
  const struct {
    int8_t state;
    bool up, middle, down;
  } cases[] = {
      {-1, true, false, false},
      {0, false, true, false},
      {1, false, false, true},
  };
  for (uint8_t sw = 0; sw < BOARD_SWITCHES_COUNT; sw++) {
    for (const auto &c : cases) {
      simuSetSwitch(sw, c.state);
      SCOPED_TRACE(testing::Message() << "switch " << int(sw) << " state " << int(c.state));
      // Each switch uses three consecutive state indexes (up, middle, down), so switch 1 down is
      // index 3*1+2 = 5.
      EXPECT_EQ(switchState(3 * sw + 0), c.up);
      EXPECT_EQ(switchState(3 * sw + 1), c.middle);
      EXPECT_EQ(switchState(3 * sw + 2), c.down);
    }
  }
  // The other switches are untouched by one switch's state.
  simuSetSwitch(0, 1);
  simuSetSwitch(1, -1);
  // Index 2 is switch 0 down and index 3 is switch 1 up; each keeps its own setting.
  EXPECT_TRUE(switchState(2));
  EXPECT_TRUE(switchState(3));
  EXPECT_FALSE(switchState(3 * BOARD_SWITCHES_COUNT + 1));  // no such switch
}

TEST_F(Board, KeysAndTrimsReadAsBitMasks)
{
  simuSetKey(KEY_EXIT, true);
  simuSetKey(KEY_MINUS, true);
  simuSetKey(13, true);
  // Each key sets the bit of its index, so key 13 sets bit 13.
  EXPECT_EQ(readKeys(), (1u << 1) | (1u << 5) | (1u << 13));
  EXPECT_TRUE(keyDown());
  for (uint8_t i = 0; i < BOARD_KEYS_COUNT; i++) simuSetKey(i, false);
  EXPECT_FALSE(keyDown());

  simuSetTrim(0, true);
  simuSetTrim(7, true);
  EXPECT_EQ(readTrims(), 0x81u);
  EXPECT_TRUE(trimDown(7));
  EXPECT_FALSE(trimDown(3));
  // An index past the trims reads false, while the setters below abort instead.
  EXPECT_FALSE(trimDown(40));
}

TEST_F(Board, KeyOrTrimActivityRestartsTheBacklightTimeout)
{
  g_eeGeneral.backlightMode = e_backlight_mode_off;  // key presses count in every mode
  g_eeGeneral.lightAutoOff = 2;

  lightOffCounter = 7;
  readKeysAndTrims();
  // With nothing pressed, the counter is left alone.
  EXPECT_EQ(lightOffCounter, 7);

  simuSetKey(KEY_ENTER, true);
  readKeysAndTrims();
  // With lightAutoOff 2, any key or trim press sets the counter to 1000, even with the backlight
  // mode off.
  EXPECT_EQ(lightOffCounter, 1000);
  simuSetKey(KEY_ENTER, false);

  lightOffCounter = 7;
  simuSetTrim(4, true);
  readKeysAndTrims();
  EXPECT_EQ(lightOffCounter, 1000);
}

TEST_F(Board, OutOfRangeInputIndexStopsTheProgram)
{
  // Each death message must name the setter that got the bad index.
  EXPECT_DEATH(simuSetKey(BOARD_KEYS_COUNT, true), "simuSetKey");
  EXPECT_DEATH(simuSetTrim(BOARD_TRIMS_COUNT, true), "simuSetTrim");
  EXPECT_DEATH(simuSetSwitch(BOARD_SWITCHES_COUNT, 1), "simuSetSwitch");
  EXPECT_DEATH(simuSetAnalog(BOARD_ANALOGS_COUNT, 0), "simuSetAnalog");
}

TEST_F(Board, AnalogInputs)
{
  const int16_t values[] = {-1024, -1, 0, 1, 512, 1024, 7, -300, 1000};
  for (uint8_t i = 0; i < BOARD_ANALOGS_COUNT; i++) simuSetAnalog(i, values[i]);
  for (uint8_t i = 0; i < BOARD_ANALOGS_COUNT; i++) {
    // anaIn returns the stored value as uint16_t, so -1 reads as 0xFFFF and the cast back to
    // int16_t recovers it.
    EXPECT_EQ(anaIn(i), (uint16_t)values[i]) << int(i);
    EXPECT_EQ((int16_t)getAnalogValue(i), values[i]) << int(i);
  }

  EXPECT_EQ(anaIn(TX_VOLTAGE), 0);
  EXPECT_EQ(anaIn(TX_RTC_VOLTAGE), 800);
  // Channels with no input behind them read 0.
  for (uint8_t chan : {11, 12, 100, 255}) EXPECT_EQ(anaIn(chan), 0) << int(chan);

  // Values beyond full scale are clamped.
  simuSetAnalog(STICK2, 3000);
  simuSetAnalog(POT1, -3000);
  // Setting 3000 or -3000 stores ±1024.
  EXPECT_EQ((int16_t)anaIn(STICK2), 1024);
  EXPECT_EQ((int16_t)anaIn(POT1), -1024);
}

TEST_F(Board, BacklightCompareValues)
{
  const struct {
    uint8_t level, color;
    uint32_t ccr4, ccr2;
    bool enabled;
  } cases[] = {
      {0, 0, 100, 0, true},   {0, 20, 0, 100, true},  {0, 10, 50, 50, true},
      {50, 7, 32, 17, true},  {99, 0, 1, 0, true},    {99, 10, 0, 0, false},
      {100, 0, 0, 0, false},  {100, 13, 0, 0, false}, {100, 20, 0, 0, false},
      {200, 0, 0, 0, false},  {0, 50, 0, 100, true},
  };
  for (const auto &c : cases) {
    backlightEnable(c.level, c.color);
    SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " color " << int(c.color));
    EXPECT_EQ(tim4.CCR4, c.ccr4);
    EXPECT_EQ(tim4.CCR2, c.ccr2);
    // In every case the backlight reads disabled exactly when both compare values are 0; for
    // example, level 99 with color 10 gives 0 and 0.
    EXPECT_EQ(isBacklightEnabled(), c.enabled);
  }
  backlightEnable(0, 0);
  backlightDisable();
  EXPECT_FALSE(isBacklightEnabled());
}

TEST_F(Board, HapticStoresTheClampedStrength)
{
  hapticOn(40);
  EXPECT_EQ(tim10.CCR1, 40u);
  hapticOn(250);
  // Strengths above 100 are stored as 100.
  EXPECT_EQ(tim10.CCR1, 100u);
  hapticOff();
  EXPECT_EQ(tim10.CCR1, 0u);
}

TEST_F(Board, BatteryVoltageFollowsTheWarningThreshold)
{
  g_eeGeneral.vBatWarn = 65;
  // The reading is 10 × vBatWarn + 50: 65 gives 700 and 70 gives 750.
  EXPECT_EQ(getBatteryVoltage(), 700);
  g_eeGeneral.vBatWarn = 70;
  EXPECT_EQ(getBatteryVoltage(), 750);
  EXPECT_EQ(getRTCBatteryVoltage(), 300);
  EXPECT_EQ(getCurrent(), 10);
}

TEST_F(Board, TimerCountersWrapIn16Bits)
{
  // 2 MHz: two counts per microsecond, wrapping every 32.768 ms.
  EXPECT_EQ(tmr2MHzAt(0), 0);
  // 32767 µs gives 65534 counts; 32768 µs gives 65536, which wraps to 0.
  EXPECT_EQ(tmr2MHzAt(32767), 65534);
  EXPECT_EQ(tmr2MHzAt(32768), 0);

  // A short duration across the wrap measures right by 16-bit subtraction.
  uint16_t t0 = tmr2MHzAt(32760), t1 = tmr2MHzAt(32770);
  // t0 is 65520 and t1 is 65540 mod 65536 = 4; as uint16_t, 4 - 65520 is 20.
  EXPECT_EQ((uint16_t)(t1 - t0), 20);
  // A duration over 32.767 ms wraps: 40 ms reads as 40 - 32.768 ms.
  EXPECT_EQ((uint16_t)(tmr2MHzAt(1000 + 40000) - tmr2MHzAt(1000)), 80000 - 65536);

  // At 62.5 µs per count, 125 µs is 2 counts. 62500 × 65536 µs is 1000 × 65536 counts, a whole
  // number of wraps, so it reads 0.
  EXPECT_EQ(tmr16KHzAt(125), 2);
  EXPECT_EQ(tmr16KHzAt(62500ull * 65536), 0);  // wraps every 4.096 s

  uint64_t before = simuTimerMicros();
  EXPECT_LE(before, simuTimerMicros());
  // The OS time counts 2 ms ticks, so it never runs ahead of the microsecond clock divided by
  // 2000.
  EXPECT_LE(CoGetOSTime(), simuTimerMicros() / 2000);
}

TEST_F(Board, StopPulsesPausesAndUninitialisesTheInternalModule)
{
  s_pulses_paused = false;
  moduleState[0].protocol = PROTOCOL_CHANNELS_PPM;
  stopPulses();
  EXPECT_TRUE(s_pulses_paused);
  EXPECT_EQ(moduleState[0].protocol, PROTOCOL_CHANNELS_UNINITIALIZED);
}
