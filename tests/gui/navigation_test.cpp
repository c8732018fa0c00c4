// The page stack, the list engine and the value editor, driven by key events through the
// GUI pass as the menus task does.

#include <vector>

#include "gui_fixture.h"

namespace {

// A list page whose row table and row count the test sets.
const uint8_t *listRows = nullptr;
uint8_t listRowsMax = 0;
vertpos_t listRowCount = 0;

// Page handler that hands every event to the list engine with the table and row count set by
// openList. Because these are globals, openList must set them before open() runs the page.
void listPage(event_t event) { check(event, 0, nullptr, 0, listRows, listRowsMax, listRowCount); }

class ListPage : public GuiTest {
 protected:
  // N is taken from the array, so listRowsMax always equals the last index of the table. A
  // one-entry table gives 0. Each table here ends in the entry the tests want for all the
  // remaining rows.
  template <size_t N>
  void openList(const uint8_t (&rows)[N], vertpos_t count)
  {
    listRows = rows;
    listRowsMax = N - 1;
    listRowCount = count;
    open(listPage);
  }
  // A column of -1 means the whole row is selected, as on a line-by-line row before ENTER.
  static void expectCursor(int row, int col)
  {
    EXPECT_EQ(menuVerticalPosition, row);
    EXPECT_EQ(menuHorizontalPosition, col);
  }
};

}  // namespace

TEST_F(GuiTest, PushSavesTheRowAndPopBringsItBack)
{
  open(menuModelSelect);
  EXPECT_EQ(menuLevel, 1);
  EXPECT_TRUE(isModelMenuDisplayed());
  // A non-zero row on the first page, so the push has something to save in
  // menuVerticalPositions[1].
  menuVerticalPosition = 5;
  open(menuModelSetup);
  EXPECT_EQ(menuLevel, 2);
  EXPECT_EQ(menuVerticalPositions[1], 5);
  EXPECT_EQ(menuVerticalPosition, 0);  // a new page starts at the top

  // EXIT leaves only from the first row with no offset. The level drops only after the following
  // event-less pass.
  pass(EVT_EXIT_BREAK);  // first row, no offset: leaves the page
  pass();
  EXPECT_EQ(menuLevel, 1);
  EXPECT_EQ(currentPage(), menuModelSelect);
  EXPECT_EQ(menuVerticalPosition, 5);
}

// A long MENU from the main view opens the radio tools, and a long EXIT goes back to level 0. A
// short MENU then opens the model selection with the model menu shown.
TEST_F(GuiTest, RadioMenuIsRememberedFromTheMainView)
{
  pass(EVT_MENU_LONG);
  pass();
  EXPECT_EQ(currentPage(), menuRadioTools);
  EXPECT_FALSE(isModelMenuDisplayed());
  pass(EVT_KEY_LONG(KEY_EXIT));
  pass();
  EXPECT_EQ(menuLevel, 0);
  pass(EVT_MENU_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuModelSelect);
  EXPECT_TRUE(isModelMenuDisplayed());
}

TEST_F(GuiTest, StackNeitherOverflowsNorUnderflows)
{
  // Eight pushes stop at MENU_LEVELS - 1, and eight pops stop at 0, so neither end is crossed.
  for (int i = 0; i < 8; i++) pushMenu(menuModelSetup);
  EXPECT_EQ(menuLevel, MENU_LEVELS - 1);
  for (int i = 0; i < 8; i++) popMenu();
  EXPECT_EQ(menuLevel, 0);
  pushMenu(menuModelSetup);
  popMenu();
  // abortPopMenu undoes the pop just made, restoring level 1, and clears the pending menuEvent.
  abortPopMenu();
  EXPECT_EQ(menuLevel, 1);
  EXPECT_EQ(menuEvent, 0);
}

TEST_F(GuiTest, PageKeyWalksTheModelMenuRing)
{
  open(menuModelSelect);
  // A long PAGE steps backwards, and the PAGE key is left killed. A short PAGE steps forwards.
  pass(EVT_PAGE_LONG);  // before the first page comes the last
  pass();
  EXPECT_EQ(currentPage(), menuModelDisplay);
  EXPECT_EQ(keys[KEY_PAGE].keyState(), KSTATE_KILLED);
  pass(EVT_PAGE_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuModelSelect);
  pass(EVT_PAGE_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuModelSetup);
  EXPECT_EQ(menuLevel, 1);

  // A non-zero calibration state, and below it an edit in progress, each keep PAGE from changing
  // the page.
  menuCalibrationState = 1;  // calibration holds the page
  pass(EVT_PAGE_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuModelSetup);
  menuCalibrationState = 0;

  s_editMode = 1;  // so does an edit in progress
  pass(EVT_PAGE_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuModelSetup);
}

