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
  // Switches read -1024 / 0 / +1024 from their position; everything else is 0 here.
  if (source >= MIXSRC_SA && source < MIXSRC_SA + BOARD_SWITCHES_COUNT)
    return switchesStates[source - MIXSRC_SA] * 1024;
  return 0;
}
