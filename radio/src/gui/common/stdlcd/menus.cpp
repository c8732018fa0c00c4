/*
 * Keeps a stack of menu handlers in which menuHandlers[menuLevel] is the current page. pushMenu
 * adds a level and popMenu drops one. abortPopMenu raises the level back again, and chainMenu
 * replaces the handler at the current level. Each sets menuEvent: EVT_SCREEN_ENTRY for a new page,
 * EVT_SCREEN_RETURN after a pop, 0 after an aborted pop.
 */
#include "morvex.h"

MenuHandlerFunc menuHandlers[MENU_LEVELS];
uint8_t menuLevel = 0;
// Saved menuVerticalPosition of each level, written when a page is pushed over it.
uint8_t menuVerticalPositions[MENU_LEVELS - 1];
event_t menuEvent = 0;

vertpos_t menuVerticalPosition;
horzpos_t menuHorizontalPosition;
vertpos_t menuVerticalOffset;
int8_t s_editMode;
tmr10ms_t menuEntryTime;
int32_t scrollbar_X = LCD_W - 1;
uint8_t menuCalibrationState;
ReusableBuffer reusableBuffer;

void pushMenu(MenuHandlerFunc newMenu)
{
  killEvents(KEY_ENTER);
  // A push beyond the stack is ignored.
  if (menuLevel + 1 >= MENU_LEVELS) return;  // no deeper than the stack holds

  // From level 0, the entry position is preset for radio tools (1) or model select (0) instead of
  // being saved.
  if (menuLevel > 0) {
    menuVerticalPositions[menuLevel] = (uint8_t)menuVerticalPosition;
  } else if (newMenu == menuRadioTools) {
    menuVerticalPositions[0] = 1;
  } else if (newMenu == menuModelSelect) {
    menuVerticalPositions[0] = 0;
  }
  menuLevel++;
  menuHandlers[menuLevel] = newMenu;
  menuEvent = EVT_SCREEN_ENTRY;
  TRACE("pushMenu(%d, %p)", menuLevel, (void *)newMenu);
}

void popMenu()
{
  if (menuLevel == 0) return;
  menuLevel--;
  menuEvent = EVT_SCREEN_RETURN;
  TRACE("popMenu(%d)", menuLevel);
}

void abortPopMenu()
{
  if (menuLevel + 1 >= MENU_LEVELS) return;
  menuLevel++;
  menuEvent = 0;
  TRACE("popMenu(%d) aborted", menuLevel);
}

void chainMenu(MenuHandlerFunc newMenu)
{
  // An out-of-range level falls back to 0 before the replacement.
  if (menuLevel >= MENU_LEVELS) menuLevel = 0;
  menuHandlers[menuLevel] = newMenu;
  menuEvent = EVT_SCREEN_ENTRY;
  TRACE("chainMenu(%d, %p)", menuLevel, (void *)newMenu);
}
