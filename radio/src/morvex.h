#pragma once
// The whole firmware API in one header.

#include "definitions.h"
#include "debug.h"
#include "board.h"
#include "datastructs.h"
#include "simuwindow_logic.h"
#include "simuaudio.h"
