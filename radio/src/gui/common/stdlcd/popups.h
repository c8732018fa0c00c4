/*
 * Declares the globals behind the modal overlays and the functions that open and run them. The
 * opener functions set the warning or menu globals, and the run functions are called on each pass
 * while those are set. They report the user's answer, which callers compare by pointer against the
 * `STR_` texts declared here.
 */
#pragma once
// Modal overlays: the warning box, confirmations, input boxes, the popup menu and message boxes.

#include <cstdint>

#include "gui/212x64/lcd.h"
#include "keys.h"

typedef void (*PopupFunc)(event_t event);
typedef void (*PopupMenuHandler)(const char *result);

// Order matters: `isEventCaughtByPopup` treats `INFO` and every later type as modal.
enum WarningType {
  WARNING_TYPE_NONE,
  WARNING_TYPE_INFO,
  WARNING_TYPE_ASTERISK,
  WARNING_TYPE_CONFIRM,
  WARNING_TYPE_INPUT,
};

// Capacity of `popupMenuItems`; further items are dropped.
#define POPUP_MENU_MAX_LINES 12
#define MENU_MAX_DISPLAY_LINES 6
// In internal mode `popupMenuOffset` indexes `popupMenuItems` directly.
#define MENU_OFFSET_INTERNAL 0
#define MENU_OFFSET_EXTERNAL 1  // the owner fills only the visible window of items

extern const char *warningText;
extern const char *warningInfoText;
extern uint8_t warningInfoLength;
extern uint8_t warningInfoFlags;
extern uint8_t warningType;
extern uint8_t warningResult;
// Set by every opener, to `runPopupWarning` or, for input boxes, the caller's own function.
extern PopupFunc popupFunc;

extern const char *popupMenuItems[POPUP_MENU_MAX_LINES];
extern uint16_t popupMenuItemsCount;
extern uint16_t popupMenuOffset;
extern uint8_t popupMenuOffsetType;
extern uint8_t popupMenuSelectedItem;
extern const char *popupMenuTitle;
extern PopupMenuHandler popupMenuHandler;

// Texts the popups answer with; STR_DELAYDOWN is compared by address only.
extern const char STR_EXIT[];
extern const char STR_OK[];
extern const char STR_DELAYDOWN[];

void runPopupWarning(event_t event);
const char *runPopupMenu(event_t event);
bool isEventCaughtByPopup();

void POPUP_WARNING(const char *message, const char *info = nullptr);
void POPUP_INFORMATION(const char *message);
void POPUP_CONFIRMATION(const char *message, PopupMenuHandler handler);
void POPUP_INPUT(const char *message, PopupFunc func);
void SET_WARNING_INFO(const char *info, uint8_t length, uint8_t flags);
void POPUP_MENU_ADD_ITEM(const char *text);
void POPUP_MENU_TITLE(const char *text);
void POPUP_MENU_SELECT_ITEM(uint8_t index);
void POPUP_MENU_START(PopupMenuHandler handler);

void drawMessageBoxBackground(coord_t top, coord_t height);
void drawMessageBox(const char *title);
void showMessageBox(const char *title);
void drawAlertBox(const char *title, const char *text, const char *action);
void showAlertBox(const char *title, const char *text, const char *action, uint8_t sound);
void drawProgressScreen(const char *title, const char *message, int num, int den);
