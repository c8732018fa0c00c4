#pragma once
// Flight modes: the mode selected by the switches, the fade between modes and the
// announcement of a mode change. evalMixes runs the steps in this order: checkFlightModeChange,
// announceFlightModeChange, the mixes of each fading mode (fadeAddChannels / fadeResult),
// fadeFlightModes.

#include "datastructs.h"
#include "board.h"

#define FLIGHT_MODE_NONE 255
#define FADE_FULL_WEIGHT 65535

extern uint8_t mixerCurrentFlightMode;  // the mode whose settings are being evaluated
extern uint8_t lastFlightMode;          // mode of the previous evaluation, 255 at start
extern tmr10ms_t flightModeTransitionTime;  // when the current mode was entered, 0 = none
extern uint8_t flightModeTransitionLast;    // mode last announced, 255 at start
extern uint16_t flightModesFade;            // bit m: mode m takes part in a fade
extern uint16_t fp_act[MAX_FLIGHT_MODES];   // weight of each mode, 65535 = 100 %
extern uint16_t delta;                      // weight change per 10 ms of the running fade

// First of FM1..FM8 whose switch is set and on, else FM0.
uint8_t getFlightMode();
bool isFlightModeFading();

// Start a change to mode (fade or switch at once); nothing when mode is the last one.
void checkFlightModeChange(uint8_t mode);
// Announce the mode once it has been held for the switch delay.
void announceFlightModeChange(uint8_t mode);
// Move the weights of the fading modes towards mode by tick10ms.
void fadeFlightModes(uint8_t mode, uint8_t tick10ms);

// Adds one fading mode's channel sums (x 256 scale) to the weighted sums.
void fadeAddChannels(int64_t *sums, uint32_t &weight, const int32_t *chans, uint8_t count, uint8_t fm);
// The faded channel sum; fallback when no mode carries any weight.
int32_t fadeResult(int64_t sum, uint32_t weight, int32_t fallback);

// Back to the program-start state (no mode evaluated, nothing announced, no fade).
void flightModesReset();
