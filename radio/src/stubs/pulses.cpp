#include "morvex.h"

ModuleState moduleState[2];

void startPulses() { s_pulses_paused = false; }
void pausePulses() { s_pulses_paused = true; }
bool setupPulsesInternalModule() { return false; }
bool setupPulsesExternalModule() { return false; }
bool isModuleSynchronous(uint8_t) { return false; }
void intmoduleSendNextFrame() {}
void extmoduleSendNextFrame() {}