TEST_F(GuiTest, MenuLongOnAModelPageOpensTheChannelMonitor)
{
  // A long MENU pushes the channel monitor over the model page (level 2), and EXIT returns to that
  // page. On a radio page the same event changes nothing.
  open(menuModelMixAll);
  pass(EVT_MENU_LONG);
  pass();
  EXPECT_EQ(currentPage(), menuChannelsView);
  EXPECT_EQ(menuLevel, 2);
  pass(EVT_EXIT_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuModelMixAll);

  open(menuRadioSetup);  // not on the radio pages
  pass(EVT_MENU_LONG);
  pass();
  EXPECT_EQ(currentPage(), menuRadioSetup);
}

TEST_F(ListPage, ReadOnlyHeadRowsStartTheCursorLowerAndScrollBackToTheTop)
{
  // Rows 0 and 1 are read-only, so the cursor starts on row 2. MINUS moves down the list: eight
  // steps reach row 10. In a 7-row window that gives offset 10 - 7 + 1 = 4. Coming back up to row
  // 2 scrolls to offset 0, so the read-only head rows are shown again.
  static const uint8_t rows[] = {READONLY_ROW, READONLY_ROW, 0};
  openList(rows, 12);
  expectCursor(2, 0);
  for (int i = 0; i < 8; i++) pass(EVT_MINUS_FIRST);
  expectCursor(10, 0);
  EXPECT_EQ(menuVerticalOffset, 4);
  for (int i = 0; i < 8; i++) pass(EVT_PLUS_REPT);
  expectCursor(2, 0);
  EXPECT_EQ(menuVerticalOffset, 0);
}

TEST_F(ListPage, ExitReturnsToTheTopBeforeItLeaves)
{
  static const uint8_t rows[] = {0};
  pushMenu(menuModelSelect);
  pass();
  openList(rows, 20);
  // Twelve steps down reach row 12, which is offset 12 - 7 + 1 = 6.
  for (int i = 0; i < 12; i++) pass(EVT_MINUS_REPT);
  EXPECT_EQ(menuVerticalOffset, 6);
  // The first EXIT only returns the cursor and the window to the top, and the page stays at level
  // 2. The second EXIT, after a pass, pops.
  pass(EVT_EXIT_BREAK);
  expectCursor(0, 0);
  EXPECT_EQ(menuVerticalOffset, 0);
  EXPECT_EQ(menuLevel, 2);
  pass(EVT_EXIT_BREAK);
  pass();
  EXPECT_EQ(menuLevel, 1);
}

TEST_F(ListPage, LineByLineRowIsEnteredWithEnterAndLeftWithExit)
{
  // Row 1 is line by line, and its low bits 2 give columns 0 to 2. ENTER goes into the row without
  // starting an edit. MINUS and PLUS then move between columns and wrap inside the row. EXIT gives
  // back the whole-row cursor, and the next MINUS goes on to row 2.
  static const uint8_t rows[] = {0, NAVIGATION_LINE_BY_LINE | 2, 0};
  openList(rows, 3);
  pass(EVT_MINUS_FIRST);
  expectCursor(1, -1);  // the whole row
  pass(EVT_ENTER_BREAK);
  expectCursor(1, 0);
  EXPECT_EQ(s_editMode, 0);
  pass(EVT_MINUS_FIRST);
  pass(EVT_MINUS_FIRST);
  expectCursor(1, 2);
  pass(EVT_MINUS_FIRST);  // wraps within the row
  expectCursor(1, 0);
  pass(EVT_PLUS_FIRST);
  expectCursor(1, 2);
  pass(EVT_EXIT_BREAK);
  expectCursor(1, -1);
  pass(EVT_MINUS_FIRST);
  expectCursor(2, 0);
}

TEST_F(ListPage, ColumnsCarryOverToNeighbourRowsAndTheListWraps)
{
  // Row 0 has columns 0 to 1, row 1 has columns 0 to 2, row 2 is read-only and row 3 has a single
  // column. From (0,0), MINUS goes to (0,1), then (1,0), (1,1), (1,2), skips row 2 and reaches
  // (3,0). PLUS from column 0 goes to the last column of the previous selectable row, (1,2). At
  // either end the list wraps, (3,0) to (0,0) and back.
  static const uint8_t rows[] = {1, 2, READONLY_ROW, 0};
  openList(rows, 4);
  pass(EVT_MINUS_FIRST);
  expectCursor(0, 1);
  pass(EVT_MINUS_FIRST);
  expectCursor(1, 0);
  pass(EVT_MINUS_FIRST);
  pass(EVT_MINUS_FIRST);
  pass(EVT_MINUS_FIRST);  // skips the read-only row
  expectCursor(3, 0);
  pass(EVT_PLUS_FIRST);  // + from the first column: last column of the previous selectable row
  expectCursor(1, 2);
  pass(EVT_MINUS_FIRST);
  expectCursor(3, 0);
  pass(EVT_MINUS_FIRST);  // from the last row back to the first
  expectCursor(0, 0);
  pass(EVT_PLUS_FIRST);  // and back up to the last
  expectCursor(3, 0);
}

