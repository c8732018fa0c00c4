// The list engine (cursor, columns, scrolling, page changes) and the value editor.

#include <cstdlib>

#include "morvex.h"

// Stop tables must be ascending, because `min()` and `max()` read their ends; reaching an inner
// stop while stepping pauses the key repeat in `checkIncDec`.
static const int stops100Values[] = {-100, 0, 100};
static const int stops1000Values[] = {-1000, 0, 1000};
// Adjacent pairs such as -54, -53 act as one stop: only the second value reached in the direction
// of travel pauses.
static const int stopsSwitchValues[] = {-190, -54, -53, -46, -45, -26, -25, 0, 27, 28, 45, 46, 53, 54, 190};
const CheckIncDecStops stops100 = {3, stops100Values};
const CheckIncDecStops stops1000 = {3, stops1000Values};
const CheckIncDecStops stopsSwitch = {15, stopsSwitchValues};

// +1 after an increase, -1 after a decrease, 0 when the value did not change.
int8_t checkIncDec_Ret;
// The next `checkIncDec` call with source or switch flags applies this value and resets it to 0.
int checkIncDecSelection;

// ---------------------------------------------------------------------------
// Row tables

namespace {

// Read-only view of a page's row table. Each row has one entry holding its highest column index,
// or `HIDDEN_ROW` or `READONLY_ROW`, possibly with `NAVIGATION_LINE_BY_LINE` set.
struct RowTable {
  const uint8_t *horTab;
  uint8_t horTabMax;

  uint8_t col(int row) const
  {
    // Without a table every row has the single column 0.
    if (!horTab) return 0;
    // Rows past `horTabMax` reuse the last entry, so trailing rows of one kind are described once.
    return horTab[row < 0 ? 0 : (row > horTabMax ? horTabMax : row)];
  }
  uint8_t maxcol(int row) const
  {
    uint8_t c = col(row);
    // The two marker values are passed through unchanged so callers can tell them from column
    // counts.
    return c >= HIDDEN_ROW ? c : uint8_t(c & ~NAVIGATION_LINE_BY_LINE);
  }
  bool lineByLine(int row) const
  {
    uint8_t c = col(row);
    return c != READONLY_ROW && (c & NAVIGATION_LINE_BY_LINE);
  }
  // Any entry of 0x80 or more after the line bit is stripped is unselectable.
  bool selectable(int row) const { return maxcol(row) < 0x80; }
  bool hidden(int row) const { return col(row) == HIDDEN_ROW; }
};

}  // namespace

// Finds the first row whose entry is a column count. Returns 0 when there is no table or every row
// is hidden or read-only. EXIT and screen entry return to this row.
uint8_t MENU_FIRST_LINE_EDIT(const uint8_t *horTab, uint8_t horTabMax)
{
  if (!horTab) return 0;
  for (int row = 0; row <= horTabMax; row++)
    if (horTab[row] < HIDDEN_ROW) return row;
  return 0;
}

bool isPlusOrMinusEvent(event_t event)
{
  return event == EVT_PLUS_FIRST || event == EVT_PLUS_REPT || event == EVT_MINUS_FIRST ||
         event == EVT_MINUS_REPT;
}

void repeatLastCursorMove(event_t event)
{
  // A re-queued plus or minus event makes the cursor step again on a later pass; any other event
  // resets the column to 0.
  if (isPlusOrMinusEvent(event))
    pushEvent(event);
  else
    menuHorizontalPosition = 0;
}

static void onViewMenu(const char *result)
{
  // Popup answers are compared by address.
  if (result == STR_VIEW_CHANNELS)
    pushMenu(menuChannelsView);
  else if (result == STR_VIEW_NOTES)
    pushModelNotes();
}

