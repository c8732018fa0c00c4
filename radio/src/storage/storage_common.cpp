// Marking records dirty, flushing run-time values into the model, and what surrounds the
// replacement of the current model.

#include "storage/storage.h"

#include <cstring>

#include "morvex.h"

std::atomic<uint8_t> storageDirtyMsk{0};
std::atomic<tmr10ms_t> storageDirtyTime10ms{0};

void storageDirty(uint8_t msk)
{
  // Each call restarts the wait, so a record edited every half second is not saved until edits
  // pause for WRITE_DELAY_10MS.
  storageDirtyTime10ms = get_tmr10ms();
  storageDirtyMsk |= msk;
}

static bool isPersistentSensor(const TelemetrySensor &sensor)
{
  return sensor.type == TELEM_TYPE_CALCULATED && sensor.persistent;
}

void storageFlushCurrentModel()
{
  // Records the running timer values in the model before it is saved.
  saveTimers();

  for (int i = 0; i < MAX_TELEMETRY_SENSORS; i++) {
    TelemetrySensor &sensor = g_model.telemetrySensors[i];
    // Only 16 bits are kept: compare those, or a negative value would mark the model dirty forever.
    if (isPersistentSensor(sensor) && (uint16_t)telemetryItems[i].value != sensor.persistentValue) {
      sensor.persistentValue = (uint16_t)telemetryItems[i].value;
      storageDirty(EE_MODEL);
    }
  }

  // In automatic mode, each pot whose enable bit is clear gets its current position, scaled by 16
  // to fit int8_t: 1024 becomes 64. The model is marked dirty on every call in this mode.
  if (g_model.potsWarnMode == POTS_WARN_AUTO) {
    for (int i = 0; i < NUM_POTS_WARN; i++) {
      if (!(g_model.potsWarnEnabled & (1 << i)))
        g_model.potsWarnPosition[i] = (int8_t)(getValue(MIXSRC_POT1 + i) >> 4);
    }
    storageDirty(EE_MODEL);
  }
}

void preModelLoad()
{
  // Logs, pulses, mixer, modules and trainer are stopped before g_model is replaced, so none of
  // them runs on a half-loaded model.
  watchdogSuspend(500);
  logsClose();
  if (pulsesStarted()) pausePulses();
  pauseMixerCalculations();
  stopPulsesInternalModule();
  stopPulsesExternalModule();
  stopTrainer();
}

void postModelLoad(bool alarms)
{
  for (uint8_t module = 0; module < NUM_MODULES; module++) {
    ModuleData &data = g_model.moduleData[module];
    bool available = module == INTERNAL_MODULE ? isInternalModuleAvailable(data.type)
                                               : isExternalModuleAvailable(data.type);
    // A module type that this radio cannot drive is cleared to zeros.
    if (!available)
      memset(&data, 0, sizeof(data));
    else if (data.type == MODULE_TYPE_MULTIMODULE)
      multiPatchCustom(module);
  }

  audioQueue.flush();
  flightReset(false);
  customFunctionsReset();
  restoreTimers();

  // Persistent calculated sensors start from their stored value and are fresh; all others start
  // out unavailable.
  for (int i = 0; i < MAX_TELEMETRY_SENSORS; i++) {
    const TelemetrySensor &sensor = g_model.telemetrySensors[i];
    if (isPersistentSensor(sensor)) {
      telemetryItems[i].value = sensor.persistentValue;
      telemetryItems[i].timeout = 0;
    }
    else {
      telemetryItems[i].timeout = (int8_t)TELEMETRY_SENSOR_TIMEOUT_UNAVAILABLE;
    }
  }

  loadCurves();
  resumeMixerCalculations();

  // Start-up checks and the model name are played only when pulses were running, and before pulses
  // resume.
  if (pulsesStarted()) {
    if (alarms) {
      checkAll();
      playModelName();
    }
    resumePulses();
  }

  referenceModelAudioFiles();
  loadModelBitmap(g_model.header.bitmap, modelBitmap);
  luaState |= LUASTATE_RELOAD_MODEL_SCRIPTS;
  SEND_FAILSAFE_1S();
}

void selectModel(uint8_t sub)
{
  if (sub >= MAX_MODELS) return;
  showMessageBox(STR_LOADINGMODEL);
  // The old model's run-time values are flushed and saved at once, before currModel changes and
  // the new record replaces g_model.
  storageFlushCurrentModel();
  storageCheck(true);
  g_eeGeneral.currModel = sub;
  storageDirty(EE_GENERAL);
  eeLoadModel(sub);
}
