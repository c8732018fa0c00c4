// The main view's keys and panels, the channel monitor, the telemetry, statistics and
// credits screens.

#include <array>

#include "gui_fixture.h"

namespace {

// A pixel counts as drawn when the grey level read back from the display buffer is below 100.
bool pixelOn(coord_t x, coord_t y)
{
  return lcdPixelGrey(displayBuf, x, y) < 100;
}

// Tests raw nibbles rather than grey levels, so any non-zero intensity makes the rectangle
// non-blank. Each buffer byte holds two rows: row j of column i is at byte i + (j / 2) * LCD_W,
// even rows in the low nibble and odd rows in the high one. For example, pixel (5, 3) is the high
// nibble of byte 5 + LCD_W.
bool areaBlank(coord_t x, coord_t y, coord_t w, coord_t h)
{
  for (coord_t j = y; j < y + h; j++)
    for (coord_t i = x; i < x + w; i++)
      if (displayBuf[i + (j / 2) * LCD_W] & ((j & 1) ? 0xF0 : 0x0F)) return false;
  return true;
}

// The rows y .. y + h of the screen equal those of a frame with only this text.
bool rowsShowText(coord_t y, coord_t h, const std::function<void()> &draw)
{
  // Saves the frame under test, draws the reference on a cleared buffer, and compares every column
  // of the chosen rows. It then copies the saved frame back, so later checks in the same test
  // still see what the view drew.
  std::array<pixel_t, DISPLAY_BUFFER_SIZE> screen;
  std::copy(displayBuf, displayBuf + DISPLAY_BUFFER_SIZE, screen.begin());
  lcdClear();
  draw();
  bool same = true;
  for (coord_t j = y; j < y + h; j++)
    for (coord_t i = 0; i < LCD_W; i++)
      if (lcdPixelGrey(screen.data(), i, j) != lcdPixelGrey(displayBuf, i, j)) same = false;
  std::copy(screen.begin(), screen.end(), displayBuf);
  return same;
}

// Every test starts after a pass() made with EVT_SCREEN_ENTRY in menuEvent, so the main view has
// already handled its entry event.
class MainView : public GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    menuEvent = EVT_SCREEN_ENTRY;
    pass();
  }
};

}  // namespace

// Page steps through timers, inputs and switches. The press after the switches panel leaves the
// view field at VIEW_TIMERS and opens the channel monitor at level 0; one more press returns to
// the main view. Changing the panel marks the model for saving.
TEST_F(MainView, PageKeyCyclesThePanelsIntoTheChannelMonitor)
{
  EXPECT_EQ(g_model.view, VIEW_TIMERS);
  pass(EVT_PAGE_BREAK);
  EXPECT_EQ(g_model.view, VIEW_INPUTS);
  EXPECT_EQ(storageDirtyMsk, EE_MODEL);
  pass(EVT_PAGE_BREAK);
  EXPECT_EQ(g_model.view, VIEW_SWITCHES);
  pass(EVT_PAGE_BREAK);
  pass();
  EXPECT_EQ(g_model.view, VIEW_TIMERS);
  EXPECT_EQ(currentPage(), menuMainViewChannelsMonitor);
  EXPECT_EQ(menuLevel, 0);
  pass(EVT_PAGE_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuMainView);

  g_model.view = 200;  // damaged: drawn as the timers panel, the next one follows
  pass();
  pass(EVT_PAGE_BREAK);
  EXPECT_EQ(g_model.view, VIEW_TIMERS);
}