// Handles one event for a list page: optional page tabs, cursor movement over the row table, then
// scrolling. It stores the new row and column in the shared cursor and returns the column, which
// is -1 while a line-by-line row is selected whole.
horzpos_t check(event_t event, uint8_t curr, const MenuHandlerFunc *menuTab, uint8_t menuTabSize,
                const uint8_t *horTab, uint8_t horTabMax, vertpos_t rowcount, uint8_t flags)
{
  const RowTable rows{horTab, horTabMax};
  int row = menuVerticalPosition;
  int col = menuHorizontalPosition;
  const int first = MENU_FIRST_LINE_EDIT(horTab, horTabMax);
  uint8_t maxcol = rows.maxcol(row);
  if (maxcol >= 0x80) maxcol = 0;  // a read-only row under the cursor has no columns to step

  if (menuTab && menuTabSize > 0) {
    int cc = curr;
    switch (event) {
      case EVT_PAGE_BREAK:
        // Page changes are refused while a value is being edited. PAGE steps forward and a long
        // PAGE steps back, both wrapping.
        if (s_editMode <= 0) cc = curr + 1 >= menuTabSize ? 0 : curr + 1;
        break;
      case EVT_PAGE_LONG:
        if (s_editMode < 1) {
          killEvents(event);
          cc = curr == 0 ? menuTabSize - 1 : curr - 1;
        }
        break;
      case EVT_MENU_LONG:
        // Only the model tab set opens the channels view; when the model has notes, a popup
        // chooses between the two.
        if (menuTab == menuTabModel) {
          killEvents(event);
          if (modelHasNotes()) {
            POPUP_MENU_ADD_ITEM(STR_VIEW_CHANNELS);
            POPUP_MENU_ADD_ITEM(STR_VIEW_NOTES);
            POPUP_MENU_START(onViewMenu);
          } else {
            pushMenu(menuChannelsView);
          }
        }
        break;
    }
    // Page switching is held back during calibration.
    if (cc != curr && !menuCalibrationState) chainMenu(menuTab[cc]);
    // Bit 0 of `flags` hides the page index.
    if (!(flags & 1)) drawScreenIndex(curr, menuTabSize, 0);
    lcdDrawFilledRect(0, 0, LCD_W, MENU_HEADER_HEIGHT, SOLID, FILL_WHITE | GREY_DEFAULT);
  }

  auto nextRow = [&]() {
    // Walks forward, wrapping to the first editable row, until a selectable row turns up; the
    // guard stops after rowcount+1 steps when none does. If the first editable row is the last
    // row, the cursor stays where it is.
    for (int guard = 0; guard <= rowcount; guard++) {
      if (row < rowcount - 1)
        row++;
      else if (first < rowcount - 1)
        row = first;
      if (rows.selectable(row)) break;
    }
    s_editMode = 0;
    // A line-by-line row is entered whole (column -1); other rows start at column 0.
    col = rows.lineByLine(row) ? -1 : 0;
  };
  auto prevRow = [&]() {
    for (int guard = 0; guard <= rowcount; guard++) {
      // Going back, the wrap runs from the first editable row to the last row.
      row = row > first ? row - 1 : rowcount - 1;
      if (rows.selectable(row)) break;
    }
    s_editMode = 0;
    // Moving up lands on the row's last column, so the cursor travels back through the columns.
    col = rows.lineByLine(row) ? -1 : (rows.selectable(row) ? rows.maxcol(row) : 0);
  };

  switch (event) {
    // Entry starts at the first editable row; returning from a sub-page keeps the row.
    case EVT_SCREEN_ENTRY:
      row = first;
      // fall through
    case EVT_SCREEN_RETURN:
      menuEntryTime = get_tmr10ms();
      s_editMode = 0;
      col = rows.lineByLine(row) ? -1 : 0;
      scrollbar_X = LCD_W - 1;
      break;

    case EVT_KEY_LONG(KEY_EXIT):
      s_editMode = 0;
      popMenu();
      break;

    // EXIT unwinds one level per press: first edit mode, then a selected column of a line-by-line
    // row, then the scroll position. Only from the first row at the top does it leave the page.
    case EVT_EXIT_BREAK:
      if (s_editMode >= 1) {
        s_editMode = 0;
      } else if (col >= 0 && rows.lineByLine(row)) {
        col = -1;
      } else if (menuVerticalOffset == 0 && row == first) {
        popMenu();
        break;
      } else {
        menuVerticalOffset = 0;
        row = first;
        col = rows.lineByLine(first) ? -1 : 0;
      }
      audioKeyPress();
      break;

    case EVT_ENTER_BREAK:
      // While a string is edited (mode 2), ENTER belongs to the string editor.
      if (s_editMode > 1) break;
      // On a whole line that has columns, ENTER steps into column 0; otherwise it toggles edit
      // mode.
      if (col == -1 && maxcol != 0)
        col = 0;
      else
        s_editMode = s_editMode <= 0 ? 1 : 0;
      audioKeyPress();
      break;

    case EVT_MINUS_FIRST:
    case EVT_MINUS_REPT:
      // While editing, these keys belong to `checkIncDec`.
      if (s_editMode != 0) break;
      if (event == EVT_MINUS_FIRST) audioKeyPress();
      // MINUS moves right through the columns, then down to the next row. On a line-by-line row it
      // moves between rows at column -1 and cycles through the columns inside the line.
      if (!rows.lineByLine(row)) {
        if (col < maxcol)
          col++;
        else
          nextRow();
      } else if (col == -1) {
        nextRow();
      } else if (maxcol > 0) {
        col = col < maxcol ? col + 1 : 0;
      }
      break;

    case EVT_PLUS_FIRST:
    case EVT_PLUS_REPT:
      if (s_editMode != 0) break;
      if (event == EVT_PLUS_FIRST) audioKeyPress();
      // PLUS mirrors MINUS.
      if (!rows.lineByLine(row)) {
        if (col >= 1)
          col--;
        else
          prevRow();
      } else if (col == -1) {
        prevRow();
      } else {
        col = col > 0 ? col - 1 : maxcol;
      }
      break;
  }

  // Scrolling over 7 visible body rows
  int linesCount = rowcount;
  // At the top of the list, including when the leading rows are hidden, the offset snaps to 0 and
  // the scrollbar length counts only the visible rows.
  if (row == 0 || (row == 1 && rows.col(0) >= HIDDEN_ROW) ||
      (row == 2 && rows.col(0) >= HIDDEN_ROW && rows.col(1) >= HIDDEN_ROW)) {
    menuVerticalOffset = 0;
    linesCount = 0;
    for (int r = 0; r < rowcount; r++)
      if (!rows.hidden(r)) linesCount++;
  } else if (!horTab) {
    // Without a table the offset is a plain row index that keeps the cursor inside the 7 body
    // lines: row 9 at offset 0 gives offset 3.
    if (row > menuVerticalOffset + NUM_BODY_LINES - 1)
      menuVerticalOffset = row - (NUM_BODY_LINES - 1);
    else if (row < menuVerticalOffset)
      menuVerticalOffset = row;
  } else if (rowcount >= NUM_BODY_LINES + 1) {
    // The offset counts visible rows: place the cursor row's visible index inside the window.
    int visibleIndex = 0, totalVisible = 0;
    for (int r = 0; r < rowcount; r++) {
      if (r == row) visibleIndex = totalVisible;
      if (!rows.hidden(r)) totalVisible++;
    }
    int offset = menuVerticalOffset;
    if (visibleIndex < offset) offset = visibleIndex;
    if (visibleIndex > offset + NUM_BODY_LINES - 1) offset = visibleIndex - (NUM_BODY_LINES - 1);
    menuVerticalOffset = offset;
    // With 10 visible rows, the cursor at visible index 8 and offset 0: 8 > 6 gives offset 2, and
    // linesCount = 2 + 7 + max(0, 10 - 9) = 10.
    linesCount = offset + NUM_BODY_LINES + max_(0, totalVisible - offset - NUM_BODY_LINES);
  }

  // A `scrollbar_X` of 0 hides the scrollbar.
  if (scrollbar_X && linesCount > NUM_BODY_LINES)
    drawVerticalScrollbar(scrollbar_X, MENU_HEADER_HEIGHT, LCD_H - MENU_HEADER_HEIGHT, menuVerticalOffset,
                          linesCount, NUM_BODY_LINES);

  menuVerticalPosition = row;
  menuHorizontalPosition = col;
  return col;
}

