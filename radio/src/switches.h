#pragma once
// Physical switches with debouncing, multi-position pots, trim buttons and the 64 logical
// switches, all read as switch values through getSwitch.

#include "datastructs.h"
#include "board.h"

// getSwitch flag: debounced physical positions and the announced flight mode.
#define GETSWITCH_DEBOUNCED 0x01

#define SWITCHES_DELAY_NONE (-15)  // switchesDelay value without a middle-position delay
#define NUM_MIDPOS_SWITCHES 6      // SA..SE and SG have a middle position
#define LS_LAST_VALUE_UNSET int16_t(-32768)  // lastValue of a context not yet initialised

// Calibration record of a pot used as a multi-position switch.
struct PACKED StepsCalibData {
  uint8_t count;  // positions - 1
  uint8_t steps[5];
};
static_assert(sizeof(StepsCalibData) == sizeof(CalibData));

extern uint64_t switchesPos;
extern tmr10ms_t switchesMidposStart[NUM_MIDPOS_SWITCHES];
extern uint8_t potsPos[NUM_POTS];
extern tmr10ms_t potsLastposStart[NUM_POTS];
extern uint32_t switches_states;

enum LogicalSwitchTimerState { SWITCH_START, SWITCH_DELAY, SWITCH_ENABLE };

struct LogicalSwitchContext {
  uint8_t state : 1;
  uint8_t timerState : 2;
  uint8_t spare : 5;
  uint8_t timer;      // delay or duration left, in 100 ms
  int16_t lastValue;  // per-function memory
};
static_assert(sizeof(LogicalSwitchContext) == 4);

struct LogicalSwitchesFlightModeContext {
  LogicalSwitchContext lsw[MAX_LOGICAL_SWITCHES];
};
extern LogicalSwitchesFlightModeContext lswFm[MAX_FLIGHT_MODES];

enum LogicalSwitchFamilies {
  LS_FAMILY_OFS,
  LS_FAMILY_BOOL,
  LS_FAMILY_EDGE,
  LS_FAMILY_COMP,
  LS_FAMILY_DIFF,
  LS_FAMILY_TIMER,
  LS_FAMILY_STICKY,
};

#define LEN_VCSWFUNC 5
extern const char STR_VCSWFUNC[1 + LEN_VCSWFUNC * LS_FUNC_COUNT + 1];

uint8_t lswFamily(uint8_t func);
// A coded duration in 100 ms ticks (0..32767).
int lswTimerValue(int v);
int32_t getValueForLogicalSwitch(int src);

bool getSwitch(int swtch, uint8_t flags = 0);
void getSwitchesPosition(bool startup);
bool getLogicalSwitch(uint8_t idx);
void evalLogicalSwitches(bool isCurrentFlightmode = true);
void logicalSwitchesTimerTick();
void logicalSwitchesReset();
void logicalSwitchesCopyState(uint8_t src, uint8_t dst);
int getMovedSwitch();
void checkSwitches();
