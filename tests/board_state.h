#pragma once
// Puts the simulated board back to a stopped radio with default settings and idle inputs.

#include "morvex.h"

inline void resetBoardState()
{
  generalDefault();
  simu_running = false;
  simu_shutdown = false;
  for (auto &k : keysStates) k = false;
  for (auto &t : trimsStates) t = false;
  for (uint8_t i = 0; i < BOARD_SWITCHES_COUNT; i++) simuSetSwitch(i, 0);
  for (uint8_t i = 0; i < BOARD_ANALOGS_COUNT; i++) simuSetAnalog(i, 0);
}