void check_simple(event_t event, uint8_t curr, const MenuHandlerFunc *menuTab, uint8_t menuTabSize,
                  vertpos_t rowcount)
{
  check(event, curr, menuTab, menuTabSize, nullptr, 0, rowcount);
}

void check_submenu_simple(event_t event, uint8_t rowcount)
{
  check_simple(event, 0, nullptr, 0, rowcount);
}

// ---------------------------------------------------------------------------
// Value editor

int circularIncDec(int current, int inc, int min, int max, IsValueAvailable isValueAvailable)
{
  // An empty range leaves the value as it is.
  if (max < min) return current;
  const int start = current;
  // Tries at most one full lap and hands back the start value if nothing is accepted; with min 0,
  // max 3, current 3 and inc 1, the result is 0.
  for (long guard = 0; guard <= (long)max - min; guard++) {
    current += inc;
    if (current < min)
      current = max;
    else if (current > max)
      current = min;
    if (!isValueAvailable || isValueAvailable(current)) return current;
  }
  return start;
}

int getFirstAvailable(int min, int max, IsValueAvailable isValueAvailable)
{
  for (int value = min; value <= max; value++)
    if (!isValueAvailable || isValueAvailable(value)) return value;
  // When no value in the range is accepted, `min` is returned anyway.
  return min;
}

