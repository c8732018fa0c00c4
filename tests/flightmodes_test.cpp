#include <gtest/gtest.h>

#include <cstring>

#include "board_state.h"
#include "morvex.h"

namespace {

class FlightModes : public ::testing::Test {
 protected:
  void SetUp() override
  {
    resetBoardState();
    memset(&g_model, 0, sizeof(g_model));
    logicalSwitchesReset();
    flightModesReset();
    g_tmr10ms = 1000;
  }
  void TearDown() override
  {
    flightModesReset();
    logicalSwitchesReset();
  }

  // The start of one mixer pass at the present tick: change, then announcement.
  static void pass(uint8_t mode)
  {
    checkFlightModeChange(mode);
    announceFlightModeChange(mode);
  }
};

TEST_F(FlightModes, LowestSwitchedModeWins)
{
  const struct {
    int sw[MAX_FLIGHT_MODES];
    uint8_t expected;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{SWSRC_ON, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // FM0's switch is never looked at
      {{0, 0, SWSRC_ON, 0, 0, SWSRC_ON, 0, 0, 0}, 2},
      {{0, SWSRC_OFF, SWSRC_OFF, 0, 0, 0, 0, 0, SWSRC_ON}, 8},
      {{0, 255, -255, 0, 0, 0, 0, 0, 0}, 0},  // damaged switch indexes are never on
      {{0, SWSRC_SA0, SWSRC_SA2, 0, 0, 0, 0, 0, 0}, 2},
  };
  simuSetSwitch(0, 1);  // SA down
  for (auto &c : cases) {
    for (int m = 0; m < MAX_FLIGHT_MODES; m++) g_model.flightModeData[m].swtch = c.sw[m];
    EXPECT_EQ(getFlightMode(), c.expected);
  }
}

TEST_F(FlightModes, FadeOverTheLongerOfFadeOutAndFadeIn)
{
  g_model.flightModeData[0].fadeOut = 10;  // 1.0 s
  g_model.flightModeData[1].fadeIn = 0;
  pass(0);
  EXPECT_EQ(fp_act[0], FADE_FULL_WEIGHT);
  EXPECT_FALSE(isFlightModeFading());

  lswFm[0].lsw[5].state = 1;
  checkFlightModeChange(1);
  EXPECT_EQ(flightModesFade, 0x3);
  EXPECT_EQ(delta, 655);
  EXPECT_EQ(lswFm[1].lsw[5].state, 1);  // logical switches carry on in the new mode
  int ticks = 0;
  while (isFlightModeFading() && ticks < 1000) {
    fadeFlightModes(1, 1);
    ticks++;
    if (ticks == 50) {
      EXPECT_EQ(fp_act[1], 50 * 655);
      EXPECT_EQ(fp_act[0], FADE_FULL_WEIGHT - 50 * 655);
    }
    uint32_t sum = uint32_t(fp_act[0]) + fp_act[1];
    EXPECT_LE(sum, 65535u + 655u);
  }
  EXPECT_EQ(ticks, 101);  // about one second
  EXPECT_EQ(fp_act[1], FADE_FULL_WEIGHT);
  EXPECT_EQ(fp_act[0], 0);

  // Back with no fade time on either side: at once.
  checkFlightModeChange(0);
  EXPECT_FALSE(isFlightModeFading());
  EXPECT_EQ(fp_act[0], FADE_FULL_WEIGHT);
  EXPECT_EQ(fp_act[1], 0);

  // Larger time steps move further; no time, no move.
  checkFlightModeChange(1);
  fadeFlightModes(1, 0);
  EXPECT_EQ(fp_act[1], 0);
  fadeFlightModes(1, 10);
  EXPECT_EQ(fp_act[1], 6550);
}

TEST_F(FlightModes, ChangeBackDuringAFade)
{
  g_model.flightModeData[0].fadeOut = 20;
  g_model.flightModeData[2].fadeOut = 0;
  pass(0);
  checkFlightModeChange(2);
  for (int i = 0; i < 30; i++) fadeFlightModes(2, 1);
  checkFlightModeChange(0);  // max(FM2 fade out 0, FM0 fade in 0): at once
  EXPECT_FALSE(isFlightModeFading());
  EXPECT_EQ(fp_act[0], FADE_FULL_WEIGHT);
  EXPECT_EQ(fp_act[2], 0);
  checkFlightModeChange(12);  // no such mode
  EXPECT_EQ(lastFlightMode, 0);
}

TEST_F(FlightModes, WeightedChannels)
{
  int64_t sums[2] = {};
  uint32_t weight = 0;
  fp_act[0] = 49151;  // three quarters
  fp_act[1] = 16384;
  const int32_t a[2] = {1000 * 256, -262144};
  const int32_t b[2] = {0, 2000000000};  // beyond the clamp
  fadeAddChannels(sums, weight, a, 2, 0);
  fadeAddChannels(sums, weight, b, 2, 1);
  fadeAddChannels(sums, weight, b, 2, 9);  // no such mode: ignored
  EXPECT_EQ(weight, 65535u);
  EXPECT_NEAR(fadeResult(sums[0], weight, 0), 750 * 256, 16);
  EXPECT_NEAR(fadeResult(sums[1], weight, 0), (-262144 * 3 + 28671 * 16) / 4, 32);
  EXPECT_EQ(fadeResult(123, 0, 777), 777);  // no weight at all: the fallback, never a division by 0

  // Nine modes at full weight and full scale do not overflow the sums.
  int64_t big[1] = {};
  uint32_t w = 0;
  const int32_t full[1] = {28671 * 16};
  for (uint8_t m = 0; m < MAX_FLIGHT_MODES; m++) {
    fp_act[m] = FADE_FULL_WEIGHT;
    fadeAddChannels(big, w, full, 1, m);
  }
  EXPECT_EQ(fadeResult(big[0], w, 0), 28671 * 16);
}

TEST_F(FlightModes, AnnouncedOnlyAfterTheSwitchDelay)
{
  g_eeGeneral.switchesDelay = 0;  // 150 ms
  pass(0);
  EXPECT_EQ(flightModeTransitionLast, FLIGHT_MODE_NONE);
  g_tmr10ms = g_tmr10ms + 16;
  pass(0);
  EXPECT_EQ(flightModeTransitionLast, 0);

  // Held for 150 ms exactly: not yet; one tick more: announced.
  pass(3);
  g_tmr10ms = g_tmr10ms + 15;
  pass(3);
  EXPECT_EQ(flightModeTransitionLast, 0);
  g_tmr10ms = g_tmr10ms + 1;
  pass(3);
  EXPECT_EQ(flightModeTransitionLast, 3);
  EXPECT_EQ(flightModeTransitionTime, 0u);

  // There and back within the delay: nothing is announced.
  pass(4);
  g_tmr10ms = g_tmr10ms + 10;
  pass(3);
  g_tmr10ms = g_tmr10ms + 100;
  pass(3);
  EXPECT_EQ(flightModeTransitionLast, 3);
  EXPECT_EQ(flightModeTransitionTime, 0u);
}

}  // namespace
