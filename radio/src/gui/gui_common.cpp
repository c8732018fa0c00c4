/*
 * Decides, for the current model and radio configuration, whether a source, switch, function or
 * sensor may be offered in a picker. Most of these are `IsValueAvailable` callbacks handed to
 * `checkIncDec`, which skips the values they reject. Sources and switches are split into index
 * ranges, and each range is routed to a check against `g_model`, the radio settings or the
 * hardware configuration. A few checks pick their rules from the page on top of `menuHandlers`.
 * Mixer and input lines are scanned on the rule that the first unused line ends the list.
 */
#include "morvex.h"

bool isInputAvailable(int input)
{
  // The expo table ends at the first line with mode 0; later lines are never examined.
  for (int i = 0; i < MAX_EXPOS; i++) {
    const ExpoData &expo = g_model.expoData[i];
    if (expo.mode == 0) break;
    if (expo.chn == input) return true;
  }
  return false;
}

static bool isPhysicalSourceConfigured(int source)
{
  // Pots, switches and logical switches must be configured; any other source counts as present.
  if (source >= MIXSRC_POT1 && source <= MIXSRC_POT3) return potConfigOf(source - MIXSRC_POT1) != POT_NONE;
  if (source >= MIXSRC_FIRST_SWITCH && source <= MIXSRC_LAST_SWITCH)
    return switchConfigOf(source - MIXSRC_FIRST_SWITCH) != SWITCH_NONE;
  if (source >= MIXSRC_FIRST_LOGICAL_SWITCH && source <= MIXSRC_LAST_LOGICAL_SWITCH)
    return isLogicalSwitchAvailable(source - MIXSRC_FIRST_LOGICAL_SWITCH);
  return true;
}

bool isSourceAvailable(int source)
{
  if (source < 0 || source > MIXSRC_LAST) return false;
  if (source >= MIXSRC_FIRST_INPUT && source <= MIXSRC_LAST_INPUT) return isInputAvailable(source - MIXSRC_FIRST_INPUT);
  // Lua and reserve sources are never offered.
  if (source >= MIXSRC_FIRST_LUA && source <= MIXSRC_LAST_LUA) return false;
  if (source >= MIXSRC_FIRST_CH && source <= MIXSRC_LAST_CH) return isChannelUsed(source - MIXSRC_FIRST_CH);
  if (source >= MIXSRC_FIRST_RESERVE && source <= MIXSRC_LAST_RESERVE) return false;
  // Everything from `MIXSRC_FIRST_TELEM` up is telemetry, three entries per sensor. The first
  // entry needs the sensor; the other two also need a comparable unit. Offset 7 gives sensor 2
  // with remainder 1, so `isTelemetryFieldComparisonAvailable(2)` decides.
  if (source >= MIXSRC_FIRST_TELEM) {
    int qr = (source - MIXSRC_FIRST_TELEM) % 3;
    int sensor = (source - MIXSRC_FIRST_TELEM) / 3;
    return qr == 0 ? isTelemetryFieldAvailable(sensor) : isTelemetryFieldComparisonAvailable(sensor);
  }
  return isPhysicalSourceConfigured(source);
}

bool isSourceAvailableInInputs(int source)
{
  // A whitelist: a source in none of the listed ranges is rejected.
  if (source >= MIXSRC_FIRST_STICK && source <= MIXSRC_LAST_STICK) return true;
  if (source >= MIXSRC_FIRST_POT && source <= MIXSRC_LAST_POT) return isPhysicalSourceConfigured(source);
  if (source == MIXSRC_MAX) return true;
  if (source >= MIXSRC_FIRST_TRIM && source <= MIXSRC_LAST_TRIM) return true;
  if (source >= MIXSRC_FIRST_SWITCH && source <= MIXSRC_LAST_LOGICAL_SWITCH) return isPhysicalSourceConfigured(source);
  if (source >= MIXSRC_FIRST_TRAINER && source <= MIXSRC_LAST_TRAINER) return true;
  if (source >= MIXSRC_FIRST_CH && source <= MIXSRC_LAST_CH) return true;
  if (source >= MIXSRC_FIRST_TELEM && source <= MIXSRC_LAST_TELEM)
    return isTelemetryFieldComparisonAvailable((source - MIXSRC_FIRST_TELEM) / 3);
  return false;
}

bool isSourceAvailableInCustomSwitches(int source)
{
  if (!isSourceAvailable(source)) return false;
  // Here every telemetry entry, the first of each three included, needs a comparable unit.
  if (source >= MIXSRC_FIRST_TELEM) return isTelemetryFieldComparisonAvailable((source - MIXSRC_FIRST_TELEM) / 3);
  return true;
}