int checkIncDecMovedSwitch(int val)
{
  // Moved switches count only while a value is being edited.
  if (s_editMode <= 0) return val;
  int swtch = getMovedSwitch();
  if (!swtch) return val;
  if (swtch >= SWSRC_FIRST_SWITCH && swtch <= SWSRC_LAST_SWITCH) {
    SwitchInfo info = switchInfo(swtch);
    if (info.quot < NUM_SWITCHES && switchConfigOf(info.quot) == SWITCH_TOGGLE) {
      if (info.rem == 0) return val;  // back to rest: not a choice
      // For toggle switches, selecting the value already held gives swtch - 2 instead, so flipping
      // the switch repeatedly alternates between the two values.
      return swtch == val ? swtch - 2 : swtch;
    }
  }
  // Any other moved switch is taken as is.
  return swtch;
}

static void onSourceLongEnterPress(const char *result)
{
  // Inputs and telemetry jump to the first used entry; when there is none, no selection is made.
  if (result == STR_MENU_INPUTS) {
    for (int i = 0; i < MAX_INPUTS; i++)
      if (isInputAvailable(i)) {
        checkIncDecSelection = MIXSRC_FIRST_INPUT + i;
        return;
      }
  } else if (result == STR_MENU_STICKS) {
    checkIncDecSelection = MIXSRC_FIRST_STICK;
  } else if (result == STR_MENU_POTS) {
    checkIncDecSelection = MIXSRC_FIRST_POT;
  } else if (result == STR_MENU_MAX) {
    checkIncDecSelection = MIXSRC_MAX;
  } else if (result == STR_MENU_HELI) {
    checkIncDecSelection = MIXSRC_FIRST_HELI;
  } else if (result == STR_MENU_TRIMS) {
    checkIncDecSelection = MIXSRC_FIRST_TRIM;
  } else if (result == STR_MENU_SWITCHES) {
    checkIncDecSelection = MIXSRC_FIRST_SWITCH;
  } else if (result == STR_MENU_TRAINER) {
    checkIncDecSelection = MIXSRC_FIRST_TRAINER;
  } else if (result == STR_MENU_CHANNELS) {
    // Jumps to the first channel with mixes, or to `MIXSRC_FIRST_CH` when no channel has any.
    checkIncDecSelection = getFirstAvailable(MIXSRC_FIRST_CH, MIXSRC_LAST_CH, isSourceAvailable);
  } else if (result == STR_MENU_GVARS) {
    checkIncDecSelection = MIXSRC_FIRST_GVAR;
  } else if (result == STR_MENU_TELEMETRY) {
    for (int i = 0; i < MAX_TELEMETRY_SENSORS; i++)
      if (g_model.telemetrySensors[i].isAvailable()) {
        // Three entries per sensor, so this is the first entry of sensor i.
        checkIncDecSelection = MIXSRC_FIRST_TELEM + 3 * i;
        return;
      }
  }
}

