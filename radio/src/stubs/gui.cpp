#include "morvex.h"

MenuHandlerFunc menuHandlers[5];
uint8_t menuLevel = 0;
event_t menuEvent = 0;
uint8_t menuVerticalPositions[4];
int8_t menuVerticalPosition = 0;
int8_t menuHorizontalPosition = 0;
const char *popupMenuTitle = nullptr;
PopupFunc popupFunc = nullptr;
PopupMenuHandler popupMenuHandler = nullptr;
const char STR_DELAYDOWN[] = "";

void menuMainView(event_t) {}
void menuModelSelect(event_t) {}
void menuFirstCalib(event_t) {}
void chainMenu(MenuHandlerFunc newMenu) { menuHandlers[menuLevel] = newMenu; }
bool isEventCaughtByPopup() { return false; }
const char *runPopupMenu(event_t) { return nullptr; }
void drawStatusLine() {}
ReusableBuffer reusableBuffer;
void showMessageBox(const char *title) { TRACE("message box: %s", title); }
void drawProgressScreen(const char *, const char *, int, int) {}
void drawAlertBox(const char *, const char *, const char *) {}
