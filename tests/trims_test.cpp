/*
 * Tests how trims are resolved through flight-mode chains by getTrimValue and setTrimValue, how
 * checkTrims turns trim-button events into steps, sounds and key states, and the instant-trim,
 * trim-to-offset and output-copy helpers. press() pushes a first or a repeat event for the button
 * that the radio's stick mode maps to the stick, and checkTrims then consumes it. trim() reads the
 * resolved value for the flight mode the mixer is currently in.
 */
#include "mixer_fixture.h"

class TrimsTest : public MixerTest {
 protected:
  // Trim button of logical stick `stick` in the radio's stick mode.
  static uint8_t trimKey(uint8_t stick, bool up) { return TRM_BASE + 2 * physicalStick(stick) + (up ? 1 : 0); }

  static void press(uint8_t stick, bool up, bool repeat = false)
  {
    uint8_t key = trimKey(stick, up);
    // A first press and a repeat behave differently at the centre stop, so the caller picks which
    // event to push.
    pushEvent(repeat ? EVT_KEY_REPT(key) : EVT_KEY_FIRST(key));
    checkTrims();
  }

  static void setTrim(uint8_t fm, uint8_t stick, int value, uint8_t mode)
  {
    g_model.flightModeData[fm].trim[stick].value = value;
    g_model.flightModeData[fm].trim[stick].mode = mode;
  }

  static int trim(uint8_t stick) { return getTrimValue(mixerCurrentFlightMode, stick); }
};

TEST_F(TrimsTest, ResolutionThroughFlightModes)
{
  // A mode reads as 2 × flight mode, plus 1 when the record's own value is added. FM2's mode 1
  // adds its 10 to FM0's 20, giving 30. FM3's mode 4 takes FM2's result. FM1's mode 2 points at
  // itself, so FM1 uses its own 7.
  setTrim(0, 0, 20, 0);
  setTrim(1, 0, 7, 2);                   // own
  setTrim(2, 0, 10, 1);                  // FM0 + own offset
  setTrim(3, 0, 99, 4);                  // FM2's (FM0 + 10)
  setTrim(4, 0, 5, TRIM_MODE_NONE);      // disabled
  setTrim(5, 0, 3, 2 * 6 + 1);           // FM6 + 3
  setTrim(6, 0, 4, 2 * 5 + 1);           // FM5 + 4: a loop
  setTrim(7, 0, 0, 0);                   // zeroed record: FM0's
  setTrim(8, 0, 11, 2 * 15);             // damaged mode number
  struct Case {
    uint8_t fm;
    int value;
  } cases[] = {{0, 20}, {1, 7}, {2, 30}, {3, 30}, {4, 0}, {5, 0}, {6, 0}, {7, 20}, {8, 20}, {9, 20}, {200, 20}};
  for (const Case &c : cases) EXPECT_EQ(getTrimValue(c.fm, 0), c.value) << "FM" << int(c.fm);

  // FM2 adds to FM0's 20, so 50 is kept as 30. A disabled trim and stick index 9 are refused with
  // false.
  EXPECT_TRUE(setTrimValue(2, 0, 50));
  EXPECT_EQ(g_model.flightModeData[2].trim[0].value, 30);  // stored as the offset to FM0
  EXPECT_EQ(getTrimValue(2, 0), 50);
  EXPECT_FALSE(setTrimValue(4, 0, 50));
  EXPECT_EQ(g_model.flightModeData[4].trim[0].value, 5);
  EXPECT_TRUE(setTrimValue(5, 0, 1));  // the loop ends without touching anything out of range
  EXPECT_FALSE(setTrimValue(0, 9, 1));
}

struct PressCase {
  const char *what;
  int8_t trimInc;
  bool extended;
  int before;
  bool up;
  int after;
  uint16_t sound;
  uint8_t keyState;  // 0 = unchanged
};