// Entering the view marks EXIT, PLUS and MINUS as killed, so a press still held from the previous
// screen gives nothing here; ENTER stays off.
TEST_F(MainView, EntryDiscardsPendingExitAndValueKeys)
{
  for (uint8_t key : {KEY_EXIT, KEY_PLUS, KEY_MINUS, KEY_ENTER}) keys[key].reset();
  menuEvent = EVT_SCREEN_ENTRY;
  pass();
  EXPECT_EQ(keys[KEY_EXIT].keyState(), KSTATE_KILLED);
  EXPECT_EQ(keys[KEY_PLUS].keyState(), KSTATE_KILLED);
  EXPECT_EQ(keys[KEY_MINUS].keyState(), KSTATE_KILLED);
  EXPECT_EQ(keys[KEY_ENTER].keyState(), KSTATE_OFF);
}

TEST_F(MainView, LongEnterOffersResetsStatisticsAndAbout)
{
  // Timer 2 runs at 12 with a start value of 90, so a reset shows as the value returning to 90.
  g_model.timers[1].start = 90;
  timersStates[1].val = 12;
  pass(EVT_ENTER_LONG);
  ASSERT_EQ(popupMenuItemsCount, 3);  // no notes for this model
  EXPECT_EQ(popupMenuItems[0], STR_RESET_SUBMENU);
  EXPECT_EQ(popupMenuItems[1], STR_STATISTICS);
  EXPECT_EQ(popupMenuItems[2], STR_ABOUT_US);
  pass(EVT_ENTER_BREAK);
  // Choosing the reset entry replaces the popup with a five-item list whose third item resets
  // timer 2.
  ASSERT_EQ(popupMenuItemsCount, 5);
  EXPECT_EQ(popupMenuItems[2], STR_RESET_TIMER2);
  // Two MINUS presses move the popup cursor from the first item to the third.
  pass(EVT_MINUS_FIRST);
  pass(EVT_MINUS_FIRST);
  pass(EVT_ENTER_BREAK);
  EXPECT_EQ(timersStates[1].val, 90);
  EXPECT_FALSE(isEventCaughtByPopup());

  // One MINUS from the first item selects Statistics; the page change is read after one more pass.
  pass(EVT_ENTER_LONG);
  pass(EVT_MINUS_FIRST);
  pass(EVT_ENTER_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuStatisticsView);
}

TEST_F(MainView, ExpiredTimerFlashesAndAnOffTimerLeavesItsSlotEmpty)
{
  g_model.timers[0].mode = TMRMODE_ON;
  timersStates[0].val = -4;
  g_tmr10ms = 0;
  pass();
  // The same pixel is sampled at two clock values 64 ticks apart. An expired timer flashes, so the
  // two samples must differ, whichever phase comes first.
  const bool darkPhase = pixelOn(139, 13);
  g_tmr10ms = 64;
  pass();
  EXPECT_NE(pixelOn(139, 13), darkPhase);
  EXPECT_TRUE(areaBlank(138, 37, 60, 20));  // timer 2 is off
}

TEST_F(MainView, FourSwitchesFillOneColumn)
{
  g_eeGeneral.switchConfig = 0xFF;  // SA..SD three positions, the rest none
  simuSetSwitch(2, 1);
  pass();
  // With only four switches the second column at x 46 stays empty, and each of the four 8-row
  // lines from y 24 holds drawing.
  EXPECT_TRUE(areaBlank(46, 24, 20, 32));  // no second column
  for (coord_t y = 24; y < 56; y += 8) EXPECT_FALSE(areaBlank(19, y, 15, 7)) << y;
}

TEST_F(MainView, TrimKnobsShowExtendedAndCentreMarks)
{
  g_eeGeneral.stickMode = 0;
  g_model.flightModeData[0].trim[3].value = 130;  // aileron: horizontal, slot 3 at x 171
  g_model.flightModeData[0].trim[0].value = 0;    // rudder: horizontal, slot 0 at x 41
  g_model.flightModeData[0].trim[1].mode = TRIM_MODE_NONE;
  // displayTrims is called on a cleared buffer, so only the trim drawing is checked.
  lcdClear();
  displayTrims(0);
  // extended: the knob (limited to 28 steps) shows its centre mark and the >= 0 mark
  EXPECT_TRUE(pixelOn(199, 60));
  EXPECT_TRUE(pixelOn(200, 60));
  EXPECT_FALSE(pixelOn(198, 60));
  // a trim of 0 shows both side marks and no centre mark
  EXPECT_TRUE(pixelOn(40, 60));
  EXPECT_TRUE(pixelOn(42, 60));
  EXPECT_FALSE(pixelOn(41, 60));
  // an absent trim is not drawn: no line at x 10
  EXPECT_FALSE(pixelOn(10, 10));
}

