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

TimerState timersStates[MAX_TIMERS];
int16_t channelOutputs[MAX_OUTPUT_CHANNELS];
int16_t ex_chans[MAX_OUTPUT_CHANNELS];
uint16_t s_timeCumThr;
uint16_t s_timeCum16ThrP;
uint8_t s_traceBuf[MAXTRACE];
uint16_t s_traceWr;

void timerReset(uint8_t idx)
{
  if (idx >= MAX_TIMERS) return;
  timersStates[idx].state = 0;
  timersStates[idx].val = g_model.timers[idx].start;
  timersStates[idx].val_10ms = 0;
}

trim_t getRawTrimValue(uint8_t phase, uint8_t idx)
{
  return g_model.flightModeData[phase % MAX_FLIGHT_MODES].trim[idx % NUM_TRIMS];
}

int getTrimValue(uint8_t phase, uint8_t idx)
{
  trim_t t = getRawTrimValue(phase, idx);
  return t.mode == TRIM_MODE_NONE ? 0 : t.value;
}