TEST_F(TrimsTest, ButtonSteps)
{
  // Steps are 1 for extra fine, 2 for fine, 4 for medium and 8 for coarse; exponential gives 16 at
  // 60 and 32 at 300. A step that would cross 0 stops at 0 and pauses the key. A step past ±125 is
  // refused and kills the key, but landing on 125 exactly is taken. Extended trims only sound the
  // max at 125 and go on up to 500.
  const PressCase cases[] = {
      {"fine up", TRIM_INC_FINE, false, 0, true, 2, AUDIO_LOG_TRIM_PRESS, 0},
      {"extra fine down", TRIM_INC_EXTRA_FINE, false, 0, false, -1, AUDIO_LOG_TRIM_PRESS, 0},
      {"medium", TRIM_INC_MEDIUM, false, 4, true, 8, AUDIO_LOG_TRIM_PRESS, 0},
      {"coarse", TRIM_INC_COARSE, false, -40, false, -48, AUDIO_LOG_TRIM_PRESS, 0},
      {"exponential at 60", TRIM_INC_EXPONENTIAL, false, 60, true, 76, AUDIO_LOG_TRIM_PRESS, 0},
      {"exponential capped", TRIM_INC_EXPONENTIAL, true, 300, true, 332, AUDIO_LOG_TRIM_PRESS, 0},
      {"centre stop", TRIM_INC_FINE, false, 1, false, 0, AU_TRIM_MIDDLE, KSTATE_PAUSE},
      {"centre stop across zero", TRIM_INC_COARSE, false, -3, true, 0, AU_TRIM_MIDDLE, KSTATE_PAUSE},
      {"max refused", TRIM_INC_FINE, false, 124, true, 124, AU_TRIM_MAX, KSTATE_KILLED},
      {"max reached", TRIM_INC_EXTRA_FINE, false, 124, true, 125, AU_TRIM_MAX, KSTATE_KILLED},
      {"min refused", TRIM_INC_MEDIUM, false, -123, false, -123, AU_TRIM_MIN, KSTATE_KILLED},
      {"extended passes 125", TRIM_INC_FINE, true, 124, true, 126, AU_TRIM_MAX, KSTATE_KILLED},
      {"extended goes on", TRIM_INC_FINE, true, 126, true, 128, AUDIO_LOG_TRIM_PRESS, 0},
      {"extended end", TRIM_INC_COARSE, true, 498, true, 500, AUDIO_LOG_TRIM_PRESS, 0},
  };
  for (const PressCase &c : cases) {
    // Keys are reset so that a paused or killed state left by the previous case does not carry
    // into this one.
    for (auto &k : keys) k.reset();
    audioEventLog.clear();
    g_model.trimInc = c.trimInc;
    g_model.extendedTrims = c.extended;
    setTrim(0, 1, c.before, 0);
    press(1, c.up);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(trim(1), c.after);
    EXPECT_EQ(audioEventLog.count, 1);
    EXPECT_TRUE(audioEventLog.contains(c.sound));
    if (c.keyState) EXPECT_EQ(keys[trimKey(1, c.up)].keyState(), c.keyState);
    // Every handled press shows the trims for 200 and sets the stick's bit in trimsDisplayMask.
    EXPECT_EQ(trimsDisplayTimer, 200);
    EXPECT_TRUE(trimsDisplayMask & (1u << 1));
  }
}

TEST_F(TrimsTest, CentreStopSequence)
{
  g_model.trimInc = TRIM_INC_FINE;
  setTrim(0, 3, 3, 0);
  // A fine step from 3 gives 1. The repeat would cross 0, so it stops at 0 and pauses the key. A
  // new first press then steps on to -2.
  press(3, false);
  EXPECT_EQ(trim(3), 1);
  press(3, false, true);
  EXPECT_EQ(trim(3), 0);
  EXPECT_EQ(keys[trimKey(3, false)].keyState(), KSTATE_PAUSE);
  press(3, false);
  EXPECT_EQ(trim(3), -2);
}

TEST_F(TrimsTest, ReleasesLongPressesAndOtherKeysAreIgnored)
{
  setTrim(0, 0, 10, 0);
  // Break and long events leave the trim at 10, and checkTrims leaves the KEY_PLUS event in the
  // queue.
  pushEvent(EVT_KEY_BREAK(trimKey(0, true)));
  checkTrims();
  pushEvent(EVT_KEY_LONG(trimKey(0, true)));
  checkTrims();
  pushEvent(EVT_KEY_FIRST(KEY_PLUS));
  checkTrims();
  EXPECT_EQ(trim(0), 10);
  EXPECT_EQ(getEvent(false), EVT_KEY_FIRST(KEY_PLUS));  // left for the menus
}

TEST_F(TrimsTest, DisabledTrimIgnoresButtonsSilently)
{
  setTrim(0, 2, 0, 0);
  g_model.flightModeData[1].swtch = SWSRC_SA2;
  setTrim(1, 2, 40, TRIM_MODE_NONE);
  simuSetSwitch(0, 1);
  // The cycle lets the mixer select flight mode 1 from the switch before the press. Its trim is
  // disabled, so the press changes nothing and plays nothing.
  cycle();
  ASSERT_EQ(mixerCurrentFlightMode, 1);
  audioEventLog.clear();
  press(2, true);
  EXPECT_EQ(trim(2), 0);
  EXPECT_EQ(g_model.flightModeData[1].trim[2].value, 40);
  EXPECT_EQ(audioEventLog.count, 0);
}

TEST_F(TrimsTest, IdleThrottleTrimStepsByFourWithoutCentreStop)
{
  uint8_t thr = MIXSRC_Thr - MIXSRC_Rud;
  // With thrTrim the throttle trim steps by 4 whatever trimInc says, so 2 becomes -2 with no stop
  // at 0. Once thrTrimSw moves the throttle trim to another stick, the throttle's own button steps
  // by the extra fine 1 again.
  g_model.thrTrim = 1;
  g_model.trimInc = TRIM_INC_EXTRA_FINE;
  setTrim(0, thr, 2, 0);
  press(thr, false);
  EXPECT_EQ(trim(thr), -2);
  EXPECT_FALSE(audioEventLog.contains(AU_TRIM_MIDDLE));
  g_model.thrTrimSw = 1;  // the elevator trim is the throttle trim now
  press(thr, true);
  EXPECT_EQ(trim(thr), -1);
}

