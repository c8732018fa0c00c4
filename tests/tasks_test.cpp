#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "board_state.h"

using namespace std::chrono;

// Starts the real "mixer" and "menus" threads, lets them run for a second and stops them.
TEST(TasksIntegration, LoopsTurnAtTheirRatesAndStopCleanly)
{
  resetBoardState();
  simuInit();
  simuStart(false, nullptr, nullptr);
  ASSERT_TRUE(simuIsRunning());

  char name[16] = {};
  ASSERT_EQ(pthread_getname_np(mixerTaskId, name, sizeof(name)), 0);
  EXPECT_STREQ(name, "mixer");
  ASSERT_EQ(pthread_getname_np(menusTaskId, name, sizeof(name)), 0);
  EXPECT_STREQ(name, "menus");

  // Start-up is over once the menus loop has turned and the mixer computes.
  auto deadline = steady_clock::now() + seconds(5);
  while ((menusPassCount == 0 || mixerPassCount == 0) && steady_clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(5));
  ASSERT_GT(menusPassCount, 0u);
  ASSERT_GT(mixerPassCount, 0u);
  EXPECT_EQ(g_eeGeneral.unexpectedShutdown, 1);  // marked while running
  EXPECT_FALSE(s_pulses_paused);

  uint32_t mixer0 = mixerPassCount, menus0 = menusPassCount;
  auto t0 = steady_clock::now();
  std::this_thread::sleep_for(seconds(1));
  uint32_t mixerPasses = mixerPassCount - mixer0, menusPasses = menusPassCount - menus0;
  double elapsed = duration<double>(steady_clock::now() - t0).count();

  // About 200 mixer passes (5 ms) and 20 menus passes (50 ms) per second.
  EXPECT_GE(mixerPasses, 50 * elapsed) << "elapsed " << elapsed;
  EXPECT_LE(mixerPasses, 400 * elapsed) << "elapsed " << elapsed;
  EXPECT_GE(menusPasses, 5 * elapsed) << "elapsed " << elapsed;
  EXPECT_LE(menusPasses, 40 * elapsed) << "elapsed " << elapsed;

  auto stopStart = steady_clock::now();
  simuStop();  // joins both threads
  EXPECT_LT(steady_clock::now() - stopStart, seconds(1));
  EXPECT_FALSE(simuIsRunning());

  // The clean shutdown ran on the menus thread.
  EXPECT_EQ(g_eeGeneral.unexpectedShutdown, 0);
  EXPECT_TRUE(s_pulses_paused);
  EXPECT_EQ(watchdogTimeout, 2000u);
  RecordProperty("mixerPasses", (int)mixerPasses);
  RecordProperty("menusPasses", (int)menusPasses);
}

// The menus task may finish start-up before the mixer thread first runs: the mixer must not
// pause the pulses again behind its back, or it would idle for ever.
TEST(Tasks, MixerLeavesPulsesAsStartUpSetThem)
{
  resetBoardState();
  simu_shutdown = true;  // the mixer returns after its first wait
  s_pulses_paused = false;
  mixerTask(nullptr);
  EXPECT_FALSE(s_pulses_paused);
}
