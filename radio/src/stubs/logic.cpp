#include "morvex.h"

// Physical switches, ON/ONE and logical switches read off.
bool getSwitch(int32_t swtch, uint8_t)
{
  bool neg = swtch < 0;
  int32_t s = neg ? -swtch : swtch;
  bool r = false;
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

int divRoundClosest(int n, int d)
{
  if (d == 0) return 0;
  return ((n < 0) ^ (d < 0)) ? (n - d / 2) / d : (n + d / 2) / d;
}
int calc100toRESX(int x) { return divRoundClosest(x * 1024, 100); }
int calc1000toRESX(int x) { return divRoundClosest(x * 1024, 1000); }
int calc100to256(int x) { return divRoundClosest(x * 256, 100); }

// Only the built-in functions; user curves read as straight lines.
int applyCurve(int x, const CurveRef &curve)
{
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
  for (uint8_t i = 1; i < MAX_FLIGHT_MODES; i++) {
    if (g_model.flightModeData[i].swtch && getSwitch(g_model.flightModeData[i].swtch)) return i;
  }
  return 0;
}

uint8_t getGVarFlightMode(uint8_t fm, uint8_t) { return fm < MAX_FLIGHT_MODES ? fm : 0; }

int16_t getGVarValue(int8_t gv, int8_t fm)
{
  int8_t mul = 1;
  if (gv < 0) {
    gv = (int8_t)(-gv - 1);
    mul = -1;
  }
  if (gv >= MAX_GVARS) return 0;
  return (int16_t)(g_model.flightModeData[getGVarFlightMode(fm, gv)].gvars[gv] * mul);
}

void setGVarValue(uint8_t gv, int16_t value, int8_t fm)
{
  if (gv >= MAX_GVARS) return;
  g_model.flightModeData[getGVarFlightMode(fm, gv)].gvars[gv] = value;
}

// Plain values only.
int getGVarFieldValue(int val, int min, int max, int8_t) { return limit(min, val, max); }
int getGVarFieldValuePrec1(int val, int min, int max, int8_t) { return limit(min * 10, val * 10, max * 10); }
