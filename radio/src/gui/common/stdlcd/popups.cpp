/*
 * Keeps the state of two modal overlays, the warning box and the popup menu, in globals. The
 * `POPUP_*` functions only fill that state. `runPopupWarning` and `runPopupMenu` are called on
 * each pass to draw the overlay and consume the event, and `isEventCaughtByPopup` tells callers
 * when an overlay should get the event instead of the page. Answers reach the caller through a
 * `PopupMenuHandler` called with `STR_OK` or `STR_EXIT`, or as the popup menu's return value. The
 * box is closed before a handler runs, so the handler may open a new popup.
 */
#include <cstring>

#include "morvex.h"

const char *warningText = nullptr;
const char *warningInfoText = nullptr;
uint8_t warningInfoLength = 0;
uint8_t warningInfoFlags = 0;
uint8_t warningType = WARNING_TYPE_NONE;
uint8_t warningResult = 0;
PopupFunc popupFunc = nullptr;

const char *popupMenuItems[POPUP_MENU_MAX_LINES];
uint16_t popupMenuItemsCount = 0;
uint16_t popupMenuOffset = 0;
uint8_t popupMenuOffsetType = 0;
uint8_t popupMenuSelectedItem = 0;
const char *popupMenuTitle = nullptr;
PopupMenuHandler popupMenuHandler = nullptr;

bool isEventCaughtByPopup()
{
  // `WARNING_TYPE_NONE` sorts below `INFO`, so a warning of that type only holds text and leaves
  // events to the page.
  return (warningText && warningType >= WARNING_TYPE_INFO) || popupMenuItemsCount > 0;
}

void SET_WARNING_INFO(const char *info, uint8_t length, uint8_t flags)
{
  warningInfoText = info;
  warningInfoLength = length;
  warningInfoFlags = flags;
}

static void openWarning(const char *message, uint8_t type, PopupFunc func)
{
  warningText = message;
  warningType = type;
  popupFunc = func;
}

void POPUP_WARNING(const char *message, const char *info)
{
  openWarning(message, WARNING_TYPE_ASTERISK, runPopupWarning);
  // The length is stored in a byte, so `strlen` is clamped to 255; a null info gives length 0.
  SET_WARNING_INFO(info, info ? (uint8_t)min_<size_t>(strlen(info), 255) : 0, 0);
}

void POPUP_INFORMATION(const char *message)
{
  openWarning(message, WARNING_TYPE_INFO, runPopupWarning);
  // Clears info left behind by an earlier `POPUP_WARNING`, which would otherwise be drawn under
  // this message.
  warningInfoText = nullptr;
}

void POPUP_CONFIRMATION(const char *message, PopupMenuHandler handler)
{
  if (warningText == message) return;  // already open: pages call this on every pass
  openWarning(message, WARNING_TYPE_CONFIRM, runPopupWarning);
  warningInfoText = nullptr;
  popupMenuHandler = handler;
  killAllEvents();
}

void POPUP_INPUT(const char *message, PopupFunc func)
{
  openWarning(message, WARNING_TYPE_INPUT, func);
  warningInfoText = nullptr;
}

void POPUP_MENU_ADD_ITEM(const char *text)
{
  // Adding items switches the menu back to internal offset mode, where `popupMenuOffset` indexes
  // the whole item array; items past `POPUP_MENU_MAX_LINES` are dropped without notice.
  popupMenuOffsetType = 0;
  if (popupMenuItemsCount < POPUP_MENU_MAX_LINES) popupMenuItems[popupMenuItemsCount++] = text;
}

void POPUP_MENU_TITLE(const char *text) { popupMenuTitle = text; }

void POPUP_MENU_SELECT_ITEM(uint8_t index)
{
  popupMenuSelectedItem = index > 0 ? (index < popupMenuItemsCount ? index : popupMenuItemsCount) : 0;
}

void POPUP_MENU_START(PopupMenuHandler handler)
{
  // Pages call this on every pass; a repeat with the same handler returns early, so
  // `killAllEvents` and the key sound run only when the handler changes.
  if (handler == popupMenuHandler) return;
  killAllEvents();
  audioKeyPress();
  popupMenuHandler = handler;
}

void runPopupWarning(event_t event)
{
  // Reset on every pass, so a confirmation answered without a handler reads 1 only until the next
  // call.
  warningResult = 0;
  drawMessageBox(warningText);
  if (warningInfoText) lcdDrawSizedText(16, 32, warningInfoText, warningInfoLength, warningInfoFlags);

  switch (warningType) {
    case WARNING_TYPE_INFO:
      lcdDrawText(LCD_W - 16, 42, STR_OK, RIGHT);
      break;
    case WARNING_TYPE_ASTERISK:
      lcdDrawText(16, 42, "[EXIT]");
      break;
    case WARNING_TYPE_CONFIRM:
      lcdDrawText(16, 42, STR_EXIT);
      lcdDrawText(LCD_W - 16, 42, STR_POPUPS_ENTER_EXIT, RIGHT);
      break;
    default:
      return;  // nothing to prompt, no keys taken
  }

  // Hiding the box is done by clearing `warningText`; the type falls back to `ASTERISK`, not
  // `NONE`.
  auto close = [] {
    warningText = nullptr;
    warningType = WARNING_TYPE_ASTERISK;
  };

  if (event == EVT_EXIT_BREAK) {
    // Only a confirmation reports EXIT to its handler, and only after `close()`, so the handler
    // may open another popup.
    PopupMenuHandler handler = warningType == WARNING_TYPE_CONFIRM ? popupMenuHandler : nullptr;
    close();
    if (handler) handler(STR_EXIT);
  } else if (event == EVT_ENTER_BREAK) {
    // The asterisk warning ignores ENTER; only EXIT dismisses it.
    if (warningType == WARNING_TYPE_ASTERISK) return;
    if (warningType == WARNING_TYPE_CONFIRM) {
      PopupMenuHandler handler = popupMenuHandler;
      close();
      // With no handler the answer is left in `warningResult` for the caller to poll.
      if (handler)
        handler(STR_OK);
      else
        warningResult = 1;
    } else {
      // INFO boxes close on ENTER without reporting anything.
      close();
    }
  }
}

