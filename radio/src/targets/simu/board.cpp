#include "board.h"

volatile tmr10ms_t g_tmr10ms = 0;
