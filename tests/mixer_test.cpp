/*
 * Checks the mixer path from simulated sticks and switches through calibration, input lines, mix
 * lines and limits to the outputs. Each test edits g_model or board state and calls cycle(), which
 * advances g_tmr10ms and runs one mixer cycle. It then reads calibratedAnalogs, anas,
 * channelOutputs, ex_chans, swOn or getValue; some tests call applyLimits or applyExpos directly.
 * Values use the scale where 1024 is 100 %.
 */
#include "mixer_fixture.h"

// Default model: each stick through its input line and its mix line to its channel.
TEST_F(MixerTest, DefaultModelCarriesEachStickToItsChannel)
{
  // The values around zero and at both ends check that the default path keeps the sign and full
  // scale unchanged.
  const int16_t positions[] = {-1024, -700, -1, 0, 1, 300, 1024};
  for (uint8_t stick = 0; stick < NUM_STICKS; stick++) {
    uint8_t input = inputOfStick(stick);
    // The default mix routes input n to channel n, so the input index also names the channel
    // checked below.
    ASSERT_LT(input, 4);
    for (int16_t pos : positions) {
      // All sticks are centred first, so only one moves and every other stick channel must read 0.
      for (uint8_t i = 0; i < NUM_STICKS; i++) simuSetAnalog(i, 0);
      simuSetAnalog(physicalStick(stick), pos);
      cycle();
      SCOPED_TRACE(testing::Message() << "stick " << int(stick) << " at " << pos);
      EXPECT_EQ(calibratedAnalogs[stick], pos);
      EXPECT_EQ(anas[input], pos);
      EXPECT_EQ(channelOutputs[input], pos);
      EXPECT_EQ(ex_chans[input], pos);
      for (uint8_t ch = 0; ch < 4; ch++)
        if (ch != input) EXPECT_EQ(channelOutputs[ch], 0);
    }
  }
}

TEST_F(MixerTest, StickModeAndThrottleReversalMapPhysicalSticks)
{
  // With stickMode 1 the throttle comes from STICK2. Reversing the throttle then negates the
  // calibrated value, so 600 becomes -600.
  g_eeGeneral.stickMode = 1;  // mode 2: physical stick 1 is the throttle
  simuSetAnalog(STICK2, 600);
  cycle();
  EXPECT_EQ(calibratedAnalogs[MIXSRC_Thr - MIXSRC_Rud], 600);
  g_model.throttleReversed = 1;
  cycle();
  EXPECT_EQ(calibratedAnalogs[MIXSRC_Thr - MIXSRC_Rud], -600);
}

// Bounds and offset are in tenths of a percent, with 1000 being 100 %; the input is on the 1024
// scale.
struct LimitCase {
  int16_t min, max, offset;  // tenths of a percent
  bool symetrical, revert;
  int32_t input;             // mix sum, RESX scale
  int16_t expected;
};

TEST_F(MixerTest, OutputLimits)
{
  // An offset of 100 is 10 %, and 102.4 gives 102. A plain offset moves the centre but still lets
  // ±1024 reach the ends; symetrical also moves the low end to -1024 + 102 = -922. A max of 800
  // gives 1024 * 0.8 = 819 and a min of -500 gives -512. Revert applies after the offset, so 0
  // becomes -102.
  const LimitCase cases[] = {
      {-1000, 1000, 0, false, false, 1024, 1024},
      {-1000, 1000, 0, false, false, 512, 512},
      {-1000, 1000, 100, false, false, -1024, -1024},
      {-1000, 1000, 100, false, false, 0, 102},
      {-1000, 1000, 100, false, false, 1024, 1024},
      {-1000, 1000, 100, true, false, 1024, 1024},
      {-1000, 1000, 100, true, false, -1024, -922},
      {-1000, 1000, 0, false, true, 700, -700},
      {-1000, 1000, 100, false, true, 0, -102},
      {-500, 800, 0, false, false, 1024, 819},
      {-500, 800, 0, false, false, -1024, -512},
      {-500, 800, 0, false, false, 4096, 819},  // beyond full scale: clamped to the limit
      {-1000, 1000, 0, false, false, -2000, -1024},
  };
  for (const LimitCase &c : cases) {
    LimitData &ld = g_model.limitData[5];
    // The stored limits are offsets from the defaults: min is kept as min + 1000 and max as max -
    // 1000. So -1000 and 1000 both store 0, and a max of 800 stores -200.
    ld.min = c.min + 1000;
    ld.max = c.max - 1000;
    ld.offset = c.offset;
    ld.symetrical = c.symetrical;
    ld.revert = c.revert;
    SCOPED_TRACE(testing::Message() << "min " << c.min << " max " << c.max << " ofs " << c.offset << " sym "
                                    << c.symetrical << " inv " << c.revert << " in " << c.input);
    // applyLimits takes the mix sum scaled by 256, so 1024 is passed as 262144.
    EXPECT_EQ(applyLimits(5, c.input * 256), c.expected);
  }
}

