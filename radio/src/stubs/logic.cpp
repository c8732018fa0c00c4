/*
 * Reads physical switches and flight-mode switches, rounds scaled values, applies the built-in
 * curve functions, reads and writes global variables, and fades between flight modes.
 * checkFlightModeChange starts a fade by marking the old and new mode in flightModesFade.
 * fadeFlightModes then moves fp_act of the active mode toward 0xFFFF and the others toward 0 on
 * each call. fadeAddChannels and fadeResult weight each mode's channel outputs by fp_act.
 */
#include "morvex.h"

// Physical switches, ON/ONE and logical switches read off.
bool getSwitch(int swtch, uint8_t)
{
  bool neg = swtch < 0;
  int s = neg ? -swtch : swtch;
  bool r = false;
  // Switch 0 (none) and SWSRC_ON are on. SWSRC_ONE is on only until the first mixer run. Logical
  // switches and any kind not listed read off.
  if (s == 0 || s == SWSRC_ON) r = true;
  else if (s == SWSRC_ONE) r = !s_mixer_first_run_done;
  else if (s <= SWSRC_LAST_SWITCH) r = switchState((uint8_t)(s - 1));
  else if (s >= SWSRC_FIRST_FLIGHT_MODE && s <= SWSRC_LAST_FLIGHT_MODE)
    r = s - SWSRC_FIRST_FLIGHT_MODE == mixerCurrentFlightMode;
  return neg ? !r : r;
}

void getSwitchesPosition(bool) {}
void evalLogicalSwitches(bool) {}
void logicalSwitchesTimerTick() {}
void logicalSwitchesReset() {}
void logicalSwitchesCopyState(uint8_t, uint8_t) {}

int32_t divRoundClosest(int32_t n, int32_t d)
{
  if (d == 0) return 0;
  // Rounds half away from zero, because C++ division truncates toward zero: 7/2 gives (7+1)/2 = 4
  // and -7/2 gives (-7-1)/2 = -4. Division by zero yields 0.
  return ((n < 0) ^ (d < 0)) ? (n - d / 2) / d : (n + d / 2) / d;
}
// Percent to the ±1024 scale: 50 becomes 51200/100 = 512.
int32_t calc100toRESX(int32_t x) { return divRoundClosest(x * 1024, 100); }
int32_t calc1000toRESX(int32_t x) { return divRoundClosest(x * 1024, 1000); }
int32_t calc100to256(int32_t x) { return divRoundClosest(x * 256, 100); }

// Only the built-in functions; user curves read as straight lines.
int applyCurve(int x, CurveRef &curve)
{
  // Only function curves are shaped; every other reference passes x through unchanged.
  if (curve.type == CURVE_REF_FUNC) {
    switch (curve.value) {
      case CURVE_X_GT0: return x < 0 ? 0 : x;
      case CURVE_X_LT0: return x > 0 ? 0 : x;
      case CURVE_ABS_X: return x < 0 ? -x : x;
      case CURVE_F_GT0: return x > 0 ? RESX : 0;
      case CURVE_F_LT0: return x < 0 ? -RESX : 0;
      case CURVE_ABS_F: return x > 0 ? RESX : -RESX;
    }
  }
  return x;
}
int applyCustomCurve(int x, uint8_t) { return x; }

uint8_t mixerCurrentFlightMode = 0;
uint8_t lastFlightMode = 255;
tmr10ms_t flightModeTransitionTime = 0;
uint8_t flightModeTransitionLast = 255;
uint16_t flightModesFade = 0;
uint16_t fp_act[MAX_FLIGHT_MODES];
uint16_t delta = 0;
uint8_t gvarLastChanged = 0;
uint8_t gvarDisplayTimer = 0;

uint8_t getFlightMode()
{
  // The first mode from 1 up whose switch is set and on wins. Mode 0 applies when none is.
  for (uint8_t i = 1; i < MAX_FLIGHT_MODES; i++) {
    if (g_model.flightModeData[i].swtch && getSwitch(g_model.flightModeData[i].swtch)) return i;
  }
  return 0;
}

// The variable index is ignored, and an out-of-range mode falls back to 0.
uint8_t getGVarFlightMode(uint8_t fm, uint8_t) { return fm < MAX_FLIGHT_MODES ? fm : 0; }

