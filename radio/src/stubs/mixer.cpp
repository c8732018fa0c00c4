/*
 * Provides mixer arrays and calls with no calculation pass. getValue reads a source straight from
 * those arrays by its range.
 */
#include "morvex.h"

int16_t anas[MAX_INPUTS];
int16_t calibratedAnalogs[NUM_CALIBRATED_ANALOGS];
int8_t virtualInputsTrims[MAX_INPUTS];
int16_t trims[NUM_TRIMS];
uint8_t s_mixer_first_run_done = 0;

void doMixerCalculations() {}
void doMixerPeriodicUpdates() {}
void evalFlightModeMixes(uint8_t, uint8_t) {}

int32_t getValue(mixsrc_t source)
{
  // The sources whose values need no mixer pass; everything else is 0 here.
  if (source >= MIXSRC_FIRST_INPUT && source <= MIXSRC_LAST_INPUT) return anas[source - MIXSRC_FIRST_INPUT];
  if (source >= MIXSRC_FIRST_STICK && source <= MIXSRC_LAST_POT) return calibratedAnalogs[source - MIXSRC_FIRST_STICK];
  // MAX is fixed at full scale, 1024.
  if (source == MIXSRC_MAX) return 1024;
  // Lever sources scale switchesStates by 1024.
  if (source >= MIXSRC_SA && source < MIXSRC_SA + BOARD_SWITCHES_COUNT)
    return switchesStates[source - MIXSRC_SA] * 1024;
  // A logical switch gives +1024 when on and -1024 when off.
  if (source >= MIXSRC_FIRST_LOGICAL_SWITCH && source <= MIXSRC_LAST_LOGICAL_SWITCH)
    return getSwitch(source - MIXSRC_FIRST_LOGICAL_SWITCH + SWSRC_FIRST_LOGICAL_SWITCH) ? 1024 : -1024;
  if (source >= MIXSRC_FIRST_GVAR && source <= MIXSRC_LAST_GVAR) return getGVarValue(source - MIXSRC_FIRST_GVAR);
  return 0;
}