TEST_F(MixerTest, OverrideAndTrainerChannelsBypassLimits)
{
  g_model.limitData[2].revert = 1;
  // A safety value of -100 forces -1024 whatever the mix; SAFETY_NONE releases it.
  safetyCh[2] = -100;
  EXPECT_EQ(applyLimits(2, 262144), -1024);
  safetyCh[2] = SAFETY_NONE;
  EXPECT_EQ(applyLimits(2, 262144), -1024);  // reversed
  // With the trainer-channels function on, channel 3 comes from ppmInput only while
  // ppmInputValidityTimer is non-zero; 300 then reads as 600.
  activeFunctions = 1u << FUNCTION_TRAINER_CHANNELS;
  ppmInput[2] = 300;
  EXPECT_EQ(applyLimits(2, 262144), -1024);  // no valid signal
  ppmInputValidityTimer = 100;
  EXPECT_EQ(applyLimits(2, 262144), 600);
  EXPECT_EQ(applyLimits(20, 262144), 1024);  // no trainer channel 21: normal limits
  EXPECT_EQ(applyLimits(200, 262144), 0);    // no such channel
}

TEST_F(MixerTest, WeightOffsetAndMultiplex)
{
  clearMixes();
  simuSetAnalog(physicalStick(0), 1024);
  uint8_t in = inputOfStick(0);

  // Worked results with the stick at 1024. 50 % gives 512, and an offset of -20 % takes 204.8 off,
  // leaving 307. MAX multiplied at 50 % halves the 1024 line to 512. A replace line at 30 % gives
  // 307, and a following 10 % line adds 102 for 409. GV1 = 40 read through the weight gives 409.6,
  // shown as 409; through the negated offset it gives -410.
  struct Case {
    const char *what;
    void (*setup)(uint8_t in);
    int16_t expected;
  } cases[] = {
      {"50 %", [](uint8_t in) { mix(0, 0, MIXSRC_FIRST_INPUT + in, 50); }, 512},
      {"-100 %", [](uint8_t in) { mix(0, 0, MIXSRC_FIRST_INPUT + in, -100); }, -1024},
      {"offset", [](uint8_t in) { mix(0, 0, MIXSRC_FIRST_INPUT + in, 50).offset = -20; }, 307},
      {"multiply by MAX at 50 %",
       [](uint8_t in) {
         mix(0, 0, MIXSRC_FIRST_INPUT + in);
         // MLTPX_MUL scales what the channel holds so far by this line's value instead of adding
         // it.
         mix(1, 0, MIXSRC_MAX, 50).mltpx = MLTPX_MUL;
       },
       512},
      {"replace",
       [](uint8_t in) {
         mix(0, 0, MIXSRC_FIRST_INPUT + in);
         mix(1, 0, MIXSRC_MAX, 30).mltpx = MLTPX_REP;
       },
       307},
      {"add after replace",
       [](uint8_t in) {
         mix(0, 0, MIXSRC_FIRST_INPUT + in);
         mix(1, 0, MIXSRC_MAX, 30).mltpx = MLTPX_REP;
         mix(2, 0, MIXSRC_MAX, 10);
       },
       409},
      {"line switched off",
       [](uint8_t in) {
         mix(0, 0, MIXSRC_FIRST_INPUT + in, 50);
         mix(1, 0, MIXSRC_MAX, 30).swtch = SWSRC_SA2;
       },
       512},
      {"line off in this flight mode",
       [](uint8_t in) {
         mix(0, 0, MIXSRC_FIRST_INPUT + in, 50);
         // flightModes masks the modes where the line is off: bit 0 drops it in FM0, the active
         // mode, leaving 512.
         mix(1, 0, MIXSRC_MAX, 30).flightModes = 1;
       },
       512},
      {"function curve x>0 on the negative side",
       [](uint8_t in) {
         MixData &md = mix(0, 0, MIXSRC_MAX, -100);
         md.curve = {CURVE_REF_FUNC, CURVE_X_GT0};
       },
       -1024},
      {"differential after weight",
       [](uint8_t) { mix(0, 0, MIXSRC_MAX, -100).curve = {CURVE_REF_DIFF, 50}; },
       -512},
      {"weight from GV1 (40 %)",
       [](uint8_t) {
         g_model.flightModeData[0].gvars[0] = 40;
         // A weight of -1024 is read as GV1, not as a percentage; the offset of 1023 below is read
         // as -GV1.
         mix(0, 0, MIXSRC_MAX, -1024);
       },
       409},
      {"offset from -GV1",
       [](uint8_t) {
         g_model.flightModeData[0].gvars[0] = 40;
         mix(0, 0, MIXSRC_MAX, 0).offset = 1023;
       },
       -410},
      {"custom curve 1 (three points: -100, 100, -100)",
       [](uint8_t) {
         // The MAX source puts the curve input at 1024, which lands on the last point, -100 %.
         g_model.curves[0].points = -2;
         g_model.points[0] = -100;
         g_model.points[1] = 100;
         g_model.points[2] = -100;
         loadCurves();
         mix(0, 0, MIXSRC_MAX).curve = {CURVE_REF_CUSTOM, 1};
       },
       -1024},
      {"no line",
       [](uint8_t) {},
       0},
  };
  for (const Case &c : cases) {
    clearMixes();
    c.setup(in);
    cycle();
    EXPECT_EQ(channelOutputs[0], c.expected) << c.what;
    // Curves, points and GV1 are reset after each case so one case's setup does not reach the
    // next.
    memset(g_model.curves, 0, sizeof(g_model.curves));
    memset(g_model.points, 0, sizeof(g_model.points));
    g_model.flightModeData[0].gvars[0] = 0;
  }
}

