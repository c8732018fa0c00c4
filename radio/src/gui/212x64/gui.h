#pragma once
// Everything the pages share.

#include "gui/212x64/bitmaps.h"
#include "gui/212x64/draw_functions.h"
#include "gui/212x64/lcd.h"
#include "gui/212x64/multi_protocols.h"
#include "gui/212x64/view_main.h"
#include "gui/212x64/widgets.h"
#include "gui/common/stdlcd/menus.h"
#include "gui/common/stdlcd/popups.h"
#include "gui/gui_common.h"
#include "gui/gui_strings.h"
