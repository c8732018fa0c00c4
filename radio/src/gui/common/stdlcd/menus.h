/*
 * Declares the shared state and entry points of the menu system. A fixed stack of page handlers
 * each receive the current event. One cursor (row, column, scroll offset, edit mode) is shared by
 * whichever page is on top, and the row-table driven list engine `check` moves it. `checkIncDec`
 * edits one value per call. A page handler typically calls `check` or a simple variant once per
 * event, then draws its rows and passes the event to `checkIncDec` for the field under the cursor.
 * Scratch storage is one global union, so only one page's data is live at a time.
 */
#pragma once
// The page stack, the shared cursor, the list engine and the value editor of every page.

#include <cstdint>

#include "board.h"
#include "datastructs.h"
#include "keys.h"

typedef void (*MenuHandlerFunc)(event_t event);
typedef uint16_t vertpos_t;
typedef int8_t horzpos_t;

#define MENU_LEVELS 5
#define NUM_BODY_LINES 7
#define MENU_HEADER_HEIGHT 8

// `menuLevel` indexes this array; the page on top is `menuHandlers[menuLevel]`, which is how other
// code tells which page is showing.
extern MenuHandlerFunc menuHandlers[MENU_LEVELS];
extern uint8_t menuLevel;
extern uint8_t menuVerticalPositions[MENU_LEVELS - 1];
extern event_t menuEvent;

extern vertpos_t menuVerticalPosition;
extern horzpos_t menuHorizontalPosition;
extern vertpos_t menuVerticalOffset;
// Holds the `EDIT_*` values below; `check` and `checkIncDec` treat any value above 0 as editing a
// value, and `check` leaves ENTER alone at 2.
extern int8_t s_editMode;
extern tmr10ms_t menuEntryTime;
extern int32_t scrollbar_X;
extern uint8_t menuCalibrationState;

#define EDIT_SELECT_MENU -1
#define EDIT_SELECT_FIELD 0
#define EDIT_MODIFY_FIELD 1
#define EDIT_MODIFY_STRING 2

void pushMenu(MenuHandlerFunc newMenu);
void popMenu();
void chainMenu(MenuHandlerFunc newMenu);
void abortPopMenu();
inline bool isModelMenuDisplayed() { return menuVerticalPositions[0] == 0; }

// Row table entries
#define HIDDEN_ROW ((uint8_t)0xFE)
// Entries of 0x80 and above, including these two, make a row unselectable; hidden rows also drop
// out of the scroll count while read-only rows stay on screen. Any other entry is the row's
// highest column index, optionally ORed with `NAVIGATION_LINE_BY_LINE`.
#define READONLY_ROW ((uint8_t)0xFF)
// A row with this bit is first selected whole (column -1); ENTER steps into its columns and EXIT
// leaves them again.
#define NAVIGATION_LINE_BY_LINE 0x40
#define LABEL(x) READONLY_ROW

// The list engine. Returns the column.
horzpos_t check(event_t event, uint8_t curr, const MenuHandlerFunc *menuTab, uint8_t menuTabSize,
                const uint8_t *horTab, uint8_t horTabMax, vertpos_t rowcount, uint8_t flags = 0);
// Same engine with no row table, so every row has a single column and scrolling follows the plain
// row index.
void check_simple(event_t event, uint8_t curr, const MenuHandlerFunc *menuTab, uint8_t menuTabSize,
                  vertpos_t rowcount);
// For sub-pages: no page tabs and no header strip.
void check_submenu_simple(event_t event, uint8_t rowcount);
uint8_t MENU_FIRST_LINE_EDIT(const uint8_t *horTab, uint8_t horTabMax);
void repeatLastCursorMove(event_t event);
bool isPlusOrMinusEvent(event_t event);

// Value editor
struct CheckIncDecStops {
  // `count` must be at least 1 and the stops sorted ascending, because `min` and `max` read the
  // first and last entries.
  int count;
  const int *stops;
  int min() const { return stops[0]; }
  int max() const { return stops[count - 1]; }
  bool contains(int value) const
  {
    for (int i = 0; i < count; i++)
      if (stops[i] == value) return true;
    return false;
  }
};

