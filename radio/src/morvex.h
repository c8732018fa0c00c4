#pragma once
// The whole firmware API in one header.

#include "definitions.h"
#include "debug.h"
#include "board.h"
#include "datastructs.h"
#include "simulcd.h"
#include "lcd_png.h"
#include "fonts/fonts.h"
#include "gui/212x64/lcd.h"