TEST_F(ListPage, EditModeHoldsTheCursor)
{
  static const uint8_t rows[] = {0};
  openList(rows, 5);
  // ENTER on a plain row starts an edit (mode 1). While it lasts, MINUS and PLUS leave the cursor
  // where it is.
  pass(EVT_ENTER_BREAK);
  EXPECT_EQ(s_editMode, 1);
  pass(EVT_MINUS_FIRST);
  pass(EVT_PLUS_FIRST);
  expectCursor(0, 0);
  pass(EVT_EXIT_BREAK);
  EXPECT_EQ(s_editMode, 0);
  EXPECT_EQ(menuLevel, 1);  // the first EXIT only ends the edit
  // A second ENTER ends the edit the first one started, so the mode is 0 again.
  pass(EVT_ENTER_BREAK);
  pass(EVT_ENTER_BREAK);
  EXPECT_EQ(s_editMode, 0);
}

TEST_F(ListPage, HiddenRowsAreNeitherShownNorCountedWhenScrolling)
{
  // rows 1..4 hidden: the cursor skips them, the window counts only visible rows
  static const uint8_t rows[] = {0, HIDDEN_ROW, HIDDEN_ROW, HIDDEN_ROW, HIDDEN_ROW, 0};
  // Starting from row 0, one MINUS skips the hidden rows 1 to 4 and lands on row 5. Offsets are
  // counted in visible rows only.
  openList(rows, 14);
  pass(EVT_MINUS_FIRST);
  expectCursor(5, 0);
  EXPECT_EQ(menuVerticalOffset, 0);
  for (int i = 0; i < 6; i++) pass(EVT_MINUS_FIRST);
  expectCursor(11, 0);
  EXPECT_EQ(menuVerticalOffset, 1);  // visible index 7 just passed the 7-row window
  for (int i = 0; i < 2; i++) pass(EVT_MINUS_FIRST);
  expectCursor(13, 0);
  // Row 13 is visible index 9, and 9 - 7 + 1 = 3.
  EXPECT_EQ(menuVerticalOffset, 3);
}

TEST_F(ListPage, AllRowsReadOnlyNeitherHangsNorMovesOutOfTheList)
{
  // Every row is read-only. The test checks only that each key returns, and that the cursor stays
  // below the row count.
  static const uint8_t rows[] = {READONLY_ROW};
  openList(rows, 4);
  pass(EVT_MINUS_FIRST);
  pass(EVT_PLUS_FIRST);
  EXPECT_LT(menuVerticalPosition, 4);
}

// ---------------------------------------------------------------------------
// Value editor

