#include "morvex.h"

OutputTelemetryBuffer outputTelemetryBuffer;

void OutputTelemetryBuffer::per10ms() {}
void telemetryWakeup() {}
void telemetryInterrupt10ms() {}
uint8_t modelTelemetryProtocol() { return 0; }
void checkFailsafeMulti() {}

uint8_t telemetryStreaming = 0;
TelemetryItem telemetryItems[MAX_TELEMETRY_SENSORS];
