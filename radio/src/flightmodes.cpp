/*
 * Tracks the active flight mode and blends mixer output across a mode change.
 * checkFlightModeChange stamps the entry time and either starts a fade (both modes' bits in
 * flightModesFade, a per-tick step in delta) or moves all weight at once; fadeFlightModes then
 * moves fp_act toward the new mode, and fadeAddChannels and fadeResult average channels by those
 * weights. announceFlightModeChange plays the sounds once the mode has held, and flightModesReset
 * restores the shared globals.
 */
#include "flightmodes.h"

#include "morvex.h"

uint8_t mixerCurrentFlightMode = 0;
uint8_t lastFlightMode = FLIGHT_MODE_NONE;
tmr10ms_t flightModeTransitionTime = 0;
uint8_t flightModeTransitionLast = FLIGHT_MODE_NONE;
uint16_t flightModesFade = 0;
uint16_t fp_act[MAX_FLIGHT_MODES] = {};
uint16_t delta = 0;

static constexpr uint8_t PHASE_AUDIO_CATEGORY = 2;

void flightModesReset()
{
  mixerCurrentFlightMode = 0;
  lastFlightMode = FLIGHT_MODE_NONE;
  flightModeTransitionTime = 0;
  flightModeTransitionLast = FLIGHT_MODE_NONE;
  flightModesFade = 0;
  for (auto &w : fp_act) w = 0;
  delta = 0;
}

uint8_t getFlightMode()
{
  // The lowest-numbered mode wins when several switches are on.
  for (uint8_t m = 1; m < MAX_FLIGHT_MODES; m++) {
    int sw = g_model.flightModeData[m].swtch;
    if (sw && getSwitch(sw)) return m;
  }
  return 0;
}

bool isFlightModeFading() { return flightModesFade != 0; }

void checkFlightModeChange(uint8_t mode)
{
  if (mode >= MAX_FLIGHT_MODES || mode == lastFlightMode) return;
  // 0 means "no transition", so a change at tick 0 is stamped 1.
  flightModeTransitionTime = max_<tmr10ms_t>(get_tmr10ms(), 1);
  if (lastFlightMode >= MAX_FLIGHT_MODES) {
    // First change after reset: there is no mode to fade from, so the new mode gets full weight at
    // once.
    fp_act[mode] = FADE_FULL_WEIGHT;
  }
  else {
    uint8_t old = lastFlightMode;
    uint8_t t = max_(g_model.flightModeData[old].fadeOut, g_model.flightModeData[mode].fadeIn);
    uint16_t mask = uint16_t((1u << old) | (1u << mode));
    if (t > 0) {
      flightModesFade |= mask;
      // t = 20 gives delta 327 per 10 ms tick, reaching 65535 in about 200 ticks, or 2 s.
      delta = uint16_t(6553 / t);
    }
    else {
      flightModesFade &= uint16_t(~mask);
      fp_act[old] = 0;
      fp_act[mode] = FADE_FULL_WEIGHT;
    }
    logicalSwitchesCopyState(old, mode);
  }
  lastFlightMode = mode;
}

void announceFlightModeChange(uint8_t mode)
{
  if (!flightModeTransitionTime) return;
  // Waits until the mode has been held longer than switchesDelay + 15 ticks before announcing it.
  if (int32_t(get_tmr10ms() - flightModeTransitionTime) <= g_eeGeneral.switchesDelay + 15) return;
  flightModeTransitionTime = 0;
  if (mode == flightModeTransitionLast) return;
  if (flightModeTransitionLast != FLIGHT_MODE_NONE) playModelEvent(PHASE_AUDIO_CATEGORY, flightModeTransitionLast, 0);
  playModelEvent(PHASE_AUDIO_CATEGORY, mode, 1);
  flightModeTransitionLast = mode;
}

void fadeFlightModes(uint8_t mode, uint8_t tick10ms)
{
  if (!tick10ms || !flightModesFade) return;
  uint16_t d = uint16_t(delta * tick10ms);
  for (uint8_t p = 0; p < MAX_FLIGHT_MODES; p++) {
    uint16_t bit = uint16_t(1u << p);
    if (!(flightModesFade & bit)) continue;
    if (p == mode) {
      if (uint32_t(fp_act[p]) + d >= FADE_FULL_WEIGHT) {
        fp_act[p] = FADE_FULL_WEIGHT;
        flightModesFade &= uint16_t(~bit);
      }
      else {
        fp_act[p] += d;
      }
    }
    else if (d >= fp_act[p]) {
      fp_act[p] = 0;
      flightModesFade &= uint16_t(~bit);
    }
    else {
      fp_act[p] -= d;
    }
  }
}

void fadeAddChannels(int64_t *sums, uint32_t &weight, const int32_t *chans, uint8_t count, uint8_t fm)
{
  if (fm >= MAX_FLIGHT_MODES) return;
  // Dividing by 16 and clamping keeps each product with a weight up to 65535 small; fadeResult
  // multiplies by 16 again, so the low 4 bits are dropped.
  for (uint8_t ch = 0; ch < count; ch++) sums[ch] += int64_t(limit<int32_t>(-28671, chans[ch] / 16, 28671)) * fp_act[fm];
  weight += fp_act[fm];
}

int32_t fadeResult(int64_t sum, uint32_t weight, int32_t fallback)
{
  if (!weight) return fallback;
  return int32_t(sum / weight) * 16;
}
