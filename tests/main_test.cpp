/*
 * Drives guiMain and handleGui with recording page handlers at levels 0 and 1. Each handler logs
 * the events it gets, showing which event each pass delivers: a pending page event replaces the
 * key event and sets the cursor. A menu level or handler that is out of order falls back to level
 * 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board_state.h"

namespace {

std::vector<event_t> seenEvents;
void recordingPage(event_t event) { seenEvents.push_back(event); }

class GuiPass : public ::testing::Test {
 protected:
  void SetUp() override
  {
    resetBoardState();
    seenEvents.clear();
    CLEAR_POPUP();
    menuHandlers[0] = recordingPage;
    menuHandlers[1] = recordingPage;
    menuLevel = 1;
    menuEvent = 0;
  }
};

}  // namespace

TEST_F(GuiPass, PageEventReplacesTheKeyEventAndSetsTheCursor)
{
  menuVerticalPositions[1] = 4;
  menuVerticalPosition = 9;
  menuHorizontalPosition = 2;

  menuEvent = EVT_SCREEN_RETURN;
  guiMain(0x62);
  EXPECT_EQ(menuVerticalPosition, 4);  // the row saved for this level comes back
  EXPECT_EQ(menuHorizontalPosition, 0);
  EXPECT_EQ(menuEvent, 0);

  menuEvent = EVT_SCREEN_ENTRY;
  guiMain(0x62);
  EXPECT_EQ(menuVerticalPosition, 0);

  guiMain(0x62);  // without a page event the key event reaches the page
  EXPECT_EQ(seenEvents, (std::vector<event_t>{EVT_SCREEN_RETURN, EVT_SCREEN_ENTRY, 0x62}));
}

TEST_F(GuiPass, DamagedPageStackFallsBackToTheMainView)
{
  menuLevel = 9;
  handleGui(0x21);
  EXPECT_EQ(menuLevel, 0);
  EXPECT_EQ(seenEvents, (std::vector<event_t>{0x21}));

  // A null handler at level 2 also falls back to level 0, whose recording page still receives
  // 0x22.
  menuHandlers[2] = nullptr;
  menuLevel = 2;
  handleGui(0x22);
  EXPECT_EQ(menuLevel, 0);
  EXPECT_EQ(seenEvents.size(), 2u);
}