namespace {

// Availability predicate that accepts odd values, so each even value counts as unavailable.
bool oddOnly(int v) { return v & 1; }

// One checkIncDec call and what it must leave. held lists the keys pressed before the call, for
// chords. available may be null. ret is the sign of the change, 1 up, -1 down and 0 none, and the
// dirty mask follows it. pausedKey and killedKey are -1 when no key is expected.
struct IncDecCase {
  const char *name;
  int val, min, max;
  unsigned flags;
  event_t event;
  std::vector<uint8_t> held;
  const CheckIncDecStops *stops;
  IsValueAvailable available;
  int expected;
  int ret;
  int pausedKey;  // key whose repeat pauses, or -1
  int killedKey;  // key whose events are discarded, or -1
};

// Worked cases: with INCDEC_FASTREPT, a repeat from 50 gives 60, from 95 it stops at 100, and at
// 100 it is refused and PLUS is killed. Without the flag a repeat steps by one. A repeat from -1
// reaching the stop at 0 pauses PLUS, but reaching the range end does not. A chord changes the
// value even when it steps down, as 50 to -50 with ret -1 shows. With oddOnly and no odd value
// above 9 up to 10, the value stays at 9.
const IncDecCase incDecCases[] = {
    {"plus steps by one", 5, -100, 100, 0, EVT_PLUS_FIRST, {}, &stops100, nullptr, 6, 1, -1, -1},
    {"minus steps by one", 5, -100, 100, 0, EVT_MINUS_FIRST, {}, &stops100, nullptr, 4, -1, -1, -1},
    {"plus at the top is refused", 100, -100, 100, 0, EVT_PLUS_FIRST, {}, &stops100, nullptr, 100, 0, -1, KEY_PLUS},
    {"minus at the bottom is refused", -100, -100, 100, 0, EVT_MINUS_REPT, {}, &stops100, nullptr, -100, 0, -1,
     KEY_MINUS},
    {"fast repeat steps by ten", 50, -100, 100, INCDEC_FASTREPT, EVT_PLUS_REPT, {}, &stops100, nullptr, 60, 1, -1, -1},
    {"fast repeat stops at the top", 95, -100, 100, INCDEC_FASTREPT, EVT_PLUS_REPT, {}, &stops100, nullptr, 100, 1, -1,
     -1},
    {"fast repeat stops at the bottom", -93, -100, 100, INCDEC_FASTREPT, EVT_MINUS_REPT, {}, &stops100, nullptr, -100,
     -1, -1, -1},
    {"fast repeat at the top is refused", 100, -100, 100, INCDEC_FASTREPT, EVT_PLUS_REPT, {}, &stops100, nullptr, 100,
     0, -1, KEY_PLUS},
    {"first press is not fast", 50, -100, 100, INCDEC_FASTREPT, EVT_PLUS_FIRST, {}, &stops100, nullptr, 51, 1, -1, -1},
    {"repeat without fast flag", 50, -100, 100, 0, EVT_PLUS_REPT, {}, &stops100, nullptr, 51, 1, -1, -1},
    {"pause at the middle stop", -1, -100, 100, 0, EVT_PLUS_REPT, {}, &stops100, nullptr, 0, 1, KEY_PLUS, -1},
    {"no pause at the end", 99, -100, 100, 0, EVT_PLUS_REPT, {}, &stops100, nullptr, 100, 1, -1, -1},
    {"pause at an inner end stop", 99, -200, 200, 0, EVT_PLUS_REPT, {}, &stops100, nullptr, 100, 1, KEY_PLUS, -1},
    {"no pause without stops", -1, -100, 100, INCDEC_NOSTOPS, EVT_PLUS_REPT, {}, &stops100, nullptr, 0, 1, -1, -1},
    {"fast repeat jumps over stops", -5, -100, 100, INCDEC_FASTREPT, EVT_PLUS_REPT, {}, &stops100, nullptr, 5, 1, -1,
     -1},
    {"paired switch stops pause on the second", -54, -190, 190, 0, EVT_PLUS_REPT, {}, &stopsSwitch, nullptr, -53, 1,
     KEY_PLUS, -1},
    {"paired switch stops pass the first", -55, -190, 190, 0, EVT_PLUS_REPT, {}, &stopsSwitch, nullptr, -54, 1, -1, -1},
    {"unavailable values are skipped", 3, 0, 10, 0, EVT_PLUS_FIRST, {}, &stops100, oddOnly, 5, 1, -1, -1},
    {"no available value above", 9, 0, 10, 0, EVT_PLUS_FIRST, {}, &stops100, oddOnly, 9, 0, -1, KEY_PLUS},
    {"plus and minus negate", 50, -100, 100, 0, EVT_PLUS_FIRST, {KEY_PLUS, KEY_MINUS}, &stops100, nullptr, -50, -1, -1,
     KEY_MINUS},
    {"negation must stay in range", 50, 0, 100, 0, EVT_PLUS_FIRST, {KEY_PLUS, KEY_MINUS}, &stops100, nullptr, 50, 0,
     -1, KEY_PLUS},
    {"minus and enter jump to the top stop", 7, -200, 200, 0, EVT_MINUS_FIRST, {KEY_MINUS, KEY_ENTER}, &stops100,
     nullptr, 100, 1, -1, KEY_ENTER},
    {"top stop beyond the range gives the range", 7, -50, 50, 0, EVT_MINUS_FIRST, {KEY_MINUS, KEY_ENTER}, &stops100,
     nullptr, 50, 1, -1, -1},
    {"top stop taken down to an available value", 7, 0, 200, 0, EVT_MINUS_FIRST, {KEY_MINUS, KEY_ENTER}, &stops100,
     oddOnly, 99, 1, -1, -1},
    {"exit and page jump to the bottom stop", 7, -200, 200, 0, EVT_KEY_FIRST(KEY_EXIT), {KEY_EXIT, KEY_PAGE},
     &stops1000, nullptr, -200, -1, -1, KEY_PAGE},
    {"menu and page give zero", 7, -200, 200, 0, EVT_PAGE_FIRST, {KEY_MENU, KEY_PAGE}, &stops100, nullptr, 0, -1, -1,
     KEY_MENU},
    {"no chord on events of the menu key", 7, -200, 200, 0, EVT_MENU_FIRST, {KEY_MENU, KEY_PAGE}, &stops100, nullptr, 7,
     0, -1, -1},
    {"chords off", 50, -100, 100, INCDEC_NOCHORDS, EVT_PLUS_FIRST, {KEY_PLUS, KEY_MINUS}, &stops100, nullptr, 51, 1, -1,
     -1},
    {"enter toggles a yes/no field", 0, 0, 1, 0, EVT_ENTER_BREAK, {}, &stops100, nullptr, 1, 1, -1, -1},
    {"enter toggles it back", 1, 0, 1, 0, EVT_ENTER_BREAK, {}, &stops100, nullptr, 0, -1, -1, -1},
};

class CheckIncDecTable : public GuiTest, public ::testing::WithParamInterface<IncDecCase> {};

}  // namespace

