#pragma once
// The three model timers: run conditions, counting up or down past zero, countdown and
// minute announcements, persistence in the model record.

#include <cstdint>

#include "datastructs.h"

typedef int32_t tmrval_t;

#define TIMER_MAX 8388607
#define TIMER_MIN (-8388608)

enum TimerStates {
  TMR_OFF,       // not started
  TMR_RUNNING,
  TMR_NEGATIVE,  // a countdown reached 0
  TMR_STOPPED,   // elapsed for more than 59 s
};

struct TimerState {
  uint16_t cnt;  // throttle samples since the last proportional step
  uint16_t sum;  // their sum, carried over between seconds
  uint8_t state;
  tmrval_t val;
  uint8_t val_10ms;
};

extern TimerState timersStates[MAX_TIMERS];

// Advances all timers by tick10ms ticks; throttle is 0..128. Mixer thread.
void evalTimers(int16_t throttle, uint8_t tick10ms);
// Safe from any thread: a short lock of their own keeps them from interleaving with evalTimers.
void timerReset(uint8_t idx);
void timerSet(int idx, int val);
// Model load and flush; the storage code holds the mixer paused around them.
void restoreTimers();
void saveTimers();