extern const CheckIncDecStops stops100;
extern const CheckIncDecStops stops1000;
extern const CheckIncDecStops stopsSwitch;

typedef bool (*IsValueAvailable)(int);

// These bits share `i_flags` with `EE_GENERAL` and `EE_MODEL`, which `checkIncDec` masks out of
// the same word and passes to `storageDirty`, so the two sets are kept apart.
#define INCDEC_NOSTOPS 0x04
#define INCDEC_SWITCHES 0x08
#define INCDEC_SOURCES 0x10
#define INCDEC_FASTREPT 0x40
#define INCDEC_NOCHORDS 0x80

// +1, -1 or 0 after each `checkIncDec` call, telling the caller which way the value moved.
extern int8_t checkIncDec_Ret;
// Value chosen in the long-ENTER group popup; 0 means nothing pending.
extern int checkIncDecSelection;

int checkIncDec(event_t event, int val, int i_min, int i_max, unsigned int i_flags = 0,
                IsValueAvailable isValueAvailable = nullptr, const CheckIncDecStops &stops = stops100);
int checkIncDecMovedSwitch(int val);
int circularIncDec(int current, int inc, int min, int max, IsValueAvailable isValueAvailable = nullptr);
int getFirstAvailable(int min, int max, IsValueAvailable isValueAvailable);

// Each macro writes the result straight back into the field and marks model or radio settings for
// saving when it changes.
#define CHECK_INCDEC_MODELVAR(event, var, min, max) var = checkIncDec(event, var, min, max, EE_MODEL)
#define CHECK_INCDEC_MODELVAR_ZERO(event, var, max) var = checkIncDec(event, var, 0, max, EE_MODEL)
#define CHECK_INCDEC_GENVAR(event, var, min, max) var = checkIncDec(event, var, min, max, EE_GENERAL)

// Pages of the model and radio menus
#define MENU_MODEL_PAGES 13
#define MENU_RADIO_PAGES 7
extern const MenuHandlerFunc menuTabModel[MENU_MODEL_PAGES];
extern const MenuHandlerFunc menuTabGeneral[MENU_RADIO_PAGES];

void menuModelSelect(event_t event);
void menuModelSetup(event_t event);
void menuModelHeli(event_t event);
void menuModelFlightModesAll(event_t event);
void menuModelExposAll(event_t event);
void menuModelMixAll(event_t event);
void menuModelLimits(event_t event);
void menuModelCurvesAll(event_t event);
void menuModelGVars(event_t event);
void menuModelLogicalSwitches(event_t event);
void menuModelSpecialFunctions(event_t event);
void menuModelTelemetry(event_t event);
void menuModelDisplay(event_t event);

void menuRadioTools(event_t event);
void menuRadioSdManager(event_t event);
void menuRadioSetup(event_t event);
void menuRadioSpecialFunctions(event_t event);
void menuRadioTrainer(event_t event);
void menuRadioHardware(event_t event);
void menuRadioVersion(event_t event);

// Main view and status screens
void menuMainView(event_t event);
void menuMainViewChannelsMonitor(event_t event);
void menuChannelsView(event_t event);
void menuViewTelemetry(event_t event);
void menuStatisticsView(event_t event);
void menuStatisticsDebug(event_t event);
void menuStatisticsDebug2(event_t event);
void menuAboutView(event_t event);
void onMainViewMenu(const char *result);

// Scratch space shared by the pages; only one page uses it at a time.
union ReusableBuffer {
  struct {
    uint8_t longNames;
    uint8_t secondPage;
    uint8_t mixersView;
  } viewChannels;
  // These pages each need only an opaque 64-byte area, which sets the union's minimum size.
  struct {
    uint8_t spare[64];
  } modelsel, moduleSetup, calib, sdManager, hardwareAndSettings, spectrumAnalyser, usb;
};
extern ReusableBuffer reusableBuffer;