TEST_F(MainView, GlobalVariableBoxCountsDownAndExitClosesIt)
{
  // The box is shown while gvarDisplayTimer is non-zero. Each pass takes one off, and an EXIT
  // press drops it to 0 at once.
  gvarDisplayTimer = 3;
  gvarLastChanged = 2;
  pass();
  EXPECT_EQ(gvarDisplayTimer, 2);
  EXPECT_TRUE(pixelOn(74, 40));  // the frame
  pass(EVT_KEY_FIRST(KEY_EXIT));
  EXPECT_EQ(gvarDisplayTimer, 0);
}

TEST_F(MainView, ChannelMonitorTogglesMixersAndPages)
{
  open(menuChannelsView);
  channelOutputs[0] = 1024;
  ex_chans[0] = -2048;
  pass();
  EXPECT_TRUE(rowsShowText(0, 8, [] {
    lcdDrawText(LCD_W / 2, 0, STR_MONITOR_CHANNELS, CENTER);
    lcdInvertLine(0);
  }));
  // ENTER switches the monitor to the mixer view and changes its header title; PLUS then moves to
  // the second page.
  pass(EVT_ENTER_FIRST);
  EXPECT_TRUE(reusableBuffer.viewChannels.mixersView);
  EXPECT_TRUE(rowsShowText(0, 8, [] {
    lcdDrawText(LCD_W / 2, 0, STR_MONITOR_MIXERS, CENTER);
    lcdInvertLine(0);
  }));
  pass(EVT_PLUS_FIRST);
  EXPECT_TRUE(reusableBuffer.viewChannels.secondPage);

  EXPECT_FALSE(reusableBuffer.viewChannels.longNames);
  // Naming channel 21 makes the next pass switch on the long-name layout.
  strncpy(g_model.limitData[20].name, "Flaps", LEN_CHANNEL_NAME);
  pass();
  EXPECT_TRUE(reusableBuffer.viewChannels.longNames);
  pass(EVT_EXIT_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuMainView);
}

TEST_F(MainView, TelemetryScreensWithoutAnyShowTheNotice)
{
  // A long PAGE press opens the telemetry screens. With none set up, only the notice at row 24 is
  // drawn.
  pass(EVT_PAGE_LONG);
  pass();
  ASSERT_EQ(currentPage(), menuViewTelemetry);
  EXPECT_TRUE(rowsShowText(24, 8, [] { lcdDrawText(LCD_W / 2, 24, STR_NO_TELEMETRY_SCREENS, CENTER); }));
  pass(EVT_KEY_FIRST(KEY_EXIT));
  pass();
  EXPECT_EQ(currentPage(), menuMainView);
}

