#pragma once
// Popup and list state shared by the menu framework and the SD card file list.
// The menu framework owns these; they live here until its own definitions arrive.

#include <cstdint>

typedef uint16_t vertpos_t;

#define MENU_MAX_DISPLAY_LINES 6
#define MENU_OFFSET_EXTERNAL 1

extern const char *popupMenuItems[12];
extern uint16_t popupMenuItemsCount;
extern uint16_t popupMenuOffset;
extern uint8_t popupMenuOffsetType;
extern vertpos_t menuVerticalOffset;
extern const char *warningText;
extern const char *warningInfoText;
extern uint8_t warningType;

void POPUP_WARNING(const char *message, const char *info = nullptr);