TEST_P(CheckIncDecTable, Case)
{
  const IncDecCase &c = GetParam();
  // The held keys are pressed before the call so the chord checks inside checkIncDec see them.
  for (uint8_t key : c.held) simuSetKey(key, true);
  // Value keys act only in edit mode, as ValueKeysNeedTheEditMode shows.
  s_editMode = EDIT_MODIFY_FIELD;
  // EE_MODEL is added so that a change can be seen in storageDirtyMsk.
  int result = checkIncDec(c.event, c.val, c.min, c.max, c.flags | EE_MODEL, c.available, *c.stops);
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(checkIncDec_Ret, c.ret);
  EXPECT_EQ(storageDirtyMsk, c.ret ? EE_MODEL : 0);
  for (uint8_t key = 0; key < KEY_COUNT; key++) {
    // Each key is checked: only pausedKey may be in KSTATE_PAUSE, and -1 matches no key. For
    // killedKey the KSTATE_KILLED state is checked only on that one key.
    EXPECT_EQ(keys[key].keyState() == KSTATE_PAUSE, key == c.pausedKey) << "key " << int(key);
    if (key == c.killedKey) EXPECT_EQ(keys[key].keyState(), KSTATE_KILLED);
  }
  // The yes/no toggle by ENTER also ends the edit mode.
  if (c.min == 0 && c.max == 1 && c.event == EVT_ENTER_BREAK) EXPECT_EQ(s_editMode, 0);
}

// Test parameter names may hold only letters, digits and underscores, so "yes/no" becomes
// "yes_no".
INSTANTIATE_TEST_SUITE_P(Cases, CheckIncDecTable, ::testing::ValuesIn(incDecCases),
                         [](const auto &info) {
                           std::string name = info.param.name;
                           for (char &ch : name)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return name;
                         });

TEST_F(GuiTest, ValueKeysNeedTheEditMode)
{
  s_editMode = 0;
  EXPECT_EQ(checkIncDec(EVT_PLUS_FIRST, 5, 0, 10), 5);
  EXPECT_EQ(checkIncDec_Ret, 0);
}

TEST_F(GuiTest, CircularStepsWrapAndSkip)
{
  // Steps past max wrap to min and back (10 + 1 gives 0, 0 - 1 gives 10). Unavailable values are
  // skipped, also across the wrap: 9 + 1 skips 10 and 0 and gives 1. If no value is available the
  // input comes back unchanged. getFirstAvailable gives the first odd value at or above 2, which
  // is 3.
  EXPECT_EQ(circularIncDec(10, 1, 0, 10), 0);
  EXPECT_EQ(circularIncDec(0, -1, 0, 10), 10);
  EXPECT_EQ(circularIncDec(3, 1, 0, 10, oddOnly), 5);
  EXPECT_EQ(circularIncDec(9, 1, 0, 10, oddOnly), 1);
  EXPECT_EQ(circularIncDec(4, 1, 0, 10, [](int) { return false; }), 4);  // nothing available: unchanged
  EXPECT_EQ(getFirstAvailable(2, 10, oddOnly), 3);
}

TEST_F(GuiTest, SourceGroupPopupPicksTheGroup)
{
  s_editMode = EDIT_MODIFY_FIELD;
  int source = MIXSRC_MAX;
  // A long ENTER on a source field opens the group popup instead of changing the value.
  source = checkIncDec(EVT_ENTER_LONG, source, MIXSRC_FIRST_STICK, MIXSRC_LAST_CH, INCDEC_SOURCES | EE_MODEL);
  ASSERT_EQ(popupMenuItemsCount, 8);  // no inputs, GVars or sensors within this range
  EXPECT_STREQ(popupMenuItems[0], STR_MENU_STICKS);
  EXPECT_STREQ(popupMenuItems[7], STR_MENU_CHANNELS);

  // choose "Trims": down five times and ENTER, through the GUI pass
  for (int i = 0; i < 4; i++) pass(EVT_MINUS_FIRST);
  // Choosing an item closes the popup and only records the group's first source in
  // checkIncDecSelection.
  pass(EVT_ENTER_BREAK);
  EXPECT_EQ(popupMenuItemsCount, 0);
  EXPECT_EQ(checkIncDecSelection, MIXSRC_FIRST_TRIM);
  s_editMode = 0;
  // The recorded selection is taken by the next call, here with no event. That call also puts the
  // field back in edit mode and clears the selection.
  source = checkIncDec(0, source, MIXSRC_FIRST_STICK, MIXSRC_LAST_CH, INCDEC_SOURCES | EE_MODEL);
  EXPECT_EQ(source, MIXSRC_FIRST_TRIM);
  EXPECT_EQ(s_editMode, EDIT_MODIFY_FIELD);
  EXPECT_EQ(checkIncDecSelection, 0);
}

