// Which sources, switches and functions the editors may offer.

#include "gui_fixture.h"

namespace {

class Availability : public GuiTest {
 protected:
  // Model used by all cases: input 3 in use, channels 1, 3 and 6 mixed, logical switch 5 set,
  // sensors 2 and 3 (Alt and Date) defined, sensor 4 marked as RSSI, only pot S1 present, and FM3
  // given a switch.
  void SetUp() override
  {
    GuiTest::SetUp();
    clearInputs();
    clearMixes();
    ExpoData &expo = g_model.expoData[0];
    expo.mode = 3;
    expo.chn = 2;  // input 3 in use
    addMix(0, 0);
    addMix(1, 0);
    addMix(2, 2);
    addMix(3, 5);
    g_model.logicalSw[4].func = LS_FUNC_VPOS;
    TelemetrySensor &alt = g_model.telemetrySensors[1];
    strncpy(alt.label, "Alt", TELEM_LABEL_LEN);
    alt.unit = UNIT_METERS;
    TelemetrySensor &date = g_model.telemetrySensors[2];
    strncpy(date.label, "Date", TELEM_LABEL_LEN);
    date.unit = UNIT_DATETIME;
    g_model.telemetrySensors[3].id = 0xF101;
    strncpy(g_model.telemetrySensors[3].label, "RSSI", TELEM_LABEL_LEN);
    g_eeGeneral.potsConfig = POT_WITH_DETENT;  // S1 only
    g_model.flightModeData[3].swtch = SWSRC_SA0;
  }
  static void addMix(int line, int channel)
  {
    g_model.mixData[line].srcRaw = MIXSRC_Rud;
    g_model.mixData[line].destCh = channel;
  }
};

struct Expectation {
  int value;
  bool available;
};

}  // namespace

TEST_F(Availability, Sources)
{
  // Each sensor has three sources: value, minimum and maximum. FIRST_TELEM + 3 to + 5 belong to
  // sensor 2, Alt, and + 6 to + 8 to sensor 3, Date. Only logical switch 5 is set, so SW1 + 4 is
  // available and SW1 + 5 is not.
  const Expectation cases[] = {
      {-1, false},
      {MIXSRC_NONE, true},
      {MIXSRC_FIRST_INPUT + 2, true},
      {MIXSRC_FIRST_INPUT, false},
      {MIXSRC_FIRST_LUA, false},
      {MIXSRC_Thr, true},
      {MIXSRC_POT1, true},
      {MIXSRC_POT2, false},
      {MIXSRC_SLIDER2, true},
      {MIXSRC_SA, true},
      {MIXSRC_SI, false},
      {MIXSRC_SW1 + 4, true},
      {MIXSRC_SW1 + 5, false},
      {MIXSRC_CH1 + 2, true},
      {MIXSRC_CH1 + 1, false},
      {MIXSRC_CH1 + 5, true},
      {MIXSRC_FIRST_RESERVE, false},
      {MIXSRC_TX_TIME, true},
      {MIXSRC_TIMER3, true},
      {MIXSRC_FIRST_TELEM + 3, true},       // Alt value
      {MIXSRC_FIRST_TELEM + 4, true},       // Alt minimum
      {MIXSRC_FIRST_TELEM + 6, true},       // Date value
      {MIXSRC_FIRST_TELEM + 7, false},      // no minimum of a date
      {MIXSRC_FIRST_TELEM, false},          // sensor 1 unused
      {MIXSRC_LAST + 1, false},
  };
  for (const Expectation &c : cases) EXPECT_EQ(isSourceAvailable(c.value), c.available) << c.value;

  EXPECT_TRUE(isSourceAvailableInInputs(MIXSRC_CH1 + 1));  // every channel
  EXPECT_FALSE(isSourceAvailableInInputs(MIXSRC_FIRST_INPUT + 2));
  EXPECT_FALSE(isSourceAvailableInInputs(MIXSRC_GVAR1));
  EXPECT_FALSE(isSourceAvailableInInputs(MIXSRC_FIRST_TELEM + 6));
  EXPECT_TRUE(isSourceAvailableInInputs(MIXSRC_FIRST_TELEM + 5));
  EXPECT_FALSE(isSourceAvailableInCustomSwitches(MIXSRC_FIRST_TELEM + 6));
  EXPECT_TRUE(isSourceAvailableInCustomSwitches(MIXSRC_FIRST_TELEM + 3));
  EXPECT_FALSE(isSourceAvailableInGlobalFunctions(MIXSRC_FIRST_TELEM + 3));
  EXPECT_TRUE(isSourceAvailableInGlobalFunctions(MIXSRC_CH1));
}