TEST_F(MixerTest, ReplaceClearsActivityOfTheLinesBeforeIt)
{
  clearMixes();
  mix(0, 0, MIXSRC_MAX);
  mix(1, 0, MIXSRC_MAX, 20).mltpx = MLTPX_REP;
  g_model.mixData[1].swtch = SWSRC_SA2;
  // A warning level on a line of another channel sets mixWarning to that level.
  mix(2, 1, MIXSRC_MAX).mixWarn = 2;
  cycle();
  EXPECT_TRUE(swOn[0].activeMix);
  EXPECT_FALSE(swOn[1].activeMix);
  EXPECT_EQ(mixWarning, 2);
  simuSetSwitch(0, 1);
  cycle();
  EXPECT_FALSE(swOn[0].activeMix);
  EXPECT_TRUE(swOn[1].activeMix);
  EXPECT_EQ(channelOutputs[0], 204);
}

// Channels that feed channels: earlier ones in the same pass, later ones through more passes.
TEST_F(MixerTest, ChannelsFeedingChannelsFollowInTheSameCycle)
{
  uint8_t in = inputOfStick(0);
  struct Case {
    uint8_t stickCh, followerCh;
  } cases[] = {{0, 1}, {1, 0}, {3, 7}, {7, 3}};
  for (const Case &c : cases) {
    clearMixes();
    // lines stay sorted by channel
    if (c.stickCh < c.followerCh) {
      mix(0, c.stickCh, MIXSRC_FIRST_INPUT + in);
      mix(1, c.followerCh, MIXSRC_CH1 + c.stickCh, 50);
    }
    else {
      mix(0, c.followerCh, MIXSRC_CH1 + c.stickCh, 50);
      mix(1, c.stickCh, MIXSRC_FIRST_INPUT + in);
    }
    // One cycle at rest, then the move, so the follower's 400 (50 % of 800) must come from the
    // same cycle as the stick's 800.
    simuSetAnalog(physicalStick(0), 0);
    cycle();
    simuSetAnalog(physicalStick(0), 800);
    cycle();
    SCOPED_TRACE(testing::Message() << "CH" << c.stickCh + 1 << " = stick, CH" << c.followerCh + 1 << " follows");
    EXPECT_EQ(channelOutputs[c.stickCh], 800);
    EXPECT_EQ(channelOutputs[c.followerCh], 400);
  }
}

