/*
 * Defines the texts shown by menus and popups. Many of them also serve as identities: popup menus
 * return one of these pointers and the handlers compare addresses. Each choice therefore needs its
 * own array, even where two read alike. Tables of short names pack equal-width entries into a
 * single string.
 */
#include "gui/gui_strings.h"

#include "strhelpers.h"

// `STR_EXIT` and `STR_OK` are also the answers passed to popup handlers.
const char STR_EXIT[] = "EXIT";
const char STR_OK[] = "[OK]";
const char STR_DELAYDOWN[] = "";
const char STR_POPUPS_ENTER_EXIT[] = "[ENTER]";
const char STR_WARNING[] = "WARNING";
const char STR_SWITCH[] = "Switch";

// Items of the view popup, matched by address in `onViewMenu`.
const char STR_VIEW_CHANNELS[] = "View Channels";
const char STR_VIEW_NOTES[] = "View Notes";
const char STR_RESET_SUBMENU[] = "Reset...";
const char STR_STATISTICS[] = "Statistics";
const char STR_ABOUT_US[] = "About";
const char STR_RESET_FLIGHT[] = "Reset flight";
const char STR_RESET_TIMER1[] = "Reset timer1";
const char STR_RESET_TIMER2[] = "Reset timer2";
const char STR_RESET_TIMER3[] = "Reset timer3";
const char STR_RESET_TELEMETRY[] = "Reset telemetry";

// Group names offered by the source long-ENTER popup and matched by address in
// `onSourceLongEnterPress`.
const char STR_MENU_INPUTS[] = STR_CHAR_INPUT "Inputs";
const char STR_MENU_STICKS[] = STR_CHAR_STICK "Sticks";
const char STR_MENU_POTS[] = STR_CHAR_POT "Pots";
const char STR_MENU_MAX[] = "\x8F" "MAX";
const char STR_MENU_HELI[] = "\x90" "Cyclic";
const char STR_MENU_TRIMS[] = STR_CHAR_TRIM "Trims";
const char STR_MENU_SWITCHES[] = STR_CHAR_SWITCH "Switches";
const char STR_MENU_TRAINER[] = "\x91" "Trainer";
const char STR_MENU_CHANNELS[] = "\x92" "Channels";
const char STR_MENU_GVARS[] = "GVars";
const char STR_MENU_TELEMETRY[] = STR_CHAR_TELEMETRY "Telemetry";
// Group names of the switch picker, matched by address in `onSwitchLongEnterPress`.
const char STR_MENU_SWITCHES_GROUP[] = "Switches";
const char STR_MENU_TRIMS_GROUP[] = "Trims";
const char STR_MENU_LOGICAL_SWITCHES[] = "Logical switches";
const char STR_MENU_OTHER[] = "Other";
const char STR_MENU_INVERT[] = "Invert";

const char STR_MENUMODELSEL[] = "MODEL SELECTION";
const char STR_MENUSETUP[] = "MODEL SETUP";
const char STR_MENUHELISETUP[] = "HELI SETUP";
const char STR_MENUFLIGHTMODES[] = "FLIGHT MODES";
const char STR_MENUINPUTS[] = "INPUTS";
const char STR_MENUMIXES[] = "MIXES";
const char STR_MENULIMITS[] = "OUTPUTS";
const char STR_MENUCURVES[] = "CURVES";
const char STR_MENU_GLOBAL_VARS[] = "GVARS";
const char STR_MENULOGICALSWITCHES[] = "LOGICAL SWITCHES";
const char STR_MENUCUSTOMFUNC[] = "SPECIAL FUNCTIONS";
const char STR_MENUTELEMETRY[] = "TELEMETRY";
const char STR_MENU_DISPLAY[] = "DISPLAY";
const char STR_MENUTOOLS[] = "TOOLS";
const char STR_SD_CARD[] = "SD CARD";
const char STR_MENURADIOSETUP[] = "RADIO SETUP";
const char STR_MENUSPECIALFUNCS[] = "GLOBAL FUNCTIONS";
const char STR_MENUTRAINER[] = "TRAINER";
const char STR_HARDWARE[] = "HARDWARE";
const char STR_MENUVERSION[] = "VERSION";

const char STR_MONITOR_CHANNELS[] = "CHANNELS MONITOR";
const char STR_MONITOR_MIXERS[] = "MIXERS MONITOR";
const char STR_NO_TELEMETRY_SCREENS[] = "No Telemetry Screens";
const char STR_NODATA[] = "\x0D" "NO DATA";  // 13 steps of 3 px: the 39-pixel lead-in
const char STR_RX[] = "Rx";
const char STR_STATISTICS_TITLE[] = "STATS";
const char STR_DEBUG_TITLE[] = "DEBUG";
const char STR_ABOUT_TITLE[] = "ABOUT";
const char STR_FREE_MEM[] = "Free Mem";
const char STR_LUA_SCRIPTS_LABEL[] = "Lua scripts";
const char STR_DURATION_MS[] = "[Duration]";
const char STR_INTERVAL_MS[] = "[Interval]";
const char STR_TMIXMAXMS[] = "Tmix max";
const char STR_FREE_STACK[] = "Free stack";
const char STR_MENUTORESET[] = "[ENTER] to reset";
const char STR_TELEMETRY_RX_ERRORS[] = "Tlm RX Err";

// Entries sit back to back, each padded with NUL bytes to three characters, so they are not
// separately terminated and are found by position.
const char STR_VTELEMUNIT[] =
    "\003"
    "-\0\0" "V\0\0" "A\0\0" "mA\0" "kts" "m/s" "f/s" "kmh" "mph" "m\0\0" "ft\0"
    "@C\0" "@F\0" "%\0\0" "mAh" "W\0\0" "mW\0" "dB\0" "rpm" "g\0\0" "@\0\0" "rad"
    "ml\0" "fOz" "mlm" "Hz\0" "mS\0" "uS\0" "km\0";
const char STR_VTMRMODES[] = "\004" "OFF\0" "ON\0\0" "Strt" "THs\0" "TH%\0" "THt\0";
const char STR_VCURVEFUNC[] = "\003" "---" "x>0" "x<0" "|x|" "f>0" "f<0" "|f|";
const char STR_MMMINV[] = "\003" "---" "INV";
const char STR_RETA123[] = "\001" "RETA123LR";
// The initializer may hold at most `NUM_RXSTATUS` texts; with fewer, the remaining slots are null.
const char *const STR_RXSTATUS[NUM_RXSTATUS] = {
    "Rx1 Ovl", "Rx2 Ovl", "SBUS Ovl", "Rx1 FS",   "Rx1 LF",   "Rx2 FS", "Rx2 LF", "Rx1 Lost",
    "Rx2 Lost", "Rx1 NS", "Rx2 NS",   "Rx3 FS",   "Rx3 LF",   "Rx3 Lost", "Rx3 NS",
};
