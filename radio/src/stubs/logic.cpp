#include "morvex.h"

uint8_t mixerCurrentFlightMode = 0;
uint8_t gvarDisplayTimer = 0;
uint8_t gvarLastChanged = 0;

bool getSwitch(int swtch, uint8_t flags)
{
  if (swtch < 0) return !getSwitch(-swtch, flags);
  if (swtch == SWSRC_NONE || swtch == SWSRC_ON) return true;
  if (swtch <= SWSRC_LAST_SWITCH) return switchState(swtch - 1);
  if (swtch >= SWSRC_FIRST_FLIGHT_MODE && swtch <= SWSRC_LAST_FLIGHT_MODE)
    return swtch - SWSRC_FIRST_FLIGHT_MODE == mixerCurrentFlightMode;
  return false;
}

int getMovedSwitch() { return 0; }
uint8_t getFlightMode() { return mixerCurrentFlightMode; }

int16_t getGVarValue(int8_t gv, int8_t fm)
{
  int8_t mul = 1;
  if (gv < 0) {
    gv = -gv - 1;
    mul = -1;
  }
  if (gv >= MAX_GVARS || fm < 0 || fm >= MAX_FLIGHT_MODES) return 0;
  return g_model.flightModeData[fm].gvars[gv] * mul;
}

int getGVarFieldValue(int val, int min, int max, int8_t fm)
{
  bool ref = (max < 118 && min > -118) ? (val < min || val > max) : (val < -1013 || val > 1013);
  if (ref) {
    int8_t gv = int8_t(val & 0xFF);
    if (max <= 117 && min >= -117) gv = int8_t(gv - 128);
    val = getGVarValue(gv, fm);
  }
  return limit(min, val, max);
}