static void closePopupMenu()
{
  popupMenuItemsCount = 0;
  popupMenuSelectedItem = 0;
  popupMenuOffset = 0;
  popupMenuTitle = nullptr;
}

const char *runPopupMenu(event_t event)
{
  const char *result = nullptr;
  // At most `MENU_MAX_DISPLAY_LINES` items are shown at once; 10 items show 6 plus a scrollbar.
  const uint8_t display_count = min_<uint16_t>(popupMenuItemsCount, MENU_MAX_DISPLAY_LINES);
  // Centres the frame vertically. Three items without a title give y = 29 - 12 = 17 and a frame
  // height of 9*3+2 = 29; a title moves it down by 3 and adds a band above.
  const coord_t y = popupMenuTitle ? 32 - 4 * display_count : 29 - 4 * display_count;

  if (popupMenuTitle) {
    lcdDrawFilledRect(29, y - 11, 154, 9 * display_count + 14, SOLID, ERASE);
    lcdDrawText(32, y - 8, popupMenuTitle, BOLD);
    // The bar's width comes from `lcdNextPos` after the title is drawn, so it spans the title.
    lcdDrawFilledRect(30, y - 10, lcdNextPos - 28, 11, SOLID, 0);
  } else {
    lcdDrawFilledRect(29, y - 1, 154, 9 * display_count + 4, SOLID, ERASE);
  }
  lcdDrawRect(30, y, 152, 9 * display_count + 2, SOLID, FORCE);

  // A damaged window position must not address beyond the item array.
  const unsigned base = popupMenuOffsetType == 0 ? popupMenuOffset : 0;
  // In external mode the owner's items already start at the visible window, so drawing starts from
  // slot 0.
  for (uint8_t i = 0; i < display_count; i++) {
    if (base + i >= POPUP_MENU_MAX_LINES) break;
    const char *text = popupMenuItems[base + i];
    if (text) lcdDrawText(36, y + 9 * i + 2, text);
    // The highlight compares the on-screen slot, not the item index.
    if (i == popupMenuSelectedItem) lcdDrawSolidFilledRect(31, y + 9 * i + 1, 150, 9);
  }
  if (popupMenuItemsCount > display_count)
    drawVerticalScrollbar(181, y + 1, 54, popupMenuOffset, popupMenuItemsCount, display_count);

  switch (event) {
    case EVT_MINUS_FIRST:
    case EVT_MINUS_REPT:
      // MINUS moves the selection down. At the end it wraps: with 10 items, offset 4 and slot 5,
      // 4+5+1 = 10 reaches the count, so item 0 and offset 0 follow.
      if (popupMenuOffset + popupMenuSelectedItem + 1 >= popupMenuItemsCount) {
        // past the last item: back to the top
        popupMenuSelectedItem = 0;
        if (popupMenuOffset) {
          popupMenuOffset = 0;
          // `STR_DELAYDOWN` tells the caller the window moved; in external mode the owner then
          // refills the visible items.
          result = STR_DELAYDOWN;
        }
      } else if (popupMenuSelectedItem + 1 < display_count) {
        popupMenuSelectedItem++;
      } else {
        popupMenuOffset++;
        result = STR_DELAYDOWN;
      }
      break;

    case EVT_PLUS_FIRST:
    case EVT_PLUS_REPT:
      if (popupMenuSelectedItem > 0) {
        popupMenuSelectedItem--;
      } else if (popupMenuOffset > 0) {
        popupMenuOffset--;
        result = STR_DELAYDOWN;
      } else {
        // PLUS at the very top wraps to the last item: with 10 items and 6 shown, slot 5 at offset
        // 4 selects item 9.
        popupMenuSelectedItem = display_count ? display_count - 1 : 0;
        if (popupMenuItemsCount > MENU_MAX_DISPLAY_LINES) {
          popupMenuOffset = popupMenuItemsCount - display_count;
          result = STR_DELAYDOWN;
        }
      }
      break;

    case EVT_ENTER_BREAK: {
      unsigned index = base + popupMenuSelectedItem;
      // An empty slot or an index beyond the array answers as EXIT.
      result = index < POPUP_MENU_MAX_LINES && popupMenuItems[index] ? popupMenuItems[index] : STR_EXIT;
      closePopupMenu();
      break;
    }

    case EVT_EXIT_BREAK:
      result = STR_EXIT;
      closePopupMenu();
      break;
  }
  return result;
}