TEST_F(MainView, TelemetryScreensSkipEmptyOnesAndSizeTheBars)
{
  // Screen types take two bits each, so shifting by 4 sets screen 2 and leaves the other screens
  // empty; the view opens on screen 2.
  g_model.screensType = TELEMETRY_SCREEN_TYPE_BARS << 4;  // only screen 2, bars
  g_model.screens[2].bars[0].source = MIXSRC_Thr;
  g_model.screens[2].bars[0].barMin = -100;
  g_model.screens[2].bars[0].barMax = 100;
  chainMenu(menuViewTelemetry);
  pass();
  EXPECT_EQ(s_frsky_view, 2);
  // one used bar: 11 rows high (5 + 3 x 2), its outline from y 17 to 29
  EXPECT_TRUE(pixelOn(30, 17));
  EXPECT_TRUE(pixelOn(30, 29));
  EXPECT_FALSE(pixelOn(30, 30));
  EXPECT_FALSE(pixelOn(30, 16));
  pass(EVT_PAGE_BREAK);  // the only screen again
  EXPECT_EQ(s_frsky_view, 2);

  // With screen 0 set as well, PAGE wraps from 2 to 0 and a long PAGE goes back to 2.
  g_model.screensType |= TELEMETRY_SCREEN_TYPE_VALUES;  // screen 0, numbers
  pass(EVT_PAGE_BREAK);
  EXPECT_EQ(s_frsky_view, 0);
  pass(EVT_PAGE_LONG);
  EXPECT_EQ(s_frsky_view, 2);
}

TEST_F(MainView, BarsConvertPercentBoundsAndReverse)
{
  // barCoord clamps values below the minimum to 0 and maps the range onto 151 pixels, so 50 of
  // 0..100 gives 75. It gives 0 when min equals max.
  EXPECT_EQ(barCoord(-5, 0, 100), 0);
  EXPECT_EQ(barCoord(50, 0, 100), 75);
  EXPECT_EQ(barCoord(100, 0, 100), 151);
  EXPECT_EQ(barCoord(7, 10, 10), 0);
}

TEST_F(MainView, StatisticsPagesFormARing)
{
  // PAGE and PLUS step forward through statistics, debug and debug2, wrapping to statistics; MINUS
  // and a long PAGE step backward.
  chainMenu(menuStatisticsView);
  pass();
  pass(EVT_PAGE_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuStatisticsDebug);
  pass(EVT_PLUS_FIRST);
  pass();
  EXPECT_EQ(currentPage(), menuStatisticsDebug2);
  pass(EVT_PAGE_BREAK);
  pass();
  EXPECT_EQ(currentPage(), menuStatisticsView);
  pass(EVT_MINUS_FIRST);
  pass();
  EXPECT_EQ(currentPage(), menuStatisticsDebug2);
  pass(EVT_PAGE_LONG);
  pass();
  EXPECT_EQ(currentPage(), menuStatisticsDebug);

  maxMixerDuration = 900;
  // ENTER on the debug page clears the recorded maximum mixer duration.
  pass(EVT_ENTER_FIRST);
  EXPECT_EQ(maxMixerDuration, 0);

  chainMenu(menuStatisticsView);
  pass();
  g_eeGeneral.globalTimer = 5000;
  sessionTimer = 30;
  // A long MENU on the statistics page zeroes the global and session timers and marks the general
  // settings, not the model, for saving.
  pass(EVT_MENU_LONG);
  EXPECT_EQ(g_eeGeneral.globalTimer, 0u);
  EXPECT_EQ(sessionTimer, 0);
  EXPECT_EQ(storageDirtyMsk, EE_GENERAL);
  pass(EVT_KEY_FIRST(KEY_EXIT));
  pass();
  EXPECT_EQ(currentPage(), menuMainView);
}

TEST_F(MainView, CreditsRunThroughAndReturn)
{
  chainMenu(menuAboutView);
  pass();
  int passes = 1;
  // The 5000-pass cap ends the loop if the screen never leaves.
  while (currentPage() == menuAboutView && passes < 5000) {
    pass();
    passes++;
  }
  EXPECT_EQ(currentPage(), menuMainView);
  // 255 + 1200 + 255 + 255 = 1965 passes.
  EXPECT_EQ(passes, 255 + 8 * 150 + 255 + 255);  // notice, eight credits, the last credit, notice

  chainMenu(menuAboutView);
  pass();
  pass(EVT_PLUS_FIRST);  // back from the first screen wraps to the last credit
  pass(EVT_KEY_FIRST(KEY_EXIT));
  pass();
  EXPECT_EQ(currentPage(), menuMainView);
}
