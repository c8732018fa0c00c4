#include "morvex.h"

OutputTelemetryBuffer outputTelemetryBuffer;
TelemetryItem telemetryItems[MAX_TELEMETRY_SENSORS];

void OutputTelemetryBuffer::per10ms() {}
void telemetryWakeup() {}
void telemetryInterrupt10ms() {}
uint8_t modelTelemetryProtocol() { return 0; }
void checkFailsafeMulti() {}