TEST_F(TrimsTest, TrimAdjustingAGlobalVariable)
{
  g_model.gvars[3].min = 1024 - 5;   // lower bound -5
  g_model.gvars[3].max = 1024 - 6;   // upper bound 6
  g_model.gvars[3].popup = 1;
  g_model.flightModeData[0].gvars[3] = 5;
  // trimGvar sends stick 1's trim buttons to global variable 3. The press raises it from 5 to 6
  // and shows its popup for 100. The repeat at the bound of 6 only plays the max sound.
  trimGvar[1] = 3;
  setTrim(0, 1, 0, 0);
  press(1, true);
  EXPECT_EQ(g_model.flightModeData[0].gvars[3], 6);
  EXPECT_EQ(gvarLastChanged, 3);
  EXPECT_EQ(gvarDisplayTimer, 100);
  audioEventLog.clear();
  press(1, true, true);
  EXPECT_EQ(g_model.flightModeData[0].gvars[3], 6);
  EXPECT_TRUE(audioEventLog.contains(AU_TRIM_MAX));
  EXPECT_EQ(trim(1), 0);  // the trim itself is untouched
}

TEST_F(TrimsTest, InstantTrimTakesTheStickOffsets)
{
  uint8_t rudPhys = physicalStick(0);
  // A stick offset of 12 becomes a trim of 6 after one mixer cycle.
  simuSetAnalog(rudPhys, 12);
  cycle();
  instantTrim();
  EXPECT_EQ(trim(0), 6);
  EXPECT_TRUE(audioEventLog.contains(AU_WARNING2));

  // Within 9 units nothing moves; a line carrying another stick's trim cancels the stick.
  setTrim(0, 0, 0, 0);
  simuSetAnalog(rudPhys, 9);
  instantTrim();
  EXPECT_EQ(trim(0), 0);
  simuSetAnalog(rudPhys, 100);
  g_model.expoData[inputOfStick(0)].carryTrim = -2;
  instantTrim();
  EXPECT_EQ(trim(0), 0);
  // The throttle is never instant-trimmed.
  simuSetAnalog(physicalStick(2), 300);
  instantTrim();
  EXPECT_EQ(trim(2), 0);
}

TEST_F(TrimsTest, MoveTrimsToOffsets)
{
  uint8_t rudIn = inputOfStick(0);
  setTrim(0, 0, 20, 0);
  g_model.flightModeData[1].trim[0] = {30, 2};  // FM1's own: keeps its difference to FM0
  g_model.flightModeData[2].trim[0] = {5, 1};   // FM2 adds to FM0: untouched
  cycle();
  ASSERT_EQ(channelOutputs[rudIn], 40);
  // An FM0 trim of 20 shows as 40 on the output. Moving it gives an offset of 40 * 125 / 128 = 39
  // in integer division and sets FM0's trim to 0. FM1's own 30 becomes 10, so it stays 10 above
  // FM0. The output stays within 1 of 40.
  moveTrimsToOffsets();
  EXPECT_EQ(g_model.limitData[rudIn].offset, 40 * 125 / 128);
  EXPECT_EQ(getTrimValue(0, 0), 0);
  EXPECT_EQ(g_model.flightModeData[1].trim[0].value, 10);
  EXPECT_EQ(g_model.flightModeData[2].trim[0].value, 5);
  cycle();
  EXPECT_NEAR(channelOutputs[rudIn], 40, 1);
}

TEST_F(TrimsTest, CopySticksToOffsetKeepsTheOutputAtCentredSticks)
{
  uint8_t eleIn = inputOfStick(1);
  simuSetAnalog(physicalStick(1), 300);
  cycle();
  int16_t before = channelOutputs[eleIn];
  // The subtrim is set so that, with the stick back at centre, the output stays within 2 of the
  // value seen at 300.
  copySticksToOffset(eleIn);
  simuSetAnalog(physicalStick(1), 0);
  cycle();
  EXPECT_NEAR(channelOutputs[eleIn], before, 2);

  // A mix at full scale at centred sticks leaves the subtrim alone instead of dividing by zero.
  clearMixes();
  mix(0, 0, MIXSRC_MAX);
  g_model.limitData[0].offset = 17;
  cycle();
  copySticksToOffset(0);
  EXPECT_EQ(g_model.limitData[0].offset, 17);
  copySticksToOffset(40);
}

TEST_F(TrimsTest, CopyMinMaxToAllOutputs)
{
  g_model.limitData[3].min = 100;
  g_model.limitData[3].max = -200;
  g_model.limitData[3].ppmCenter = 12;
  g_model.limitData[9].offset = 33;
  // min, max and ppmCenter of output 3 go to every output, output 3 included, while offsets stay
  // as they were.
  copyMinMaxToOutputs(3);
  for (const LimitData &ld : g_model.limitData) {
    EXPECT_EQ(ld.min, 100);
    EXPECT_EQ(ld.max, -200);
    EXPECT_EQ(ld.ppmCenter, 12);
  }
  EXPECT_EQ(g_model.limitData[9].offset, 33);
}
