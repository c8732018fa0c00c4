#include "morvex.h"

OutputTelemetryBuffer outputTelemetryBuffer;

void OutputTelemetryBuffer::per10ms() {}
void telemetryWakeup() {}
void telemetryInterrupt10ms() {}
uint8_t modelTelemetryProtocol() { return 0; }
void checkFailsafeMulti() {}