TEST_F(MixerTest, ChannelLoopStopsAfterFivePasses)
{
  clearMixes();
  // CH1 takes CH2 plus 10 % and CH2 takes CH1, a loop whose sum only grows until the limit.
  mix(0, 0, MIXSRC_CH1 + 1);
  mix(1, 0, MIXSRC_MAX, 10);
  mix(2, 1, MIXSRC_CH1);
  cycle();
  // pass 1: CH1 = 0 + 10 % (last cycle's CH2 = 0), CH2 = CH1; each further pass adds 10 % to both
  EXPECT_NEAR(channelOutputs[0], 5 * 102, 3);
  cycle();
  // The second cycle starts from the first cycle's 510 and adds about five more steps of 102.
  EXPECT_NEAR(channelOutputs[0], 10 * 102, 6);
  for (int i = 0; i < 20; i++) cycle();
  EXPECT_EQ(channelOutputs[0], 1024);  // saturates at the limit, never runs away
}

TEST_F(MixerTest, ConditionalLineWaitsForItsDelayUp)
{
  clearMixes();
  MixData &md = mix(0, 0, MIXSRC_MAX);
  md.swtch = SWSRC_SA2;
  // Delays count tenths of a second: delayUp 10 holds the old value for 100 ticks and delayDown 5
  // for 50.
  md.delayUp = 10;
  md.delayDown = 5;
  firstCycle();
  EXPECT_EQ(channelOutputs[0], 0);
  simuSetSwitch(0, 1);
  expectHeld(100, 0, 0);
  cycle();
  EXPECT_EQ(channelOutputs[0], 1024);
  simuSetSwitch(0, -1);
  expectHeld(50, 0, 1024);  // switching off still applies while delaying
  cycle();
  EXPECT_EQ(channelOutputs[0], 0);
}

TEST_F(MixerTest, UnconditionalDelayHoldsThePreviousValueUntilTheSourceRests)
{
  clearMixes();
  uint8_t in = inputOfStick(0);
  MixData &md = mix(0, 0, MIXSRC_FIRST_INPUT + in);
  md.delayUp = 10;
  simuSetAnalog(physicalStick(0), 0);
  firstCycle();
  simuSetAnalog(physicalStick(0), 3);  // within the dead band: no delay
  cycle();
  EXPECT_EQ(channelOutputs[0], 3);
  simuSetAnalog(physicalStick(0), 500);
  // The move to 500 is held. The further move to 600 restarts the delay, so 3 stays for 100 more
  // ticks before 600 appears at once.
  expectHeld(60, 0, 3);
  simuSetAnalog(physicalStick(0), 600);  // a further move restarts the delay
  expectHeld(100, 0, 3);
  cycle();
  EXPECT_EQ(channelOutputs[0], 600);
}

TEST_F(MixerTest, SlowUpRampsLinearly)
{
  clearMixes();
  uint8_t in = inputOfStick(0);
  MixData &md = mix(0, 0, MIXSRC_FIRST_INPUT + in);
  // Speeds count tenths of a second for a full 2048 travel. speedUp 20 takes 200 ticks, about
  // 10.24 a tick, so each step is 10 or 11; speedDown 10 takes 100 ticks.
  md.speedUp = 20;
  md.speedDown = 10;
  simuSetAnalog(physicalStick(0), -1024);
  firstCycle();
  EXPECT_EQ(channelOutputs[0], -1024);  // before the first run the value jumps
  simuSetAnalog(physicalStick(0), 1024);
  int previous = -1024;
  int t = 0;
  // The 1000-tick cap ends the loop if the output never reaches the end.
  while (channelOutputs[0] < 1024 && t < 1000) {
    cycle();
    t++;
    int step = channelOutputs[0] - previous;
    ASSERT_TRUE(step == 10 || step == 11 || channelOutputs[0] == 1024) << "tick " << t << " step " << step;
    previous = channelOutputs[0];
  }
  EXPECT_NEAR(t, 200, 1);  // 2 s for the full 2048
  simuSetAnalog(physicalStick(0), -1024);
  t = 0;
  while (channelOutputs[0] > -1024 && t < 1000) {
    cycle();
    t++;
  }
  EXPECT_NEAR(t, 100, 1);
  // Several ticks in one cycle move as far as that many single ticks.
  simuSetAnalog(physicalStick(0), 1024);
  // Fifty ticks at 10.24 a tick move 512.
  cycle(50);
  EXPECT_NEAR(channelOutputs[0], -1024 + 512, 2);
}