static void onSwitchLongEnterPress(const char *result)
{
  // Invert stores a marker that `checkIncDec` turns into the negated current value; logical
  // switches jump to the first defined one, or to the first slot when none is defined.
  if (result == STR_MENU_SWITCHES_GROUP)
    checkIncDecSelection = SWSRC_FIRST_SWITCH;
  else if (result == STR_MENU_TRIMS_GROUP)
    checkIncDecSelection = SWSRC_FIRST_TRIM;
  else if (result == STR_MENU_LOGICAL_SWITCHES)
    checkIncDecSelection =
        SWSRC_FIRST_LOGICAL_SWITCH + getFirstAvailable(0, MAX_LOGICAL_SWITCHES - 1, isLogicalSwitchAvailable);
  else if (result == STR_MENU_OTHER)
    checkIncDecSelection = SWSRC_ON;
  else if (result == STR_MENU_INVERT)
    checkIncDecSelection = SWSRC_INVERT_SELECTION;
}

static bool anyInputUsed()
{
  for (int i = 0; i < MAX_INPUTS; i++)
    if (isInputAvailable(i)) return true;
  return false;
}

static void openSourceGroups(int i_min, int i_max, IsValueAvailable isValueAvailable)
{
  // A group is listed when its first value lies in the editor's range; inputs, GVars and telemetry
  // also need something to offer.
  auto within = [&](int v) { return v >= i_min && v <= i_max; };
  if (within(MIXSRC_FIRST_INPUT) && anyInputUsed()) POPUP_MENU_ADD_ITEM(STR_MENU_INPUTS);
  if (within(MIXSRC_FIRST_STICK)) POPUP_MENU_ADD_ITEM(STR_MENU_STICKS);
  if (within(MIXSRC_FIRST_POT)) POPUP_MENU_ADD_ITEM(STR_MENU_POTS);
  if (within(MIXSRC_MAX)) POPUP_MENU_ADD_ITEM(STR_MENU_MAX);
  if (within(MIXSRC_FIRST_HELI)) POPUP_MENU_ADD_ITEM(STR_MENU_HELI);
  if (within(MIXSRC_FIRST_TRIM)) POPUP_MENU_ADD_ITEM(STR_MENU_TRIMS);
  if (within(MIXSRC_FIRST_SWITCH)) POPUP_MENU_ADD_ITEM(STR_MENU_SWITCHES);
  if (within(MIXSRC_FIRST_TRAINER)) POPUP_MENU_ADD_ITEM(STR_MENU_TRAINER);
  if (within(MIXSRC_FIRST_CH)) POPUP_MENU_ADD_ITEM(STR_MENU_CHANNELS);
  if (within(MIXSRC_FIRST_GVAR) && (!isValueAvailable || isValueAvailable(MIXSRC_FIRST_GVAR)))
    POPUP_MENU_ADD_ITEM(STR_MENU_GVARS);
  if (within(MIXSRC_FIRST_TELEM) && getTelemetrySensorsCount() > 0) POPUP_MENU_ADD_ITEM(STR_MENU_TELEMETRY);
  POPUP_MENU_START(onSourceLongEnterPress);
}