bool isSourceAvailableInGlobalFunctions(int source)
{
  // Telemetry is never offered to global functions.
  return source < MIXSRC_FIRST_TELEM && isSourceAvailable(source);
}

bool isSwitchAvailable(int swtch, SwitchContext context)
{
  const bool negative = swtch < 0;
  // A negative value is the inverted form; after the first rejects, the checks run on the
  // magnitude and remember the sign.
  if (negative) {
    if (swtch == SWSRC_OFF || swtch == -SWSRC_ONE) return false;
    swtch = -swtch;
  }
  if (swtch > SWSRC_LAST) return false;

  if (swtch >= SWSRC_FIRST_SWITCH && swtch <= SWSRC_LAST_SWITCH) {
    SwitchInfo info = switchInfo(swtch);
    uint8_t config = switchConfigOf(info.quot);
    if (config == SWITCH_NONE) return false;
    // Three-position switches offer every position in both senses; other kinds offer only
    // non-inverted positions whose `switchInfo` remainder is not 1.
    return config == SWITCH_3POS || (!negative && info.rem != 1);
  }
  if (swtch >= SWSRC_FIRST_MULTIPOS_SWITCH && swtch <= SWSRC_LAST_MULTIPOS_SWITCH) {
    // Offset 2*`XPOTS_MULTIPOS_COUNT` + 3 gives pot 2, position 3; the position must not exceed
    // the step count read from that pot's calibration entry.
    int pot = (swtch - SWSRC_FIRST_MULTIPOS_SWITCH) / XPOTS_MULTIPOS_COUNT;
    int position = (swtch - SWSRC_FIRST_MULTIPOS_SWITCH) % XPOTS_MULTIPOS_COUNT;
    if (potConfigOf(pot) != POT_MULTIPOS_SWITCH) return false;
    uint8_t steps = *reinterpret_cast<const uint8_t *>(&g_eeGeneral.calib[NUM_STICKS + pot]);
    return position <= steps;
  }
  if (swtch >= SWSRC_FIRST_LOGICAL_SWITCH && swtch <= SWSRC_LAST_LOGICAL_SWITCH) {
    // Logical switches are never offered in global functions and always in the logical switch
    // editor; elsewhere only defined ones are offered.
    if (context == GeneralCustomFunctionsContext) return false;
    if (context == LogicalSwitchesContext) return true;
    return isLogicalSwitchAvailable(swtch - SWSRC_FIRST_LOGICAL_SWITCH);
  }
  if (swtch == SWSRC_ON || swtch == SWSRC_ONE)
    return context == ModelCustomFunctionsContext || context == GeneralCustomFunctionsContext;
  if (swtch >= SWSRC_FIRST_FLIGHT_MODE && swtch <= SWSRC_LAST_FLIGHT_MODE) {
    if (context == MixesContext || context == GeneralCustomFunctionsContext) return false;
    int mode = swtch - SWSRC_FIRST_FLIGHT_MODE;
    // Flight mode 0 is always offered; other modes need a switch assigned.
    return mode == 0 || g_model.flightModeData[mode].swtch != 0;
  }
  if (swtch >= SWSRC_FIRST_SENSOR && swtch <= SWSRC_LAST_SENSOR) {
    if (context == GeneralCustomFunctionsContext) return false;
    return isTelemetryFieldAvailable(swtch - SWSRC_FIRST_SENSOR);
  }
  return true;
}

bool isSwitchAvailableInLogicalSwitches(int swtch) { return isSwitchAvailable(swtch, LogicalSwitchesContext); }
bool isSwitchAvailableInMixes(int swtch) { return isSwitchAvailable(swtch, MixesContext); }

bool isSwitchAvailableInCustomFunctions(int swtch)
{
  // The context follows the page on top, so one callback serves both the model and the radio
  // special function pages.
  bool model = menuLevel < MENU_LEVELS && menuHandlers[menuLevel] == menuModelSpecialFunctions;
  return isSwitchAvailable(swtch, model ? ModelCustomFunctionsContext : GeneralCustomFunctionsContext);
}

bool isLogicalSwitchAvailable(int index)
{
  return index >= 0 && index < MAX_LOGICAL_SWITCHES && g_model.logicalSw[index].func != LS_FUNC_NONE;
}

bool isLogicalSwitchFunctionAvailable(int function) { return function != LS_FUNC_RANGE; }

