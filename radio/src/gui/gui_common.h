/*
 * Declares the availability checks that filter pickers. Each takes a picker's raw value and
 * returns whether it may be shown, and those taking one int fit `checkIncDec`'s `IsValueAvailable`
 * callback type. `SwitchContext` selects which rules `isSwitchAvailable` applies.
 */
#pragma once
// Which sources, switches and options a page may offer.

#include <cstdint>

// Names the editor a switch is picked in; `isSwitchAvailable` has no rule naming `TimersContext`,
// so it falls under the general ones.
enum SwitchContext {
  LogicalSwitchesContext,
  ModelCustomFunctionsContext,
  GeneralCustomFunctionsContext,
  TimersContext,
  MixesContext,
};

bool isInputAvailable(int input);
bool isSourceAvailable(int source);
bool isSourceAvailableInInputs(int source);
bool isSourceAvailableInCustomSwitches(int source);
bool isSourceAvailableInGlobalFunctions(int source);
bool isSwitchAvailable(int swtch, SwitchContext context);
bool isSwitchAvailableInLogicalSwitches(int swtch);
bool isSwitchAvailableInMixes(int swtch);
bool isSwitchAvailableInCustomFunctions(int swtch);
bool isLogicalSwitchAvailable(int index);
bool isLogicalSwitchFunctionAvailable(int function);
bool isAssignableFunctionAvailable(int function);
bool isThrottleSourceAvailable(int source);
bool isSourceAvailableInResetSpecialFunction(int index);
bool isSourceAvailableInGlobalResetSpecialFunction(int index);
bool isSensorAvailable(int sensor);
bool isRssiSensorAvailable(int sensor);
bool isSensorUnit(int sensor, uint8_t unit);
bool isCellsSensor(int sensor);
bool isGPSSensor(int sensor);
bool isAltSensor(int sensor);
bool isVoltsSensor(int sensor);
bool isCurrentSensor(int sensor);
bool isTelemetryFieldAvailable(int index);
bool isTelemetryFieldComparisonAvailable(int index);
int getTelemetrySensorsCount();
bool isChannelUsed(int channel);
int getChannelsUsed();
int switchToMix(int swtch);