static void openSwitchGroups(int val, int i_min, int i_max, IsValueAvailable isValueAvailable)
{
  auto available = [&](int v) { return v >= i_min && v <= i_max && (!isValueAvailable || isValueAvailable(v)); };
  // Switches and trims need their whole range inside the editor's range; logical switches also
  // need at least one defined.
  if (i_min <= SWSRC_FIRST_SWITCH && i_max >= SWSRC_LAST_SWITCH) POPUP_MENU_ADD_ITEM(STR_MENU_SWITCHES_GROUP);
  if (i_min <= SWSRC_FIRST_TRIM && i_max >= SWSRC_LAST_TRIM) POPUP_MENU_ADD_ITEM(STR_MENU_TRIMS_GROUP);
  if (i_min <= SWSRC_FIRST_LOGICAL_SWITCH && i_max >= SWSRC_LAST_LOGICAL_SWITCH) {
    for (int i = 0; i < MAX_LOGICAL_SWITCHES; i++)
      if (isLogicalSwitchAvailable(i)) {
        POPUP_MENU_ADD_ITEM(STR_MENU_LOGICAL_SWITCHES);
        break;
      }
  }
  if (available(SWSRC_ON)) POPUP_MENU_ADD_ITEM(STR_MENU_OTHER);
  // Invert is offered only when the negated current value is itself allowed.
  if (available(-val)) POPUP_MENU_ADD_ITEM(STR_MENU_INVERT);
  POPUP_MENU_START(onSwitchLongEnterPress);
  // Keeps edit mode on, so the value picked later lands in this field.
  s_editMode = EDIT_MODIFY_FIELD;
}

