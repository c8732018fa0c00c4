#include "morvex.h"

int16_t anas[MAX_INPUTS];
int16_t calibratedAnalogs[NUM_CALIBRATED_ANALOGS];

void doMixerCalculations() {}
void doMixerPeriodicUpdates() {}

int32_t getValue(mixsrc_t source)
{
  // Switches read -1024 / 0 / +1024 from their position; everything else is 0 here.
  if (source >= MIXSRC_SA && source < MIXSRC_SA + BOARD_SWITCHES_COUNT)
    return switchesStates[source - MIXSRC_SA] * 1024;
  return 0;
}
void loadCurves() {}
