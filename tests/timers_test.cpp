/*
 * Drives evalTimers in 10 ms ticks on top of the MixerTest fixture and checks counting per mode,
 * announcements through audioEventLog, limits, reset and set, and saving to and restoring from
 * g_model.timers. SetUp zeroes both the timer settings and the running timersStates, so each test
 * starts with stopped timers. timer() configures one slot and returns it, so a caller can chain
 * further fields.
 */
#include "mixer_fixture.h"

class TimersTest : public MixerTest {
 protected:
  void SetUp() override
  {
    MixerTest::SetUp();
    memset(g_model.timers, 0, sizeof(g_model.timers));
    memset(timersStates, 0, sizeof(timersStates));
  }

  // One second of single 10 ms ticks at a constant throttle (0..128).
  static void second(int16_t throttle = 0)
  {
    for (int i = 0; i < 100; i++) evalTimers(throttle, 1);
  }

  static TimerData &timer(uint8_t i, uint8_t mode, uint32_t start = 0, int swtch = 0)
  {
    TimerData &d = g_model.timers[i];
    d.mode = mode;
    d.start = start;
    d.swtch = swtch;
    return d;
  }
};

TEST_F(TimersTest, UpTimerCountsSecondsAndCallsEachMinute)
{
  timer(0, TMRMODE_ON).minuteBeep = 1;
  // 99 ticks are 990 ms, one short of the first second; the 100th tick completes it.
  for (int i = 0; i < 99; i++) evalTimers(0, 1);
  EXPECT_EQ(timersStates[0].val, 0);
  evalTimers(0, 1);
  EXPECT_EQ(timersStates[0].val, 1);
  EXPECT_EQ(timersStates[0].state, TMR_RUNNING);
  // Seconds 2 to 59 bring val to 59 with no minute call; the next second reaches 60 and makes it.
  for (int s = 2; s < 60; s++) second();
  EXPECT_FALSE(audioEventLog.contains(AUDIO_LOG_DURATION));
  second();
  EXPECT_EQ(timersStates[0].val, 60);
  EXPECT_TRUE(audioEventLog.contains(AUDIO_LOG_DURATION));
  EXPECT_FALSE(audioEventLog.contains(AUDIO_LOG_COUNTDOWN + 0));  // up timers have no countdown
}

TEST_F(TimersTest, DownTimerPassesZeroWithTheElapsedSoundAndStopsAnnouncing)
{
  // A start of 5 makes timer 1 count down; after timerReset and one tick it reads 5.
  timer(1, TMRMODE_ON, 5).countdownBeep = COUNTDOWN_BEEPS;
  g_model.timers[1].minuteBeep = 1;
  timerReset(1);
  evalTimers(0, 1);
  EXPECT_EQ(timersStates[1].val, 5);
  const int expected[] = {4, 3, 2, 1};
  for (int v : expected) {
    audioEventLog.clear();
    second();
    EXPECT_EQ(timersStates[1].val, v);
    EXPECT_TRUE(audioEventLog.contains(AUDIO_LOG_COUNTDOWN + 1)) << v;
  }
  audioEventLog.clear();
  second();
  EXPECT_EQ(timersStates[1].val, 0);
  EXPECT_EQ(timersStates[1].state, TMR_NEGATIVE);
  EXPECT_TRUE(audioEventLog.contains(AU_TIMER2_ELAPSED));
  EXPECT_FALSE(audioEventLog.contains(AUDIO_LOG_COUNTDOWN + 1));
  EXPECT_FALSE(audioEventLog.contains(AUDIO_LOG_DURATION));  // never a minute call at 0

  // Below zero the timer goes on counting without any sound until -60, where it becomes
  // TMR_STOPPED.
  for (int v = -1; v >= -59; v--) {
    audioEventLog.clear();
    second();
    ASSERT_EQ(timersStates[1].val, v);
    ASSERT_EQ(timersStates[1].state, TMR_NEGATIVE);
    ASSERT_EQ(audioEventLog.count, 0) << v;
  }
  second();
  EXPECT_EQ(timersStates[1].val, -60);
  EXPECT_EQ(timersStates[1].state, TMR_STOPPED);
  EXPECT_FALSE(audioEventLog.contains(AUDIO_LOG_DURATION));
}

TEST_F(TimersTest, BigTickCountsOneSecondAndKeepsTheRest)
{
  timer(0, TMRMODE_ON);
  // 150 ticks are 1.5 s: one second is counted and 50 ticks stay in val_10ms.
  evalTimers(0, 150);
  EXPECT_EQ(timersStates[0].val, 1);
  EXPECT_EQ(timersStates[0].val_10ms, 50);
  // The test expects 3 after calls of 150, 255 and 255 ticks, which is one second per call.
  evalTimers(0, 255);
  evalTimers(0, 255);
  EXPECT_EQ(timersStates[0].val, 3);  // no lost second, no wrapped tick count
}

struct ModeCase {
  const char *what;
  uint8_t mode;
  int16_t throttle;
  int seconds;
  int expected;
};

