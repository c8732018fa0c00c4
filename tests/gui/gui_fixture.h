#pragma once
// A stopped radio with default settings, a fresh default model, the main view at level 0
// and no popup; pass() runs one GUI pass of the menus task with one event.

#include <gtest/gtest.h>

#include <cstring>

#include "board_state.h"

inline void resetGuiState()
{
  resetBoardState();
  setModelDefaults(0);
  CLEAR_POPUP();
  warningType = 0;
  popupMenuOffset = 0;
  popupMenuSelectedItem = 0;
  popupMenuOffsetType = 0;
  checkIncDecSelection = 0;
  memset(menuHandlers, 0, sizeof(menuHandlers));
  memset(menuVerticalPositions, 0, sizeof(menuVerticalPositions));
  menuHandlers[0] = menuMainView;
  menuLevel = 0;
  menuEvent = 0;
  menuVerticalPosition = 0;
  menuHorizontalPosition = 0;
  menuVerticalOffset = 0;
  s_editMode = 0;
  menuCalibrationState = 0;
  storageDirtyMsk = 0;
  statusLineTime = 0;
  statusLineHeight = 0;
  gvarDisplayTimer = 0;
  mixerCurrentFlightMode = 0;
  telemetryReset();
  memset(timersStates, 0, sizeof(timersStates));
  memset(channelOutputs, 0, sizeof(channelOutputs));
  memset(ex_chans, 0, sizeof(ex_chans));
  memset(calibratedAnalogs, 0, sizeof(calibratedAnalogs));
  g_vbat100mV = 75;
  g_tmr10ms = 0;
  for (auto &key : keys) key.reset();
  while (getEvent(false) || getEvent(true)) {
  }
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { resetGuiState(); }
  void TearDown() override { resetGuiState(); }

  // One pass of the menus task's GUI with this key event.
  static void pass(event_t event = 0) { guiMain(event); }
  // Enters a page as pushMenu does, and delivers its entry event.
  static void open(MenuHandlerFunc page)
  {
    pushMenu(page);
    pass();
  }
  static MenuHandlerFunc currentPage() { return menuHandlers[menuLevel]; }
};
