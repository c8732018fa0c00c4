// The menus-task pass: storage write-back, periodic checks, one key event and the GUI.

#include "morvex.h"

void checkSpeakerVolume()
{
  // Only a change of the level requested by the mixer reaches the hardware.
  if (currentSpeakerVolume != requiredSpeakerVolume) {
    currentSpeakerVolume = requiredSpeakerVolume;
    setScaledVolume(currentSpeakerVolume);
  }
}

void checkEeprom()
{
  // A write in progress is advanced first. A new check starts only after the model has been dirty
  // for 100 ticks.
  if (eepromIsWriting())
    eepromWriteProcess();
  else if (storageDirtyMsk && get_tmr10ms() - storageDirtyTime10ms >= 100)
    storageCheck(false);
}

void handleUsbConnection() {}

void clearPopup()
{
  warningText = nullptr;
  warningInfoText = nullptr;
  popupMenuTitle = nullptr;
  popupMenuHandler = nullptr;
  popupMenuItemsCount = 0;
}

static void runCurrentMenu(event_t event)
{
  // A damaged page stack shows the main view rather than jumping through a bad slot.
  if (menuLevel >= DIM(menuHandlers) || !menuHandlers[menuLevel]) {
    // The level falls back to 0, and slot 0 is filled with the main view if it is empty.
    menuLevel = 0;
    if (!menuHandlers[0]) menuHandlers[0] = menuMainView;
  }
  menuHandlers[menuLevel](event);
}

void handleGui(event_t event)
{
  if (luaTask(event, 16, true)) return;  // a standalone script owns the screen

  if (luaTask(event, 8, true)) {
    runCurrentMenu(event);  // the telemetry script drew the screen already
  } else {
    lcdClear();
    runCurrentMenu(event);
    drawStatusLine();
  }
}

void guiMain(event_t evt)
{
  static bool firstPass = true;
  static tmr10ms_t lastLuaTime = 0;

  tmr10ms_t t0 = get_tmr10ms();
  // The first pass records 0 so the startup gap is not counted; both statistics are capped at
  // UINT16_MAX.
  uint32_t interval = firstPass ? 0 : t0 - lastLuaTime;
  firstPass = false;
  lastLuaTime = t0;
  if (interval > maxLuaInterval) maxLuaInterval = min_<uint32_t>(interval, UINT16_MAX);

  luaTask(0, 7, false);
  uint32_t duration = get_tmr10ms() - t0;
  if (duration > maxLuaDuration) maxLuaDuration = min_<uint32_t>(duration, UINT16_MAX);

  if (menuEvent) {
    // A pending screen event replaces the key event. A return restores the position saved for the
    // level, clamped to the array; an entry starts at the top.
    uint8_t level = min_<uint8_t>(menuLevel, DIM(menuVerticalPositions) - 1);
    menuVerticalPosition = menuEvent == EVT_SCREEN_RETURN ? menuVerticalPositions[level] : 0;
    menuHorizontalPosition = 0;
    evt = menuEvent;
    menuEvent = 0;
  }

  // While a popup catches events, the menu gets 0 and the popup gets the event; otherwise the menu
  // takes the event and the popup gets 0.
  if (isEventCaughtByPopup()) {
    handleGui(0);
  } else {
    handleGui(evt);
    evt = 0;
  }

  if (warningText) {
    if (popupFunc) popupFunc(evt);
  } else if (popupMenuItemsCount > 0) {
    const char *result = runPopupMenu(evt);
    if (result) {
      TRACE("popupMenuHandler(%s)", result);
      // The handler is read before clearing; STR_DELAYDOWN keeps the popup open.
      PopupMenuHandler handler = popupMenuHandler;
      if (result != STR_DELAYDOWN) CLEAR_POPUP();
      if (handler) handler(result);
    }
  }

  lcdRefresh();

  if (isMainRequest(REQUEST_SCREENSHOT)) {
    writeScreenshot();
    clearMainRequest(REQUEST_SCREENSHOT);
  }
}

void perMain()
{
  checkSpeakerVolume();

  // Storage and log writes pause while USB is in a selected mode.
  if (!usbPlugged() || getSelectedUsbMode() == USB_UNSELECTED_MODE) {
    checkEeprom();
    logsWrite();
  }

  handleUsbConnection();
  checkTrainerSettings();
  periodicTick();

  if (isMainRequest(REQUEST_FLIGHT_RESET)) {
    TRACE("Executing requested Flight Reset");
    flightReset(true);
    clearMainRequest(REQUEST_FLIGHT_RESET);
  }

  checkBacklight();

  // The event is taken before the mass-storage check, so a key pressed in that mode is consumed
  // and dropped.
  event_t evt = getEvent(false);

  if (usbPlugged() && getSelectedUsbMode() == USB_MASS_STORAGE_MODE) {
    lcdClear();
    menuMainView(0);
    lcdRefresh();
    return;
  }

  checkFailsafeMulti();
  guiMain(evt);
}