TEST_F(MixerTest, ConditionalLineWithSlowFallsBackToItsNeutralValue)
{
  clearMixes();
  mix(0, 0, MIXSRC_MAX);
  MixData &md = mix(1, 0, MIXSRC_Rud);  // the rudder rests at 0: this line zeroes the channel
  md.mltpx = MLTPX_MUL;
  md.swtch = SWSRC_SA2;
  md.speedUp = 10;
  // Speeds of 10 move 20.48 a tick. After 25 ticks the multiplier has gone halfway from its
  // neutral x1 towards 0, giving 512; after 50 ticks it reaches 0.
  md.speedDown = 10;
  firstCycle();
  EXPECT_EQ(channelOutputs[0], 1024);  // multiply line off: neutral is x1
  simuSetSwitch(0, 1);
  cycle(25);
  EXPECT_NEAR(channelOutputs[0], 512, 2);
  cycle(25);
  EXPECT_EQ(channelOutputs[0], 0);
  simuSetSwitch(0, -1);
  cycle(60);
  EXPECT_EQ(channelOutputs[0], 1024);
}

// The stick inputs and the three expected cyclic outputs on the 1024 scale; ring is the swash ring
// limit in percent.
struct SwashCase {
  uint8_t type;
  int16_t ele, ail, coll;
  uint8_t ring;
  int16_t cyc1, cyc2, cyc3;
};

TEST_F(MixerTest, HeliSwash)
{
  // With 120, the elevator gives -1024 on one servo and half on each of the others, and the
  // aileron gives 1024 * sin 60°, about 886. With 140, all three get the full value. A collective
  // weight of 50 gives 512 on each. With ring 100, the vector (1024, 1024), length 1448, is scaled
  // to 1024, so each axis becomes 1024 / √2 = 724.
  const SwashCase cases[] = {
      {SWASH_TYPE_120, 1024, 0, 0, 0, -1024, 512, 512},
      {SWASH_TYPE_120, 0, 1024, 0, 0, 0, 886, -886},
      {SWASH_TYPE_120, 0, 0, 1024, 0, 512, 512, 512},
      {SWASH_TYPE_120X, 1024, 0, 0, 0, 0, 886, -886},
      {SWASH_TYPE_120X, 0, 1024, 0, 0, -1024, 512, 512},
      {SWASH_TYPE_140, 1024, 0, 0, 0, -1024, 1024, 1024},
      {SWASH_TYPE_140, 0, 1024, 0, 0, 0, 1024, -1024},
      {SWASH_TYPE_90, 1024, 0, 0, 0, -1024, 0, 0},
      {SWASH_TYPE_90, 0, -1024, 0, 0, 0, -1024, 1024},
      {SWASH_TYPE_90, 1024, 1024, 0, 100, -724, 724, -724},  // ring: the vector is cut to 100 %
      {SWASH_TYPE_90, 500, 500, 0, 100, -500, 500, -500},    // inside the ring: untouched
      {SWASH_TYPE_NONE, 1024, 1024, 1024, 0, 0, 0, 0},
      {9, 1024, 1024, 1024, 0, 0, 0, 0},  // damaged type: no swash
  };
  for (const SwashCase &c : cases) {
    SwashRingData &s = g_model.swashR;
    s.type = c.type;
    s.value = c.ring;
    s.elevatorSource = MIXSRC_Ele;
    s.aileronSource = MIXSRC_Ail;
    s.collectiveSource = MIXSRC_Thr;
    s.elevatorWeight = s.aileronWeight = 100;
    s.collectiveWeight = 50;
    // All sticks return to centre before each case so earlier cases leave nothing behind.
    for (uint8_t i = 0; i < NUM_STICKS; i++) simuSetAnalog(i, 0);
    simuSetAnalog(physicalStick(MIXSRC_Ele - MIXSRC_Rud), c.ele);
    simuSetAnalog(physicalStick(MIXSRC_Ail - MIXSRC_Rud), c.ail);
    simuSetAnalog(physicalStick(MIXSRC_Thr - MIXSRC_Rud), c.coll);
    cycle();
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " ele " << c.ele << " ail " << c.ail << " coll "
                                    << c.coll << " ring " << int(c.ring));
    EXPECT_EQ(getValue(MIXSRC_CYC1), c.cyc1);
    EXPECT_EQ(getValue(MIXSRC_CYC2), c.cyc2);
    EXPECT_EQ(getValue(MIXSRC_CYC3), c.cyc3);
  }
}

