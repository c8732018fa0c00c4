// The page tables of the model and radio menus. Pages whose editors are not in the tree yet
// show their title and take part in the page ring.

#include "morvex.h"

// The position of each handler in this table is its page index; each TITLE_ONLY_PAGE call below
// passes that same number, so reordering the table means renumbering the calls.
const MenuHandlerFunc menuTabModel[MENU_MODEL_PAGES] = {
    menuModelSelect,  menuModelSetup,     menuModelHeli,       menuModelFlightModesAll, menuModelExposAll,
    menuModelMixAll,  menuModelLimits,    menuModelCurvesAll,  menuModelGVars,          menuModelLogicalSwitches,
    menuModelSpecialFunctions, menuModelTelemetry, menuModelDisplay,
};

// Radio pages follow the same rule as the model table: a handler's slot here must equal the index
// given to it in its TITLE_ONLY_PAGE call.
const MenuHandlerFunc menuTabGeneral[MENU_RADIO_PAGES] = {
    menuRadioTools,  menuRadioSdManager, menuRadioSetup,   menuRadioSpecialFunctions,
    menuRadioTrainer, menuRadioHardware, menuRadioVersion,
};

// Defines a page handler that passes the event to check_simple along with its own index, its table
// and that table's length from DIM, then draws only the title text.
#define TITLE_ONLY_PAGE(function, table, index, text)              \
  void function(event_t event)                                      \
  {                                                                 \
    check_simple(event, index, table, DIM(table), 0);               \
    title(text);                                                    \
  }

// Indexes 0 to 12 follow menuTabModel in order; for example menuModelLimits is slot 6 in the table
// and is given 6 here.
TITLE_ONLY_PAGE(menuModelSelect, menuTabModel, 0, STR_MENUMODELSEL)
TITLE_ONLY_PAGE(menuModelSetup, menuTabModel, 1, STR_MENUSETUP)
TITLE_ONLY_PAGE(menuModelHeli, menuTabModel, 2, STR_MENUHELISETUP)
TITLE_ONLY_PAGE(menuModelFlightModesAll, menuTabModel, 3, STR_MENUFLIGHTMODES)
TITLE_ONLY_PAGE(menuModelExposAll, menuTabModel, 4, STR_MENUINPUTS)
TITLE_ONLY_PAGE(menuModelMixAll, menuTabModel, 5, STR_MENUMIXES)
TITLE_ONLY_PAGE(menuModelLimits, menuTabModel, 6, STR_MENULIMITS)
TITLE_ONLY_PAGE(menuModelCurvesAll, menuTabModel, 7, STR_MENUCURVES)
TITLE_ONLY_PAGE(menuModelGVars, menuTabModel, 8, STR_MENU_GLOBAL_VARS)
TITLE_ONLY_PAGE(menuModelLogicalSwitches, menuTabModel, 9, STR_MENULOGICALSWITCHES)
TITLE_ONLY_PAGE(menuModelSpecialFunctions, menuTabModel, 10, STR_MENUCUSTOMFUNC)
TITLE_ONLY_PAGE(menuModelTelemetry, menuTabModel, 11, STR_MENUTELEMETRY)
TITLE_ONLY_PAGE(menuModelDisplay, menuTabModel, 12, STR_MENU_DISPLAY)

TITLE_ONLY_PAGE(menuRadioTools, menuTabGeneral, 0, STR_MENUTOOLS)
TITLE_ONLY_PAGE(menuRadioSdManager, menuTabGeneral, 1, STR_SD_CARD)
TITLE_ONLY_PAGE(menuRadioSetup, menuTabGeneral, 2, STR_MENURADIOSETUP)
TITLE_ONLY_PAGE(menuRadioSpecialFunctions, menuTabGeneral, 3, STR_MENUSPECIALFUNCS)
TITLE_ONLY_PAGE(menuRadioTrainer, menuTabGeneral, 4, STR_MENUTRAINER)
TITLE_ONLY_PAGE(menuRadioHardware, menuTabGeneral, 5, STR_HARDWARE)
TITLE_ONLY_PAGE(menuRadioVersion, menuTabGeneral, 6, STR_MENUVERSION)