TEST_F(GuiTest, SwitchGroupPopupInvertsTheValue)
{
  // Gives the popup a logical switch to offer. Choosing that group gives the first one set, index
  // 3.
  g_model.logicalSw[3].func = LS_FUNC_VPOS;
  int swtch = SWSRC_SB2;
  swtch = checkIncDec(EVT_ENTER_LONG, swtch, SWSRC_FIRST, SWSRC_LAST, INCDEC_SWITCHES | EE_MODEL,
                      isSwitchAvailableInMixes, stopsSwitch);
  ASSERT_EQ(popupMenuItemsCount, 4);  // "Other" (ON) is not offered in mixes
  // Compared as pointers: the popup holds the string constants themselves.
  EXPECT_EQ(popupMenuItems[2], STR_MENU_LOGICAL_SWITCHES);
  EXPECT_EQ(popupMenuItems[3], STR_MENU_INVERT);
  EXPECT_EQ(s_editMode, EDIT_MODIFY_FIELD);

  // The handler is called directly, as if the item had been chosen. swtch is not updated, so the
  // invert acts on SWSRC_SB2.
  popupMenuHandler(STR_MENU_LOGICAL_SWITCHES);
  EXPECT_EQ(checkIncDec(0, swtch, SWSRC_FIRST, SWSRC_LAST, INCDEC_SWITCHES), SWSRC_FIRST_LOGICAL_SWITCH + 3);
  popupMenuHandler(STR_MENU_INVERT);
  EXPECT_EQ(checkIncDec(0, swtch, SWSRC_FIRST, SWSRC_LAST, INCDEC_SWITCHES), -SWSRC_SB2);
}

// ---------------------------------------------------------------------------
// Popups

namespace {

std::vector<std::string> handled;
// STR_DELAYDOWN is told apart by pointer, so it is recorded under a readable name.
void recordResult(const char *result) { handled.push_back(result == STR_DELAYDOWN ? "<delay>" : result); }
// Thirteen texts, one more than the menu keeps.
const char *const itemTexts[13] = {"one", "two", "three", "four", "five", "six", "seven",
                                   "eight", "nine", "ten", "eleven", "twelve", "thirteen"};

class Popups : public GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    // handled is global, so each test starts it empty.
    handled.clear();
  }
};

}  // namespace

TEST_F(Popups, MenuOfEightScrollsItsWindowOfSix)
{
  for (int i = 0; i < 8; i++) POPUP_MENU_ADD_ITEM(itemTexts[i]);
  POPUP_MENU_START(recordResult);
  EXPECT_TRUE(isEventCaughtByPopup());
  for (int i = 0; i < 5; i++) pass(EVT_MINUS_FIRST);
  // popupMenuSelectedItem counts inside the six-line window. The item is popupMenuOffset plus that
  // number.
  EXPECT_EQ(popupMenuSelectedItem, 5);
  EXPECT_TRUE(handled.empty());
  pass(EVT_MINUS_FIRST);  // past the window: it moves, the popup stays
  EXPECT_EQ(popupMenuOffset, 1);
  // Moving the window calls the handler with STR_DELAYDOWN, and the popup stays open.
  EXPECT_EQ(handled, (std::vector<std::string>{"<delay>"}));
  EXPECT_EQ(popupMenuItemsCount, 8);
  pass(EVT_MINUS_FIRST);
  pass(EVT_MINUS_FIRST);  // past the last: back to the top
  EXPECT_EQ(popupMenuOffset, 0);
  EXPECT_EQ(popupMenuSelectedItem, 0);
  pass(EVT_PLUS_FIRST);  // before the first: the last one
  EXPECT_EQ(popupMenuOffset, 2);
  EXPECT_EQ(popupMenuSelectedItem, 5);
  pass(EVT_ENTER_BREAK);
  EXPECT_EQ(handled.back(), "eight");
  EXPECT_FALSE(isEventCaughtByPopup());
  EXPECT_EQ(popupMenuOffset, 0);
}

TEST_F(Popups, MenuTakesTwelveItemsAndExitAnswersExit)
{
  for (const char *text : itemTexts) POPUP_MENU_ADD_ITEM(text);
  EXPECT_EQ(popupMenuItemsCount, POPUP_MENU_MAX_LINES);
  // An index past the items is stored as POPUP_MENU_MAX_LINES.
  POPUP_MENU_SELECT_ITEM(40);
  EXPECT_EQ(popupMenuSelectedItem, POPUP_MENU_MAX_LINES);
  POPUP_MENU_SELECT_ITEM(0);
  POPUP_MENU_START(recordResult);
  pass(EVT_EXIT_BREAK);
  EXPECT_EQ(handled, (std::vector<std::string>{"EXIT"}));
}

