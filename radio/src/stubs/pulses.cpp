/*
 * Provides module output that sends no frames. Start, pause and resume only set s_pulses_paused,
 * setup reports false, and every type from 0 to MODULE_TYPE_MAX counts as available on both
 * modules.
 */
#include "morvex.h"

ModuleState moduleState[2];

void startPulses() { s_pulses_paused = false; }
void pausePulses() { s_pulses_paused = true; }
bool setupPulsesInternalModule() { return false; }
bool setupPulsesExternalModule() { return false; }
bool isModuleSynchronous(uint8_t) { return false; }
void intmoduleSendNextFrame() {}
void extmoduleSendNextFrame() {}
void resumePulses() { s_pulses_paused = false; }
void stopPulsesInternalModule() {}
void stopPulsesExternalModule() {}
bool isInternalModuleAvailable(int moduleType) { return moduleType >= 0 && moduleType <= MODULE_TYPE_MAX; }
bool isExternalModuleAvailable(int moduleType) { return moduleType >= 0 && moduleType <= MODULE_TYPE_MAX; }
void multiPatchCustom(uint8_t) {}
