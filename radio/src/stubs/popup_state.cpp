/*
 * Defines the popup and warning state. POPUP_WARNING traces its text and records it with warning
 * type 2.
 */
#include "stubs/popup_state.h"

#include "debug.h"

const char *popupMenuItems[12];
uint16_t popupMenuItemsCount = 0;
uint16_t popupMenuOffset = 0;
uint8_t popupMenuOffsetType = 0;
vertpos_t menuVerticalOffset = 0;
const char *warningText = nullptr;
const char *warningInfoText = nullptr;
uint8_t warningType = 0;

void POPUP_WARNING(const char *message, const char *info)
{
  TRACE("warning: %s%s%s", message, info ? " " : "", info ? info : "");
  // Only pointers are stored, so both strings must outlive the warning.
  warningText = message;
  warningInfoText = info;
  warningType = 2;
}