TEST_F(Popups, DamagedWindowPositionStaysInsideTheItems)
{
  POPUP_MENU_ADD_ITEM("one");
  POPUP_MENU_START(recordResult);
  // An offset far past the single item makes ENTER answer "EXIT" rather than an item text.
  popupMenuOffset = 500;
  pass(EVT_ENTER_BREAK);
  EXPECT_EQ(handled, (std::vector<std::string>{"EXIT"}));
}

TEST_F(Popups, ConfirmationAnswersOkOrExit)
{
  POPUP_CONFIRMATION("Delete model?", recordResult);
  EXPECT_TRUE(isEventCaughtByPopup());
  pass(EVT_ENTER_BREAK);
  EXPECT_FALSE(isEventCaughtByPopup());
  POPUP_CONFIRMATION("Delete model?", recordResult);
  pass(EVT_EXIT_BREAK);
  EXPECT_EQ(handled, (std::vector<std::string>{"[OK]", "EXIT"}));

  POPUP_CONFIRMATION("No handler", nullptr);
  popupMenuHandler = nullptr;
  pass(EVT_ENTER_BREAK);
  // With no handler the answer shows up only in warningResult.
  EXPECT_EQ(warningResult, 1);
}

TEST_F(Popups, WarningClosesOnlyWithExitAndInformationWithBoth)
{
  POPUP_WARNING("Bad file", "detail");
  // The length of the info text, "detail".
  EXPECT_EQ(warningInfoLength, 6);
  // ENTER is ignored by a warning, but it closes an information popup.
  pass(EVT_ENTER_BREAK);
  EXPECT_TRUE(isEventCaughtByPopup());
  pass(EVT_EXIT_BREAK);
  EXPECT_FALSE(isEventCaughtByPopup());

  POPUP_INFORMATION("Done");
  pass(EVT_ENTER_BREAK);
  EXPECT_FALSE(isEventCaughtByPopup());
}

TEST_F(Popups, PageBelowGetsNoKeysWhileAPopupIsOpen)
{
  // Static, because the lambda must capture nothing to serve as a plain page handler.
  static std::vector<event_t> seen;
  seen.clear();
  menuHandlers[0] = [](event_t event) { seen.push_back(event); };
  POPUP_INFORMATION("Done");
  pass(EVT_MINUS_FIRST);
  pass(EVT_ENTER_BREAK);
  pass(EVT_MINUS_FIRST);
  // While the popup is open, the page still runs but gets event 0. The MINUS after the popup
  // closes reaches it.
  EXPECT_EQ(seen, (std::vector<event_t>{0, 0, EVT_MINUS_FIRST}));
}

TEST_F(GuiTest, StatusLineSlidesUpAndBackDown)
{
  strcpy(statusLineMsg, "Saved");
  g_tmr10ms = 1000;
  showStatusLine();
  // Ten passes are enough for the line to slide up to its full height FH.
  for (int i = 0; i < 10; i++) pass();
  EXPECT_EQ(statusLineHeight, FH);
  // Advancing the tick counter by 301 lets the line slide back down, and FH passes bring it to 0.
  // statusLineTime is cleared one pass after that.
  g_tmr10ms += 301;
  for (int i = 0; i < FH; i++) pass();
  EXPECT_EQ(statusLineHeight, 0);
  EXPECT_NE(statusLineTime, 0u);
  pass();
  EXPECT_EQ(statusLineTime, 0u);
}

// ---------------------------------------------------------------------------
// Value-or-variable fields and the name editor

TEST_F(GuiTest, GVarFieldTurnsIntoAReferenceAndBack)
{
  g_model.flightModeData[0].gvars[1] = 40;
  int16_t weight = 60;
  // A long ENTER turns the number into a reference to GV1.
  weight = editGVarFieldValue(0, 0, weight, -500, 500, INVERS, 0, EVT_ENTER_LONG);
  EXPECT_EQ(weight, 1024);  // GV1
  // PLUS moves between variables only in edit mode.
  s_editMode = 1;
  weight = editGVarFieldValue(0, 0, weight, -500, 500, INVERS, 0, EVT_PLUS_FIRST);
  EXPECT_EQ(weight, 1024 + 1 - 2048);  // GV2, stored as k - d
  // Read through the reference, the field gives GV2's value in flight mode 0.
  EXPECT_EQ(getGVarFieldValue(weight, -500, 500, 0), 40);
  weight = editGVarFieldValue(0, 0, weight, -500, 500, INVERS, 0, EVT_ENTER_LONG);
  EXPECT_EQ(weight, 40);  // back to a number: the variable's value

  int8_t small = -1;  // a narrow field: references sit beyond +-117
  small = (int8_t)editGVarFieldValue(0, 0, small, -100, 100, INVERS, 0, EVT_ENTER_LONG);
  EXPECT_EQ(small, -128);
}