bool isAssignableFunctionAvailable(int function)
{
  bool modelFunctions = menuLevel < MENU_LEVELS && menuHandlers[menuLevel] == menuModelSpecialFunctions;
  switch (function) {
    case FUNC_OVERRIDE_CHANNEL:
    case FUNC_ADJUST_GVAR:
      return modelFunctions;
    case FUNC_RANGECHECK:
    case FUNC_BIND:
    case FUNC_RESERVE4:
    case FUNC_RESERVE5:
      return false;
    default:
      return true;
  }
}

bool isThrottleSourceAvailable(int source)
{
  // Only pots can be unconfigured; every other throttle source is allowed.
  if (source >= THROTTLE_SOURCE_FIRST_POT && source < THROTTLE_SOURCE_FIRST_POT + NUM_POTS)
    return potConfigOf(source - THROTTLE_SOURCE_FIRST_POT) != POT_NONE;
  return true;
}

bool isSourceAvailableInResetSpecialFunction(int index)
{
  // Indices below 5 are fixed entries; from 5 on they map to sensors, so index 7 tests sensor 2.
  return index < 5 || isTelemetryFieldAvailable(index - 5);
}

bool isSourceAvailableInGlobalResetSpecialFunction(int index) { return index < 5; }

bool isSensorAvailable(int sensor)
{
  // Sensor numbers are 1-based and may carry a sign: 0 means none and is accepted, and both 3 and
  // -3 test sensor index 2.
  return sensor == 0 || isTelemetryFieldAvailable(std::abs(sensor) - 1);
}

bool isRssiSensorAvailable(int sensor)
{
  if (sensor == 0) return true;
  int index = std::abs(sensor) - 1;
  // Besides being present, the sensor's id must equal one fixed value.
  return isTelemetryFieldAvailable(index) && g_model.telemetrySensors[index].id == 0xF101;
}

bool isSensorUnit(int sensor, uint8_t unit)
{
  // 0 and out-of-range numbers pass every unit test, so "no sensor" is accepted by all the
  // `is*Sensor` filters below.
  if (sensor <= 0 || sensor > MAX_TELEMETRY_SENSORS) return true;
  return g_model.telemetrySensors[sensor - 1].unit == unit;
}

bool isCellsSensor(int sensor) { return isSensorUnit(sensor, UNIT_CELLS); }
bool isGPSSensor(int sensor) { return isSensorUnit(sensor, UNIT_GPS); }
bool isAltSensor(int sensor) { return isSensorUnit(sensor, UNIT_METERS) || isSensorUnit(sensor, UNIT_FEET); }
bool isVoltsSensor(int sensor) { return isSensorUnit(sensor, UNIT_VOLTS) || isSensorUnit(sensor, UNIT_CELLS); }
bool isCurrentSensor(int sensor) { return isSensorUnit(sensor, UNIT_AMPS); }

bool isTelemetryFieldAvailable(int index)
{
  return index >= 0 && index < MAX_TELEMETRY_SENSORS && g_model.telemetrySensors[index].isAvailable();
}

bool isTelemetryFieldComparisonAvailable(int index)
{
  // Units from `UNIT_DATETIME` up cannot be compared.
  return isTelemetryFieldAvailable(index) && g_model.telemetrySensors[index].unit < UNIT_DATETIME;
}

int getTelemetrySensorsCount()
{
  int count = 0;
  for (int i = 0; i < MAX_TELEMETRY_SENSORS; i++)
    if (isTelemetryFieldAvailable(i)) count++;
  return count;
}

bool isChannelUsed(int channel)
{
  for (int i = 0; i < MAX_MIXERS; i++) {
    const MixData &mix = g_model.mixData[i];
    // Mix lines are kept sorted by `destCh` and end at the first line with `srcRaw` 0, which lets
    // the scan stop early: a search for channel 3 stops at the first line for channel 4.
    if (mix.srcRaw == 0) return false;
    if (mix.destCh == channel) return true;
    if (mix.destCh > channel) return false;
  }
  return false;
}

int getChannelsUsed()
{
  int count = 0;
  int lastChannel = -1;
  for (int i = 0; i < MAX_MIXERS; i++) {
    const MixData &mix = g_model.mixData[i];
    if (mix.srcRaw == 0) break;
    // Counts runs of equal `destCh`: 0,0,2,2,3 gives 3.
    if (mix.destCh != lastChannel) {
      count++;
      lastChannel = mix.destCh;
    }
  }
  return count;
}

// Switch values map three to one mix source: 1 to 3 give `MIXSRC_FIRST_SWITCH`, and 4 gives the
// next one.
int switchToMix(int swtch) { return MIXSRC_FIRST_SWITCH + (swtch - 1) / 3; }
