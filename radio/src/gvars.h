#pragma once
// Global variables: per-flight-mode values with links between modes, and the
// value-or-variable fields of the records.

#include "datastructs.h"
#include "flightmodes.h"

// Popup of the main view: the variable last changed and the frames left to show it.
extern uint8_t gvarDisplayTimer;
extern uint8_t gvarLastChanged;

// Bounds of variable gv from its settings (GVAR_MIN..GVAR_MAX; max never below min).
int16_t gvarMin(int gv);
int16_t gvarMax(int gv);

// The mode whose stored value variable gv uses in mode fm (0 for links that lead nowhere).
uint8_t getGVarFlightMode(uint8_t fm, uint8_t gv);
// gv < 0 reads variable -gv - 1 negated; an index outside the nine variables reads 0.
int16_t getGVarValue(int gv, int fm = mixerCurrentFlightMode);
int32_t getGVarValuePrec1(int gv, int fm = mixerCurrentFlightMode);
void setGVarValue(int gv, int16_t value, int fm = mixerCurrentFlightMode);

int getGVarFieldValue(int val, int min, int max, int fm = mixerCurrentFlightMode);
int getGVarFieldValuePrec1(int val, int min, int max, int fm = mixerCurrentFlightMode);