TEST_F(GuiTest, NameEditorStoresTrailingNulsAfterEditing)
{
  char name[10] = {'X', 'Y', 'Z', 0};
  s_editMode = 1;  // the list engine has just entered the field
  // ENTER on the entered field starts string editing at position 0.
  editName(0, 0, name, sizeof(name), EVT_ENTER_BREAK, true, 0, 0);
  EXPECT_EQ(s_editMode, EDIT_MODIFY_STRING);
  EXPECT_EQ(editNameCursorPos, 0);
  editName(0, 0, name, sizeof(name), EVT_PLUS_FIRST, true, 0, 2);  // X -> Y
  // Twenty-four MINUS steps bring 'Y' down to 'A'.
  for (char c = 'Y'; c > 'A'; c--) editName(0, 0, name, sizeof(name), EVT_MINUS_FIRST, true, 0, 2);
  EXPECT_EQ(name[0], 'A');
  editName(0, 0, name, sizeof(name), EVT_ENTER_BREAK, true, 0, 2);
  editName(0, 0, name, sizeof(name), EVT_MINUS_FIRST, true, 0, 2);  // Y -> X
  editName(0, 0, name, sizeof(name), EVT_MINUS_FIRST, true, 0, 2);
  // Two MINUS_FIRST steps take 'Y' to 'W', and 21 repeats then step one by one to 'B'.
  for (int i = 0; i < 21; i++) editName(0, 0, name, sizeof(name), EVT_MINUS_REPT, true, 0, 2);
  EXPECT_EQ(name[1], 'B');
  editName(0, 0, name, sizeof(name), EVT_ENTER_BREAK, true, 0, 2);
  // Sixty steps go past the space, and the value stays there.
  for (int i = 0; i < 60; i++) editName(0, 0, name, sizeof(name), EVT_MINUS_REPT, true, 0, 2);
  EXPECT_EQ(name[2], ' ');  // Z down to the space, the bottom of the character set
  editName(0, 0, name, sizeof(name), EVT_ENTER_BREAK, true, 0, 2);
  name[5] = ' ';
  // The cursor is now on position 3, a NUL, which counts as a space.
  editName(0, 0, name, sizeof(name), EVT_ENTER_LONG, true, 0, 2);  // long ENTER on a space ends
  EXPECT_EQ(s_editMode, 0);
  // One more call after the edit stores every trailing space as NUL, including position 2 and the
  // space written at 5.
  editName(0, 0, name, sizeof(name), 0, true, 0, 2);
  EXPECT_EQ(std::string(name, sizeof(name)), std::string("AB\0\0\0\0\0\0\0\0", 10));
  // Storing the name marks the model dirty.
  EXPECT_EQ(storageDirtyMsk, EE_MODEL);
}

TEST_F(GuiTest, NameEditorTogglesCaseAndSkipsOtherCharacters)
{
  char name[3] = {'a', '9', 0};
  s_editMode = EDIT_MODIFY_STRING;
  editNameCursorPos = 0;
  // A long ENTER toggles the case of the letter under the cursor.
  editName(0, 0, name, sizeof(name), EVT_ENTER_LONG, true, 0, 2);
  EXPECT_EQ(name[0], 'A');
  editNameCursorPos = 1;
  editName(0, 0, name, sizeof(name), EVT_PLUS_FIRST, true, 0, 2);
  EXPECT_EQ(name[1], 'A');  // ':' to '@' are not name characters
  editNameCursorPos = 2;
  editName(0, 0, name, sizeof(name), EVT_PLUS_FIRST, true, 0, 2);
  EXPECT_EQ(name[2], '-');  // NUL counts as a space
}

TEST_F(GuiTest, FlightModeMaskTogglesTheCursorColumn)
{
  menuHorizontalPosition = 3;
  s_editMode = 1;
  // Column 3 toggles bit 3: 0x001 ^ 0x008 = 0x009. The edit ends with it.
  uint16_t mask = editFlightModes(0, 0, EVT_ENTER_BREAK, 0x001, INVERS);
  EXPECT_EQ(mask, 0x009);
  EXPECT_EQ(s_editMode, 0);
  menuHorizontalPosition = 12;  // damaged column: nothing toggles
  s_editMode = 1;
  EXPECT_EQ(editFlightModes(0, 0, EVT_ENTER_BREAK, 0x009, INVERS), 0x009);
}
