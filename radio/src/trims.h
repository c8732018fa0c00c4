#pragma once
// Trims per flight mode, the trim buttons, the one-shot trim and offset operations, flight reset.

#include <atomic>
#include <cstdint>

#include "datastructs.h"

#define TRIM_MAX 125
#define TRIM_MIN (-125)
#define TRIM_EXTENDED_MAX 500
#define TRIM_EXTENDED_MIN (-500)

// Per stick: the global variable its trim buttons adjust for this cycle, or -1.
extern int8_t trimGvar[NUM_TRIMS];

trim_t getRawTrimValue(uint8_t phase, uint8_t idx);
int getTrimValue(uint8_t phase, uint8_t idx);
bool setTrimValue(uint8_t phase, uint8_t idx, int value);
void evalTrims();
// One pending trim button event; mixer thread.
void checkTrims();

// Mixer thread (special function).
void instantTrim();
// Menus thread: these pause the mixer themselves.
void moveTrimsToOffsets();
void copyTrimsToOffset(uint8_t ch);
void copySticksToOffset(uint8_t ch);
void copyMinMaxToOutputs(uint8_t ch);

// Callers off the mixer thread hold the mixer paused, or accept one pass seeing a half reset.
void flightReset(uint8_t check = true);
