/*
 * Provides telemetry that receives nothing. Items, RSSI and the streaming count keep their reset
 * values, and the periodic calls do nothing.
 */
#include "morvex.h"

OutputTelemetryBuffer outputTelemetryBuffer;

void OutputTelemetryBuffer::per10ms() {}
void telemetryWakeup() {}
void telemetryInterrupt10ms() {}
uint8_t modelTelemetryProtocol() { return 0; }
void checkFailsafeMulti() {}

TelemetryItem telemetryItems[MAX_TELEMETRY_SENSORS];
TelemetryData telemetryData;
uint8_t telemetryStreaming = 0;
uint8_t telemetryProtocol = 0;
uint16_t telemetryErrors = 0;

void telemetryReset()
{
  telemetryData = {};
  for (auto &item : telemetryItems) {
    item = {};
    // Every item is marked never received, so isAvailable is false until a value arrives.
    item.timeout = (int8_t)TELEMETRY_SENSOR_TIMEOUT_UNAVAILABLE;
  }
  telemetryStreaming = 0;
}

// Items start out never received, as after a reset.
static const struct ItemsAtStart {
  // Runs during static initialisation, so items read as unavailable before any explicit reset.
  ItemsAtStart() { telemetryReset(); }
} itemsAtStart;