TEST_F(MixerTest, InputLinesSidesSwitchesAndFirstLineWins)
{
  clearInputs();
  auto line = [](uint8_t i, uint8_t chn, mixsrc_t src, int weight, uint8_t side) -> ExpoData & {
    ExpoData &ed = g_model.expoData[i];
    memset(&ed, 0, sizeof(ed));
    ed.chn = chn;
    ed.srcRaw = src;
    ed.weight = weight;
    ed.mode = side;
    ed.carryTrim = 1;
    return ed;
  };
  line(0, 0, MIXSRC_Rud, 50, 1);    // negative side only
  line(1, 0, MIXSRC_Rud, 100, 3);   // the rest
  line(2, 1, MIXSRC_Ele, 100, 3).swtch = SWSRC_SA2;
  line(3, 1, MIXSRC_MAX, 25, 3);
  // Input 2 is POT1 at rest plus a 10 % offset, 102.
  line(4, 2, MIXSRC_POT1, 100, 3).offset = 10;
  struct Case {
    int16_t rud, ele;
    int8_t sa;
    int16_t in0, in1;
  } cases[] = {
      {-1000, 0, -1, -500, 256},
      {1000, 0, -1, 1000, 256},
      {0, 600, 1, 0, 600},
  };
  for (const Case &c : cases) {
    simuSetAnalog(physicalStick(0), c.rud);
    simuSetAnalog(physicalStick(1), c.ele);
    simuSetSwitch(0, c.sa);
    cycle();
    EXPECT_EQ(anas[0], c.in0);
    EXPECT_EQ(anas[1], c.in1);
    EXPECT_EQ(anas[2], 102);
  }
  EXPECT_TRUE(swOn[2].activeExpo);
  EXPECT_FALSE(swOn[3].activeExpo);
  // An overwritten source (the editor's curve preview) takes the given value.
  applyExpos(anas, e_perout_mode_inactive_flight_mode, MIXSRC_Rud, 200);
  EXPECT_EQ(anas[0], 200);
}

