#include "gvars.h"

#include "morvex.h"

uint8_t gvarDisplayTimer = 0;
uint8_t gvarLastChanged = 0;

int16_t gvarMin(int gv)
{
  if (gv < 0 || gv >= MAX_GVARS) return GVAR_MIN;
  return int16_t(limit<int>(GVAR_MIN, int(g_model.gvars[gv].min) + GVAR_MIN, GVAR_MAX));
}

int16_t gvarMax(int gv)
{
  if (gv < 0 || gv >= MAX_GVARS) return GVAR_MAX;
  return int16_t(limit<int>(gvarMin(gv), GVAR_MAX - int(g_model.gvars[gv].max), GVAR_MAX));
}

uint8_t getGVarFlightMode(uint8_t fm, uint8_t gv)
{
  if (gv >= MAX_GVARS) return 0;
  // Links form at most a chain through the nine modes; a longer walk is a cycle and ends at FM0.
  for (int step = 0; step < MAX_FLIGHT_MODES; step++) {
    if (fm == 0 || fm >= MAX_FLIGHT_MODES) return 0;
    int16_t v = g_model.flightModeData[fm].gvars[gv];
    if (v <= GVAR_MAX) return fm;
    uint8_t k = uint8_t(v - 1);
    if (k >= fm) k++;
    fm = k;
  }
  return 0;
}

// Variable index and sign of a possibly negated reference; false when it names no variable.
static bool splitGVar(int &gv, int &sign)
{
  sign = 1;
  if (gv < 0) {
    gv = -gv - 1;
    sign = -1;
  }
  return gv < MAX_GVARS;
}

int16_t getGVarValue(int gv, int fm)
{
  int sign;
  if (!splitGVar(gv, sign)) return 0;
  int16_t v = g_model.flightModeData[getGVarFlightMode(uint8_t(fm), uint8_t(gv))].gvars[gv];
  return int16_t(sign * limit<int16_t>(GVAR_MIN, v, GVAR_MAX));
}

int32_t getGVarValuePrec1(int gv, int fm)
{
  int idx = gv < 0 ? -gv - 1 : gv;
  if (idx >= MAX_GVARS) return 0;
  return getGVarValue(gv, fm) * (g_model.gvars[idx].prec ? 1 : 10);
}

void setGVarValue(int gv, int16_t value, int fm)
{
  if (gv < 0 || gv >= MAX_GVARS) return;
  // Kept within the variable's bounds: a stored value above GVAR_MAX would read as a link.
  value = limit(gvarMin(gv), value, gvarMax(gv));
  FlightModeData &mode = g_model.flightModeData[getGVarFlightMode(uint8_t(fm), uint8_t(gv))];
  if (mode.gvars[gv] != value) {
    mode.gvars[gv] = value;
    storageDirty(EE_MODEL);
    if (g_model.gvars[gv].popup) {
      gvarLastChanged = uint8_t(gv);
      gvarDisplayTimer = 100;
    }
  }
}

// The variable a field refers to (negative = negated), or false when the field holds a value.
static bool fieldGVar(int16_t val, int16_t min, int16_t max, int &gv)
{
  bool isRef = (max > 128 || min < -128) ? (val > 1013 || val < -1013) : (val > max || val < min);
  if (!isRef) return false;
  int8_t ref = int8_t(val & 0xFF);
  if (max <= 117 && min >= -117) ref = int8_t(uint8_t(ref - 128));
  gv = ref;
  return true;
}

int getGVarFieldValue(int val, int min, int max, int fm)
{
  int gv;
  if (fieldGVar(int16_t(val), int16_t(min), int16_t(max), gv)) val = getGVarValue(gv, fm);
  return limit(min, val, max);
}

int getGVarFieldValuePrec1(int val, int min, int max, int fm)
{
  int gv;
  if (fieldGVar(int16_t(val), int16_t(min), int16_t(max), gv))
    val = getGVarValuePrec1(gv, fm);
  else
    val *= 10;
  return limit(min * 10, val, max * 10);
}