TEST_F(Availability, Switches)
{
  // default hardware: SA..SE, SG three positions, SF two, SH toggle, SI none
  g_eeGeneral.potsConfig = POT_MULTIPOS_SWITCH;
  *reinterpret_cast<uint8_t *>(&g_eeGeneral.calib[NUM_STICKS]) = 3;  // four positions
  struct SwitchCase {
    int swtch;
    SwitchContext context;
    bool available;
  };
  // Flight mode switches count only in timers. FM3 is offered because it has a switch and FM2 is
  // not. SWSRC_ON is offered in global functions but not in mixes.
  const SwitchCase cases[] = {
      {SWSRC_OFF, ModelCustomFunctionsContext, false},
      {-SWSRC_ONE, ModelCustomFunctionsContext, false},
      {SWSRC_SA1, MixesContext, true},
      {-SWSRC_SA1, MixesContext, true},
      {SWSRC_SF1, MixesContext, false},  // no middle on a two-position switch
      {-SWSRC_SF0, MixesContext, false},
      {SWSRC_SF2, MixesContext, true},
      {SWSRC_SH0, MixesContext, true},
      {SWSRC_SI0, MixesContext, false},
      {SWSRC_FIRST_MULTIPOS_SWITCH + 3, MixesContext, true},
      {SWSRC_FIRST_MULTIPOS_SWITCH + 4, MixesContext, false},
      {SWSRC_FIRST_MULTIPOS_SWITCH + 6, MixesContext, false},  // second pot not a switch
      {SWSRC_FIRST_TRIM, MixesContext, true},
      {SWSRC_SW1, MixesContext, false},
      {SWSRC_SW1 + 4, MixesContext, true},
      {SWSRC_SW1, LogicalSwitchesContext, true},
      {SWSRC_SW1 + 4, GeneralCustomFunctionsContext, false},
      {SWSRC_ON, MixesContext, false},
      {SWSRC_ON, GeneralCustomFunctionsContext, true},
      {SWSRC_ONE, ModelCustomFunctionsContext, true},
      {SWSRC_FIRST_FLIGHT_MODE, TimersContext, true},
      {SWSRC_FIRST_FLIGHT_MODE + 3, TimersContext, true},
      {SWSRC_FIRST_FLIGHT_MODE + 2, TimersContext, false},
      {SWSRC_FIRST_FLIGHT_MODE, MixesContext, false},
      {SWSRC_FIRST_SENSOR + 1, LogicalSwitchesContext, true},
      {SWSRC_FIRST_SENSOR, LogicalSwitchesContext, false},
      {SWSRC_FIRST_SENSOR + 1, GeneralCustomFunctionsContext, false},
      {SWSRC_TELEMETRY_STREAMING, MixesContext, true},
      {SWSRC_RADIO_ACTIVITY, MixesContext, true},
      {SWSRC_LAST + 1, MixesContext, false},
      {-SWSRC_LAST - 1, MixesContext, false},
  };
  for (const SwitchCase &c : cases)
    EXPECT_EQ(isSwitchAvailable(c.swtch, c.context), c.available) << c.swtch << " in context " << c.context;
}

TEST_F(Availability, ChannelsFunctionsAndSensors)
{
  EXPECT_TRUE(isChannelUsed(0));
  EXPECT_FALSE(isChannelUsed(1));
  EXPECT_TRUE(isChannelUsed(5));
  EXPECT_FALSE(isChannelUsed(6));
  EXPECT_EQ(getChannelsUsed(), 3);
  g_model.mixData[2].srcRaw = 0;  // the list ends at the first empty line
  EXPECT_FALSE(isChannelUsed(5));
  EXPECT_EQ(getChannelsUsed(), 1);

  EXPECT_FALSE(isLogicalSwitchFunctionAvailable(LS_FUNC_RANGE));
  EXPECT_TRUE(isLogicalSwitchFunctionAvailable(LS_FUNC_STICKY));
  EXPECT_FALSE(isAssignableFunctionAvailable(FUNC_BIND));
  EXPECT_TRUE(isAssignableFunctionAvailable(FUNC_PLAY_SOUND));
  EXPECT_FALSE(isAssignableFunctionAvailable(FUNC_OVERRIDE_CHANNEL));
  // Channel override becomes available once the model's special functions menu is open.
  open(menuModelSpecialFunctions);
  EXPECT_TRUE(isAssignableFunctionAvailable(FUNC_OVERRIDE_CHANNEL));
  EXPECT_TRUE(isSwitchAvailableInCustomFunctions(SWSRC_SW1 + 4));

  EXPECT_TRUE(isThrottleSourceAvailable(THROTTLE_SOURCE_FIRST_POT));
  EXPECT_FALSE(isThrottleSourceAvailable(THROTTLE_SOURCE_FIRST_POT + 1));
  EXPECT_TRUE(isThrottleSourceAvailable(THROTTLE_SOURCE_FIRST_CHANNEL));

  EXPECT_TRUE(isSourceAvailableInResetSpecialFunction(4));
  EXPECT_TRUE(isSourceAvailableInResetSpecialFunction(5 + 1));
  EXPECT_FALSE(isSourceAvailableInResetSpecialFunction(5));
  EXPECT_FALSE(isSourceAvailableInGlobalResetSpecialFunction(6));

  EXPECT_EQ(getTelemetrySensorsCount(), 3);
  // Sensor numbers here count from 1, so 1 is the unused sensor 0, refused, and 2 is Alt. 0 means
  // no sensor chosen. getTelemetrySensorsCount counts the three defined sensors.
  EXPECT_TRUE(isSensorAvailable(0));
  EXPECT_TRUE(isSensorAvailable(-2));
  EXPECT_FALSE(isSensorAvailable(1));
  // Number 4 is sensor index 3, whose id makes it the RSSI sensor.
  EXPECT_TRUE(isRssiSensorAvailable(4));
  EXPECT_FALSE(isRssiSensorAvailable(2));
  EXPECT_TRUE(isAltSensor(2));
  EXPECT_FALSE(isVoltsSensor(2));
  EXPECT_TRUE(isAltSensor(0));   // no sensor chosen: nothing to refuse
  EXPECT_TRUE(isGPSSensor(61));  // outside the table likewise
  EXPECT_TRUE(isTelemetryFieldComparisonAvailable(1));
  EXPECT_FALSE(isTelemetryFieldComparisonAvailable(2));
  EXPECT_FALSE(isTelemetryFieldAvailable(60));
  EXPECT_EQ(switchToMix(SWSRC_SC2), MIXSRC_SC);
}