TEST_F(MixerTest, GetValueOfEverySourceFamily)
{
  g_model.timers[1].mode = TMRMODE_ON;
  timersStates[1].val = 77;
  g_model.flightModeData[0].gvars[2] = -33;
  g_model.flightModeData[0].trim[3].value = 125;
  ppmInput[0] = 100;
  // Trainer input 1 reads (100 - 20) * 2 = 160 once its calibration is taken off; input 10 reads
  // -50 * 2 = -100.
  g_eeGeneral.trainer.calib[0] = 20;
  ppmInput[9] = -50;
  ppmInputValidityTimer = 100;
  // Each telemetry item gives three sources, so item 4 covers sources 12 to 14 after
  // MIXSRC_FIRST_TELEM.
  telemetryItems[4] = {123, -7, 456};
  g_vbat100mV = 81;
  simuSetSwitch(1, 0);  // SB middle
  simuSetSwitch(5, 1);  // SF (two positions) down
  simuSetAnalog(POT2, -300);
  // Three days and 13:27:05; the time source reads 807, the minutes since midnight.
  g_rtcTime = 86400 * 3 + 3600 * 13 + 60 * 27 + 5;
  cycle();
  // Written after the cycle, so getValue of CH5 returns this stored value unchanged.
  ex_chans[4] = 222;

  struct Case {
    mixsrc_t src;
    int32_t value;
  } cases[] = {
      {MIXSRC_NONE, 0},
      {MIXSRC_LAST_LUA, 0},
      {MIXSRC_POT2, -300},
      {MIXSRC_MAX, 1024},
      {MIXSRC_TrimAil, 1024},
      {MIXSRC_SA, -1024},
      {MIXSRC_SB, 0},
      {MIXSRC_SF, 1024},
      {MIXSRC_SI, 0},
      {MIXSRC_SW1, -1024},
      {MIXSRC_FIRST_TRAINER, 160},
      {MIXSRC_FIRST_TRAINER + 9, -100},
      {MIXSRC_CH1 + 4, 222},
      {MIXSRC_GVAR1 + 2, -33},
      {MIXSRC_TX_VOLTAGE, 81},
      {MIXSRC_TX_TIME, 13 * 60 + 27},
      {MIXSRC_TIMER2, 77},
      {MIXSRC_FIRST_TELEM + 12, 123},
      {MIXSRC_FIRST_TELEM + 13, -7},
      {MIXSRC_FIRST_TELEM + 14, 456},
      {MIXSRC_LAST_TELEM + 1, 0},
      {1023, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(getValue(c.src), c.value) << "source " << c.src;
  telemetryItems[4] = {};
}

TEST_F(MixerTest, TrimsReachTheOutputsPerFlightMode)
{
  uint8_t rudIn = inputOfStick(0);
  // Trim values reach the output doubled: FM0's 10 gives 20, FM1's own -30 gives -60, and -30
  // added to FM0's 10 gives -40.
  g_model.flightModeData[0].trim[0].value = 10;
  g_model.flightModeData[1].swtch = SWSRC_SA2;
  g_model.flightModeData[1].trim[0] = {-30, 2};  // FM1 has its own rudder trim
  cycle();
  EXPECT_EQ(channelOutputs[rudIn], 20);
  simuSetSwitch(0, 1);
  cycle();
  EXPECT_EQ(channelOutputs[rudIn], -60);
  g_model.flightModeData[1].trim[0] = {-30, 1};  // FM1 adds to FM0's trim
  cycle();
  EXPECT_EQ(channelOutputs[rudIn], -40);
  g_model.mixData[rudIn].carryTrim = 1;  // the line takes no trim
  cycle();
  EXPECT_EQ(channelOutputs[rudIn], 0);
  g_model.mixData[rudIn].carryTrim = 0;
  trimsCheckTimer = 100;  // checking the model without trims
  cycle();
  EXPECT_EQ(channelOutputs[rudIn], 0);
}

TEST_F(MixerTest, IdleOnlyThrottleTrimMovesTheLowEndOnly)
{
  uint8_t thrStick = MIXSRC_Thr - MIXSRC_Rud;
  uint8_t thrIn = inputOfStick(thrStick);
  // With thrTrim set, the throttle trim lifts only the low end. The shift is (trim + 125) * 2 at
  // full low and shrinks linearly to nothing at full high. So trim 125 gives +500 at -1024, +250
  // at centre and 0 at 1024.
  g_model.thrTrim = 1;
  g_model.flightModeData[0].trim[thrStick].value = -125;
  struct Case {
    int16_t stick, trim, expected;
  } cases[] = {
      {-1024, -125, -1024}, {-1024, 0, -1024 + 250}, {-1024, 125, -1024 + 500}, {1024, 125, 1024}, {0, 125, 250},
  };
  for (const Case &c : cases) {
    g_model.flightModeData[0].trim[thrStick].value = c.trim;
    simuSetAnalog(physicalStick(thrStick), c.stick);
    cycle();
    EXPECT_EQ(channelOutputs[thrIn], c.expected) << "stick " << c.stick << " trim " << c.trim;
  }
}

TEST_F(MixerTest, FadeBetweenFlightModes)
{
  clearMixes();
  mix(0, 0, MIXSRC_MAX).flightModes = 0b10;  // +100 % in FM0
  mix(1, 0, MIXSRC_MAX, -100).flightModes = 0b01;  // -100 % in FM1
  g_model.flightModeData[1].swtch = SWSRC_SA2;
  // fadeOut 10 on FM0 fades out of FM0 over one second, 100 ticks. Halfway, the two lines' +1024
  // and -1024 meet near 0.
  g_model.flightModeData[0].fadeOut = 10;
  firstCycle();
  EXPECT_EQ(channelOutputs[0], 1024);
  simuSetSwitch(0, 1);
  cycle();
  EXPECT_GT(channelOutputs[0], 900);
  cycle(49);
  cycle();
  EXPECT_NEAR(channelOutputs[0], 0, 30);
  int t = 51;
  // flightModesFade stays non-zero while a fade runs; the 200-tick cap ends the loop otherwise.
  while (flightModesFade && t < 200) {
    cycle();
    t++;
  }
  EXPECT_NEAR(t, 101, 1);  // 1 s
  cycle();
  EXPECT_EQ(channelOutputs[0], -1024);
  // Back without fade times: at once.
  g_model.flightModeData[0].fadeOut = 0;
  simuSetSwitch(0, -1);
  cycle();
  EXPECT_EQ(channelOutputs[0], 1024);
}

TEST_F(MixerTest, TrainerReplacesOrAddsToSticks)
{
  uint8_t rudIn = inputOfStick(0);
  // Trainer channel 1 at 256 reads as 512. Replacing the stick gives 512 and adding gives 100 +
  // 512 = 612. The stick passes through while the function is off or the signal is not valid.
  g_eeGeneral.trainer.mix[0] = {0, 2, 100};  // replace by trainer channel 1 at 100 %
  g_eeGeneral.trainer.calib[0] = 0;
  ppmInput[0] = 256;
  simuSetAnalog(physicalStick(0), 100);
  cycle();
  EXPECT_EQ(channelOutputs[rudIn], 100);  // function off
  activeFunctions = 1u << (FUNCTION_TRAINER_STICK1 + 0);
  cycle();
  EXPECT_EQ(channelOutputs[rudIn], 100);  // no valid signal
  ppmInputValidityTimer = 100;
  cycle();
  EXPECT_EQ(channelOutputs[rudIn], 512);
  g_eeGeneral.trainer.mix[0].mode = 1;  // add
  cycle();
  EXPECT_EQ(channelOutputs[rudIn], 612);
}

TEST_F(MixerTest, CentreBeepOnlyAfterTheFirstRun)
{
  g_model.beepANACenter = 1u << 0;
  simuSetAnalog(physicalStick(0), 0);
  // The first cycle at centre gives no beep because the mixer has not finished a first run. 500
  // then 20 stays away from the centre, and 10 / 16 = 0 counts as centre.
  cycle();
  EXPECT_FALSE(audioEventLog.contains(AU_STICK1_MIDDLE + physicalStick(0)));
  simuSetAnalog(physicalStick(0), 500);
  cycle();
  simuSetAnalog(physicalStick(0), 20);  // 20/16 = 1: not yet at centre
  cycle();
  EXPECT_FALSE(audioEventLog.contains(AU_STICK1_MIDDLE + physicalStick(0)));
  simuSetAnalog(physicalStick(0), 10);
  cycle();
  EXPECT_TRUE(audioEventLog.contains(AU_STICK1_MIDDLE + physicalStick(0)));
}

TEST_F(MixerTest, ThrottleStatisticsAndTrace)
{
  simuSetAnalog(physicalStick(MIXSRC_Thr - MIXSRC_Rud), 0);  // half throttle: t/16 = 64
  // 1000 single-tick cycles are 10 s at half throttle.
  for (int i = 0; i < 1000; i++) cycle();
  EXPECT_EQ(s_timeCumThr, 10);
  EXPECT_EQ(s_timeCum16ThrP, 80);
  EXPECT_EQ(s_traceWr, 1);
  EXPECT_EQ(s_traceBuf[0], 16);
  // flightReset(false) clears the throttle counters and trace and sets the mixer back to before
  // its first run.
  flightReset(false);
  EXPECT_EQ(s_timeCumThr, 0);
  EXPECT_EQ(s_traceWr, 0);
  EXPECT_FALSE(s_mixer_first_run_done);
}

TEST_F(MixerTest, MixerWarningBeepsEveryFourSeconds)
{
  clearMixes();
  mix(0, 0, MIXSRC_MAX).mixWarn = 1;
  int beeps = 0;
  // 1200 ticks are 12 s. A level-1 warning line beeps every 400 ticks, three times in all;
  // clearing the log each cycle counts each beep once.
  for (int i = 0; i < 1200; i++) {
    audioEventLog.clear();
    cycle();
    beeps += audioEventLog.contains(AU_MIX_WARNING_1);
  }
  EXPECT_EQ(beeps, 3);
}

// Damaged models: every field holds arbitrary bits. Cycles, trims and the offset operations
// must stay inside their tables (the sanitizer build checks) and keep outputs in range.
TEST_F(MixerTest, ArbitraryModelBytesStayInBounds)
{
  // A fixed-seed linear congruential generator makes every round repeatable; each call returns
  // bits 16 to 23 of the state.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (uint8_t)(seed >> 16);
  };
  for (int round = 0; round < 20; round++) {
    uint8_t *bytes = reinterpret_cast<uint8_t *>(&g_model);
    for (size_t i = 0; i < sizeof(g_model); i++) bytes[i] = next();
    loadCurves();
    // Analog values span -1024 to 1016 in steps of 8; switches get -1, 0 or 1.
    for (uint8_t i = 0; i < BOARD_ANALOGS_COUNT; i++) simuSetAnalog(i, (int16_t)(next() * 8 - 1024));
    for (uint8_t i = 0; i < BOARD_SWITCHES_COUNT; i++) simuSetSwitch(i, (int8_t)(next() % 3 - 1));
    for (int c = 0; c < 30; c++) {
      // Random presses on eight trim keys, with zero to three ticks per cycle, so some cycles run
      // without time moving.
      pushEvent(EVT_KEY_FIRST(TRM_BASE + next() % 8));
      cycle(next() % 4);
    }
    // The trim and offset operations also run on the damaged model before every output is checked
    // against ±1536, 150 %.
    instantTrim();
    moveTrimsToOffsets();
    copySticksToOffset(next() % 32);
    for (int16_t out : channelOutputs) {
      ASSERT_GE(out, -1536);
      ASSERT_LE(out, 1536);
    }
  }
}