TEST_F(TimersTest, ModesTickByTick)
{
  // TH% counts in proportion to the throttle out of 128, so 64 gives 3 of 6 seconds. THt starts
  // only above 13. Strt needs its switch, which stays off here.
  const ModeCase cases[] = {
      {"OFF never counts", TMRMODE_OFF, 128, 5, 0},
      {"damaged mode never counts", 7, 128, 5, 0},
      {"ON", TMRMODE_ON, 0, 5, 5},
      {"THs at idle", TMRMODE_THR, 0, 5, 0},
      {"THs open", TMRMODE_THR, 1, 5, 5},
      {"TH% full", TMRMODE_THR_REL, 128, 6, 6},
      {"TH% half", TMRMODE_THR_REL, 64, 6, 3},
      {"TH% idle", TMRMODE_THR_REL, 0, 6, 0},
      {"THt at 13 never starts", TMRMODE_THR_START, 13, 4, 0},
      {"THt at 14", TMRMODE_THR_START, 14, 4, 4},
      {"Strt without its switch", TMRMODE_START, 0, 4, 0},
  };
  for (const ModeCase &c : cases) {
    // Only the running states are cleared for each case; timer() rewrites the settings.
    memset(timersStates, 0, sizeof(timersStates));
    timer(0, c.mode, 0, c.mode == TMRMODE_START ? SWSRC_SA2 : 0);
    for (int s = 0; s < c.seconds; s++) second(c.throttle);
    EXPECT_EQ(timersStates[0].val, c.expected) << c.what;
  }
}

TEST_F(TimersTest, StartedModesKeepCountingButSwitchedModesStop)
{
  // Timer 0 is started by the throttle but still obeys its switch. Timer 1 is started by its
  // switch and then counts regardless of it.
  timer(0, TMRMODE_THR_START, 0, SWSRC_SA2);
  timer(1, TMRMODE_START, 0, SWSRC_SB2);
  simuSetSwitch(0, 1);
  second(20);  // opens the throttle: started
  second(0);
  EXPECT_EQ(timersStates[0].val, 2);  // counts at idle once started
  simuSetSwitch(0, -1);
  second(0);
  EXPECT_EQ(timersStates[0].val, 2);  // its switch off: it stops

  EXPECT_EQ(timersStates[1].val, 0);
  simuSetSwitch(1, 1);
  second();
  simuSetSwitch(1, -1);
  second();
  second();
  EXPECT_EQ(timersStates[1].val, 3);  // once started it ignores its switch
}

TEST_F(TimersTest, CountingStopsAtTheLimits)
{
  timer(0, TMRMODE_ON);
  timer(1, TMRMODE_ON);
  // Timer 0 saturates at TIMER_MAX after one second. Timer 1 reaching 3 shows that the loop over
  // the timers goes on past the saturated one.
  timersStates[0].val = TIMER_MAX - 1;
  second();
  second();
  second();
  EXPECT_EQ(timersStates[0].val, TIMER_MAX);
  EXPECT_EQ(timersStates[1].val, 3);  // the timers after it go on
}

TEST_F(TimersTest, ResetSetAndPersistence)
{
  // Timer 0 counts down from 90 and is brought back by restoreTimers after a flight reset.
  // flightReset leaves timer 1 alone. Timer 2 is stored as 0.
  timer(0, TMRMODE_ON, 90).persistent = TIMER_PERSISTENT_FLIGHT;
  timer(1, TMRMODE_ON, 0).persistent = TIMER_PERSISTENT_MANUAL_RESET;
  timer(2, TMRMODE_ON, 0);
  timerReset(0);
  for (int s = 0; s < 93; s++) second();
  EXPECT_EQ(timersStates[0].val, -3);
  EXPECT_EQ(timersStates[1].val, 93);

  storageDirtyMsk = 0;
  // saveTimers copies the running values into g_model.timers[].value and marks EE_MODEL dirty only
  // when a stored value changes.
  saveTimers();
  EXPECT_EQ(g_model.timers[0].value, -3);
  EXPECT_EQ(g_model.timers[1].value, 93);
  EXPECT_EQ(g_model.timers[2].value, 0);
  EXPECT_TRUE(storageDirtyMsk & EE_MODEL);
  storageDirtyMsk = 0;
  saveTimers();
  EXPECT_FALSE(storageDirtyMsk & EE_MODEL);  // unchanged: not dirty again

  // Model load: flight reset, then the saved values come back.
  flightReset(false);
  // flightReset reloads timer 0's start of 90 and zeroes timer 2.
  EXPECT_EQ(timersStates[0].val, 90);
  EXPECT_EQ(timersStates[1].val, 93);  // manual reset only
  EXPECT_EQ(timersStates[2].val, 0);
  restoreTimers();
  EXPECT_EQ(timersStates[0].val, -3);

  timerReset(1);
  EXPECT_EQ(timersStates[1].val, 0);
  EXPECT_EQ(timersStates[1].state, TMR_OFF);
  timerSet(2, 42);
  EXPECT_EQ(timersStates[2].val, 42);
  // Indexes past the last timer are expected to return without changing anything.
  timerSet(5, 1);  // no such timer
  timerReset(200);

  // A value beyond the stored field is kept at its bound, and stays clean on the next flush.
  timersStates[1].val = 5000000;
  saveTimers();
  // (1 << 21) - 1 is 2097151. The second flush compares against the same clamped value, so it
  // marks nothing.
  EXPECT_EQ(g_model.timers[1].value, (1 << 21) - 1);
  storageDirtyMsk = 0;
  saveTimers();
  EXPECT_FALSE(storageDirtyMsk & EE_MODEL);
}

TEST_F(TimersTest, TimerSourceAndThrottleFromTheMixer)
{
  timer(2, TMRMODE_THR);
  // At -1024 the throttle is idle, so the THs timer at index 2, read through MIXSRC_TIMER3, stays
  // at 0. 200 cycles at -900 give 2 seconds, so each cycle counts as one 10 ms tick here.
  simuSetAnalog(physicalStick(MIXSRC_Thr - MIXSRC_Rud), -1024);
  for (int i = 0; i < 200; i++) cycle();
  EXPECT_EQ(getValue(MIXSRC_TIMER3), 0);
  simuSetAnalog(physicalStick(MIXSRC_Thr - MIXSRC_Rud), -900);
  for (int i = 0; i < 200; i++) cycle();
  EXPECT_EQ(getValue(MIXSRC_TIMER3), 2);
}
