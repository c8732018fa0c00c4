#pragma once
// The whole firmware API in one header.

#include "definitions.h"
#include "debug.h"
#include "board.h"
#include "datastructs.h"
#include "eeprom_driver.h"
#include "ff.h"
#include "popup_state.h"
#include "sdcard.h"
#include "storage/eeprom_common.h"
#include "storage/eeprom_rlc.h"