// Edits one value per event within [i_min, i_max], skipping values that `isValueAvailable`
// rejects, and returns the new value for the caller to store. It also handles key chords,
// selection by moving a switch or source, pausing at stops, and the long-ENTER group popup.
int checkIncDec(event_t event, int val, int i_min, int i_max, unsigned int i_flags,
                IsValueAvailable isValueAvailable, const CheckIncDecStops &stops)
{
  int newval = val;
  auto available = [&](int v) { return !isValueAvailable || isValueAvailable(v); };

  // Chords: two keys held together jump to a value.
  if (!(i_flags & INCDEC_NOCHORDS) && IS_KEY_EVENT(event) && EVT_KEY_MASK(event)) {
    // Chords read the keys held right now rather than the event's own key, so pressing the second
    // key while the first is held triggers them.
    const uint32_t held = readKeys();
    auto both = [&](uint8_t a, uint8_t b) {
      const uint32_t mask = (1u << a) | (1u << b);
      return (held & mask) == mask;
    };
    bool chord = true;
    // PLUS+MINUS negates the value. MINUS+ENTER goes to the top stop clamped to `i_max`, then
    // walks down to an allowed value. EXIT+PAGE does the same from the bottom. MENU+PAGE gives 0
    // clamped into range. With `stops100` and range -50..200, MINUS+ENTER gives 100.
    if (both(KEY_PLUS, KEY_MINUS)) {
      if (-val >= i_min && -val <= i_max && available(-val)) newval = -val;
    } else if (both(KEY_MINUS, KEY_ENTER)) {
      newval = min_(i_max, stops.max());
      while (!available(newval) && newval > i_min) newval--;
    } else if (both(KEY_EXIT, KEY_PAGE)) {
      newval = max_(i_min, stops.min());
      while (!available(newval) && newval < i_max) newval++;
    } else if (both(KEY_MENU, KEY_PAGE)) {
      newval = limit(i_min, 0, i_max);
    } else {
      chord = false;
    }
    if (chord) {
      // Drops pending events of every chord key and clears the event, so nothing below acts on it.
      for (uint8_t key : {KEY_PLUS, KEY_MINUS, KEY_PAGE, KEY_MENU, KEY_ENTER, KEY_EXIT}) killEvents(key);
      event = 0;
    }
  }

  if (s_editMode > 0 && (event == EVT_PLUS_FIRST || event == EVT_PLUS_REPT)) {
    do {
      // Fast repeat jumps by up to 10 but not past `i_max`: from 95 with max 100 the step is 5.
      // `max_` keeps the step at least 1 once newval has passed `i_max`.
      int step = (IS_KEY_REPT(event) && (i_flags & INCDEC_FASTREPT)) ? min_(10, i_max - newval) : 1;
      newval += max_(step, 1);
    } while (!available(newval) && newval <= i_max);
    // Running past the limit while looking for an allowed value restores the old value and sounds
    // an error.
    if (newval > i_max) {
      newval = val;
      killEvents(event);
      audioKeyError();
    }
  } else if (s_editMode > 0 && (event == EVT_MINUS_FIRST || event == EVT_MINUS_REPT)) {
    do {
      int step = (IS_KEY_REPT(event) && (i_flags & INCDEC_FASTREPT)) ? min_(10, newval - i_min) : 1;
      newval -= max_(step, 1);
    } while (!available(newval) && newval >= i_min);
    if (newval < i_min) {
      newval = val;
      killEvents(event);
      audioKeyError();
    }
  }

  // A 0..1 field toggles on ENTER and leaves edit mode at once.
  if (i_min == 0 && i_max == 1 && event == EVT_ENTER_BREAK) {
    s_editMode = 0;
    newval = val ? 0 : 1;
  }

  if (i_flags & INCDEC_SWITCHES) newval = checkIncDecMovedSwitch(newval);

  if ((i_flags & INCDEC_SOURCES) && s_editMode > 0) {
    // Moving a stick, pot or switch while editing selects it; multipos switch positions are left
    // out.
    int source = getMovedSource(i_min);
    if (!source) {
      int swtch = abs(getMovedSwitch());
      if (swtch && !(swtch >= SWSRC_FIRST_MULTIPOS_SWITCH && swtch <= SWSRC_LAST_MULTIPOS_SWITCH))
        source = switchToMix(swtch);
    }
    if (source && source >= i_min && source <= i_max) newval = source;
  }

  // A group picked in the popup on an earlier pass
  if ((i_flags & (INCDEC_SOURCES | INCDEC_SWITCHES)) && checkIncDecSelection != 0) {
    if (i_flags & INCDEC_SOURCES) {
      newval = checkIncDecSelection;
      // `MIXSRC_MAX` is applied without entering edit mode; other groups leave the field in edit
      // mode for further stepping.
      if (newval != MIXSRC_MAX) s_editMode = EDIT_MODIFY_FIELD;
    } else {
      newval = checkIncDecSelection == SWSRC_INVERT_SELECTION ? -val : checkIncDecSelection;
      s_editMode = EDIT_MODIFY_FIELD;
    }
    checkIncDecSelection = 0;
  }

  if (newval != val) {
    // Pauses the key repeat when a step lands on an inner stop; the ends of the range never pause.
    // With `stops100` on -100..100, stepping down from 1 to 0 pauses, since -1 is not a stop.
    if (!(i_flags & INCDEC_NOSTOPS) && newval != i_max && newval != i_min && stops.contains(newval) &&
        isPlusOrMinusEvent(event)) {
      // Of two adjacent stops, only the far one in the travel direction pauses: rising from -55 to
      // -54 goes on because -53 is a stop, and -53 then pauses.
      bool pause = newval > val ? !stops.contains(newval + 1) : !stops.contains(newval - 1);
      if (pause) pauseEvents(event);
    }
    // Repeat steps make no key sound.
    if (!IS_KEY_REPT(event)) audioKeyPress();
    if (i_flags & (EE_GENERAL | EE_MODEL)) storageDirty(i_flags & (EE_GENERAL | EE_MODEL));
    checkIncDec_Ret = newval > val ? 1 : -1;
  } else {
    checkIncDec_Ret = 0;
  }

  if (event == EVT_ENTER_LONG) {
    // Long ENTER opens the group popup for source or switch fields; the choice arrives through
    // `checkIncDecSelection` on a later call.
    if (i_flags & INCDEC_SOURCES) {
      killEvents(event);
      checkIncDecSelection = 0;
      openSourceGroups(i_min, i_max, isValueAvailable);
    } else if (i_flags & INCDEC_SWITCHES) {
      killEvents(event);
      checkIncDecSelection = 0;
      openSwitchGroups(newval, i_min, i_max, isValueAvailable);
    }
  }

  return newval;
}
