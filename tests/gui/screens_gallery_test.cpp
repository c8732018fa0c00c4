// Pictures of the main view, the channel monitor, the statistics page and a popup with a
// flying model's state (build/tests/screen-*.png, or into the directory in
// MORVEX_SCREENS_DIR; tools/menus-screenshots.sh writes them into doc/).

#include <cstdlib>
#include <string>

#include "gui_fixture.h"

namespace {

// Fills the model, timers, trims, analog inputs, switches, logical switches and outputs so that
// every pictured screen has content.
void flyingModelState()
{
  strncpy(g_model.header.name, "Extra 330SC", LEN_MODEL_NAME);
  strncpy(g_model.flightModeData[0].name, "Cruise", LEN_FLIGHT_MODE_NAME);

  g_model.timers[0].mode = TMRMODE_ON;
  strncpy(g_model.timers[0].name, "Flight", LEN_TIMER_NAME);
  g_model.timers[0].persistent = TIMER_PERSISTENT_FLIGHT;
  timersStates[0].val = 4 * 60 + 27;
  g_model.timers[1].mode = TMRMODE_THR;
  g_model.timers[1].start = 6 * 60;
  timersStates[1].val = 2 * 60 + 5;

  g_model.displayTrims = DISPLAY_TRIMS_ALWAYS;
  g_model.flightModeData[0].trim[0].value = 36;    // rudder
  g_model.flightModeData[0].trim[1].value = -52;   // elevator
  g_model.flightModeData[0].trim[2].value = 0;     // throttle
  g_model.flightModeData[0].trim[3].value = 130;   // aileron, extended

  calibratedAnalogs[STICK1] = 300;
  calibratedAnalogs[STICK2] = -1024;
  calibratedAnalogs[STICK3] = 600;
  calibratedAnalogs[STICK4] = -450;
  calibratedAnalogs[POT1] = 512;
  calibratedAnalogs[POT2] = -800;
  calibratedAnalogs[SLIDER1] = 0;
  calibratedAnalogs[SLIDER2] = 1024;
  simuSetSwitch(0, -1);
  simuSetSwitch(1, 1);
  simuSetSwitch(2, 0);
  simuSetSwitch(4, 1);
  simuSetSwitch(5, 1);
  simuSetSwitch(7, -1);

  for (int i : {0, 1, 2, 5, 9, 10, 11, 20, 31}) g_model.logicalSw[i].func = LS_FUNC_VPOS;

  // Twelve values are given, so channels 12 to 15 are 0.
  static const int16_t outputs[16] = {1024, -512, 256, 0, -1024, 733, -100, 50, 1500, -1500, 12, 900};
  for (int i = 0; i < 16; i++) {
    channelOutputs[i] = outputs[i];
    // The extended channel values are twice the outputs.
    ex_chans[i] = outputs[i] * 2;
  }
  strncpy(g_model.limitData[0].name, "Ail", LEN_CHANNEL_NAME);
  strncpy(g_model.limitData[1].name, "Ele", LEN_CHANNEL_NAME);
  strncpy(g_model.limitData[2].name, "Thr", LEN_CHANNEL_NAME);
  strncpy(g_model.limitData[3].name, "Rud", LEN_CHANNEL_NAME);

  g_vbat100mV = 78;
  requiredSpeakerVolume = 12;
  g_tmr10ms = 0;  // steady blink phase
}

std::string outputPath(const char *name)
{
  const char *dir = getenv("MORVEX_SCREENS_DIR");
  // The directory comes from the environment if set, otherwise from the test build directory.
  return std::string(dir ? dir : MORVEX_TEST_BINARY_DIR) + "/" + name;
}

void snapshot(const char *name)
{
  // An ASSERT in a void helper ends only the helper, but it still fails the test.
  ASSERT_TRUE(writeLcdPng(outputPath(name).c_str(), displayBuf, 4)) << name;
}

class ScreensGallery : public GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    flyingModelState();
    // The main view first gets the screen-entry event, so each test starts from an entered page.
    menuEvent = EVT_SCREEN_ENTRY;
    pass();
  }
};

}  // namespace

TEST_F(ScreensGallery, MainViewPanelsMonitorStatisticsAndPopup)
{
  g_model.view = VIEW_TIMERS;
  pass();
  snapshot("mainview-1.png");

  pass(EVT_PAGE_BREAK);
  ASSERT_EQ(g_model.view, VIEW_INPUTS);
  snapshot("mainview-2.png");

  pass(EVT_PAGE_BREAK);
  ASSERT_EQ(g_model.view, VIEW_SWITCHES);
  snapshot("mainview-3.png");

  // The third PAGE leaves the views for the channel monitor page. The page change shows only after
  // an extra pass.
  pass(EVT_PAGE_BREAK);
  pass();
  ASSERT_EQ(currentPage(), menuMainViewChannelsMonitor);
  snapshot("channels-monitor.png");

  pass(EVT_EXIT_BREAK);
  pass();
  ASSERT_EQ(currentPage(), menuMainView);
  // A long ENTER on the main view opens its popup, and EXIT closes it.
  pass(EVT_ENTER_LONG);
  snapshot("mainview-popup.png");
  pass(EVT_EXIT_BREAK);
  ASSERT_EQ(popupMenuItemsCount, 0);

  s_traceWr = 150;
  // take-off at full throttle, a cruise with a few climbs, a glide to landing
  for (int i = 0; i < THROTTLE_TRACE_LEN; i++)
    s_traceBuf[i] = (uint8_t)(i < 12 ? 30 : i < 120 ? 14 + (i % 30 < 6 ? 12 : 0) : i < 140 ? 8 : 2);
  // The trace values are 30 for the first 12 samples, then 14 up to sample 119, raised to 26 for
  // the first 6 of every 30. After that come 8 up to sample 139 and 2 for the rest.
  sessionTimer = 25 * 60 + 3;
  g_eeGeneral.globalTimer = 37 * 3600 + 12 * 60;
  s_timeCumThr = 14 * 60 + 40;
  // Sixteen times 9:02.
  s_timeCum16ThrP = 16 * (9 * 60 + 2);
  chainMenu(menuStatisticsView);
  pass();
  snapshot("statistics.png");
}
