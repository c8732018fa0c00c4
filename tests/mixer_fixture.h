#pragma once
// A stopped radio with the default model and a mixer that has not run yet; time moves only
// when the test says so, one mixer cycle per call.

#include <gtest/gtest.h>

#include <cstring>

#include "board_state.h"
#include "morvex.h"

inline void resetMixerState()
{
  memset(anas, 0, sizeof(anas));
  memset(calibratedAnalogs, 0, sizeof(calibratedAnalogs));
  memset(chans, 0, sizeof(chans));
  memset(ex_chans, 0, sizeof(ex_chans));
  memset(channelOutputs, 0, sizeof(channelOutputs));
  memset(act, 0, sizeof(act));
  memset(swOn, 0, sizeof(swOn));
  memset(cyc_anas, 0, sizeof(cyc_anas));
  memset(timersStates, 0, sizeof(timersStates));
  memset(ppmInput, 0, sizeof(ppmInput));
  for (auto &s : safetyCh) s = SAFETY_NONE;
  for (auto &t : trimGvar) t = -1;
  for (auto &k : keys) k.reset();
  getEvent(true);
  getEvent(false);
  mixWarning = 0;
  bpanaCenter = 0;
  s_mixer_first_run_done = false;
  mixerCurrentFlightMode = 0;
  lastFlightMode = 255;
  flightModeTransitionTime = 0;
  flightModeTransitionLast = 255;
  flightModesFade = 0;
  memset(fp_act, 0, sizeof(fp_act));
  trimsCheckTimer = 0;
  ppmInputValidityTimer = 0;
  activeFunctions = 0;
  resetThrottleStatistics();
  audioEventLog.clear();
}

class MixerTest : public testing::Test {
 protected:
  void SetUp() override
  {
    resetBoardState();
    for (uint8_t i = 0; i < BOARD_SWITCHES_COUNT; i++) simuSetSwitch(i, -1);
    setModelDefaults(0);
    g_tmr10ms = 1000;
    // One cycle brings the mixer's own clocks to the test's time; then start clean.
    doMixerCalculations();
    doMixerPeriodicUpdates();
    resetMixerState();
  }

  // One mixer cycle after `ticks` 10 ms ticks, as the mixer task runs it.
  void cycle(uint8_t ticks = 1)
  {
    g_tmr10ms += ticks;
    doMixerCalculations();
    doMixerPeriodicUpdates();
  }

  // Runs `ticks` single-tick cycles; channel `ch` must read `expected` after each of them.
  void expectHeld(int ticks, uint8_t ch, int16_t expected)
  {
    for (int t = 0; t < ticks; t++) {
      cycle();
      ASSERT_EQ(channelOutputs[ch], expected) << "tick " << t;
    }
  }

  // Finishes the first cycle so slows and delays work in time from here on.
  void firstCycle() { cycle(1); }

  static uint8_t inputOfStick(uint8_t stick)
  {
    for (uint8_t i = 0; i < MAX_EXPOS; i++)
      if (g_model.expoData[i].mode && g_model.expoData[i].srcRaw == MIXSRC_Rud + stick) return g_model.expoData[i].chn;
    return 0xFF;
  }

  // Physical stick that feeds logical stick `stick` in the radio's stick mode.
  static uint8_t physicalStick(uint8_t stick)
  {
    for (uint8_t i = 0; i < NUM_STICKS; i++)
      if (modn12x3[g_eeGeneral.stickMode][i] == stick) return i;
    return 0;
  }

  static MixData &mix(uint8_t i, uint8_t dest, mixsrc_t src, int weight = 100)
  {
    MixData &md = g_model.mixData[i];
    memset(&md, 0, sizeof(md));
    md.destCh = dest;
    md.srcRaw = src;
    md.weight = weight;
    return md;
  }
};
