#pragma once
// The simulated board: clocks, input state, lifecycle and the drivers' read-back points.

#include <cstdint>

typedef uint32_t tmr10ms_t;
extern volatile tmr10ms_t g_tmr10ms;
inline tmr10ms_t get_tmr10ms() { return g_tmr10ms; }