int16_t getGVarValue(int gv, int fm)
{
  int mul = 1;
  // A negative index reads variable -gv-1 negated, so -1 gives GV0 with its sign flipped.
  if (gv < 0) {
    gv = -gv - 1;
    mul = -1;
  }
  // Out-of-range variables and negative modes read 0.
  if (gv >= MAX_GVARS || fm < 0) return 0;
  return (int16_t)(g_model.flightModeData[getGVarFlightMode((uint8_t)fm, (uint8_t)gv)].gvars[gv] * mul);
}

void setGVarValue(int gv, int16_t value, int fm)
{
  if (gv < 0 || gv >= MAX_GVARS || fm < 0) return;
  g_model.flightModeData[getGVarFlightMode((uint8_t)fm, (uint8_t)gv)].gvars[gv] = value;
}

// Plain values only.
int getGVarFieldValue(int val, int min, int max, int) { return limit(min, val, max); }
// Bounds and value are scaled by 10 for one-decimal fields, so val 5 in 0..10 gives 50.
int getGVarFieldValuePrec1(int val, int min, int max, int) { return limit(min * 10, val * 10, max * 10); }

bool isFlightModeFading() { return flightModesFade != 0; }

void checkFlightModeChange(uint8_t mode)
{
  if (mode >= MAX_FLIGHT_MODES || mode == lastFlightMode) return;
  flightModeTransitionTime = max_<tmr10ms_t>(get_tmr10ms(), 1);
  // The first mode after start (lastFlightMode 255) turns fully on with no fade.
  if (lastFlightMode >= MAX_FLIGHT_MODES) {
    fp_act[mode] = 0xFFFF;
  }
  else {
    uint8_t old = lastFlightMode;
    // The longer of the old mode's fade-out and the new mode's fade-in is used. Since 0xFFFF is
    // about 10 × 6553, a full fade takes about 10·t ticks. For example, t = 5 gives delta 1310 and
    // about 50 ticks.
    uint8_t t = max_(g_model.flightModeData[old].fadeOut, g_model.flightModeData[mode].fadeIn);
    uint16_t mask = uint16_t((1u << old) | (1u << mode));
    if (t > 0) {
      flightModesFade |= mask;
      delta = uint16_t(6553 / t);
    }
    else {
      // With no fade time, the two modes swap at once and leave the fading mask.
      flightModesFade &= uint16_t(~mask);
      fp_act[old] = 0;
      fp_act[mode] = 0xFFFF;
    }
  }
  lastFlightMode = mode;
}

void announceFlightModeChange(uint8_t) {}

void fadeFlightModes(uint8_t mode, uint8_t tick10ms)
{
  if (!tick10ms || !flightModesFade) return;
  uint16_t d = uint16_t(delta * tick10ms);
  for (uint8_t p = 0; p < MAX_FLIGHT_MODES; p++) {
    uint16_t bit = uint16_t(1u << p);
    if (!(flightModesFade & bit)) continue;
    bool up = p == mode;
    // The rising mode saturates at 0xFFFF and the others at 0; the 32-bit sum keeps the add from
    // wrapping. A mode that reaches its end leaves flightModesFade.
    if (up ? uint32_t(fp_act[p]) + d >= 0xFFFF : d >= fp_act[p]) {
      fp_act[p] = up ? 0xFFFF : 0;
      flightModesFade &= uint16_t(~bit);
    }
    else {
      fp_act[p] = up ? fp_act[p] + d : fp_act[p] - d;
    }
  }
}

void fadeAddChannels(int64_t *sums, uint32_t &weight, const int32_t *chans, uint8_t count, uint8_t fm)
{
  // Each channel is divided by 16 and clamped to ±28671, then weighted by the mode's fade level.
  // weight collects the levels.
  for (uint8_t ch = 0; ch < count; ch++) sums[ch] += int64_t(limit<int32_t>(-28671, chans[ch] / 16, 28671)) * fp_act[fm];
  weight += fp_act[fm];
}

// Weighted mean, multiplied by 16 to undo the division. For example, one mode at 0xFFFF with
// channel 1600 gives 100·65535/65535·16 = 1600. With no weight, the caller's fallback is returned.
int32_t fadeResult(int64_t sum, uint32_t weight, int32_t fallback) { return weight ? int32_t(sum / weight) * 16 : fallback; }
