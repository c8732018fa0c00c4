#pragma once
// The mixer: analogue inputs, input lines, heli swash, mix lines, limits, and the per-pass
// bookkeeping (timers, throttle statistics, 100 ms and 1 s ticks, warnings, trim buttons).
// Fixed point: +-100 % is +-RESX; channel sums carry 8 more fractional bits.

#include <cstdint>

#include "datastructs.h"

// Evaluation modes, a bit set. Side effects (activity flags, delays, warnings, beeps) only in 0.
enum PerOutMode {
  e_perout_mode_normal = 0,
  e_perout_mode_inactive_flight_mode = 1,
  e_perout_mode_notrainer = 2,
  e_perout_mode_notrims = 4,
  e_perout_mode_nosticks = 8,
};

struct SwOn {
  uint16_t delay : 14;  // remaining delay in 10 ms ticks
  uint16_t activeMix : 1;
  uint16_t activeExpo : 1;
  int16_t now;   // last condition value
  int16_t prev;  // value before the last toggle
};

#define NUM_CYC 3
#define SAFETY_NONE (-4096)
#define MAX_MIXER_PASSES 5
#define THROTTLE_TRACE_LEN 204

extern int16_t calibratedAnalogs[NUM_CALIBRATED_ANALOGS];
extern int16_t anas[MAX_INPUTS];
extern int8_t virtualInputsTrims[MAX_INPUTS];
extern int16_t trims[NUM_TRIMS];
extern int16_t cyc_anas[NUM_CYC];
extern int32_t chans[MAX_OUTPUT_CHANNELS];
extern int16_t ex_chans[MAX_OUTPUT_CHANNELS];
extern int16_t channelOutputs[MAX_OUTPUT_CHANNELS];
extern int32_t act[MAX_MIXERS];
extern SwOn swOn[MAX_MIXERS];
extern uint8_t mixWarning;
extern uint16_t bpanaCenter;
extern int16_t safetyCh[MAX_OUTPUT_CHANNELS];
extern uint8_t s_mixer_first_run_done;

// Throttle statistics and trace (statistics page, scripts).
extern uint16_t s_timeCumThr;     // seconds with throttle above idle
extern uint16_t s_timeCum16ThrP;  // throttle-weighted seconds x16
extern uint8_t s_traceBuf[THROTTLE_TRACE_LEN];
extern uint16_t s_traceWr;
void resetThrottleStatistics();

void doMixerCalculations();
void doMixerPeriodicUpdates();
void evalMixes(uint8_t tick10ms);
void evalFlightModeMixes(uint8_t mode, uint8_t tick10ms);
void evalInputs(uint8_t mode);
void applyExpos(int16_t *anas, uint8_t mode, mixsrc_t ovwrIdx = 0, int16_t ovwrValue = 0);
int16_t applyLimits(uint8_t channel, int32_t value);
int32_t getValue(mixsrc_t source);

int8_t getSourceTrimOrigin(mixsrc_t source);
int getSourceTrimValue(mixsrc_t source, int stickValue = 0);
int getStickTrimValue(int stick, int stickValue);

// Output limits and subtrim in tenths of a percent, global variables resolved.
int getLimitMin(const LimitData &lim);
int getLimitMax(const LimitData &lim);
int getLimitOffset(const LimitData &lim);
// Large-encoding fields (+-1000 and wider) that name a global variable instead of a value.
inline bool isLargeGVarRef(int val) { return val > 1013 || val < -1013; }
