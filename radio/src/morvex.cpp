/*
 * Runs the simulated radio's start-up, shutdown and periodic housekeeping. simuMain initialises
 * the board, draws the splash and starts the tasks. morvexInit reads settings and the current
 * model, sets volume and backlight, and runs the start checks unless the previous run ended
 * unexpectedly; it sets unexpectedShutdown, which morvexClose clears. per10ms advances the tick
 * and counts down shared atomic counters that the watchdog, checkBacklight and the trim display
 * read. periodicTick derives the 1 s and 10 s battery checks, and getMovedSource and inputsMoved
 * compare analogue values with stored snapshots.
 */
#include "morvex.h"

#include <cstdlib>
#include <cstring>

std::atomic<uint8_t> mainRequestFlags{0};
std::atomic<uint8_t> s_pulses_paused{0};
std::atomic<uint8_t> heartbeat{0};
uint16_t maxMixerDuration = 0;
std::atomic<uint16_t> lightOffCounter{0};
std::atomic<uint8_t> flashCounter{0};
std::atomic<uint8_t> noHighlightCounter{0};
std::atomic<uint8_t> trimsCheckTimer{0};
std::atomic<uint8_t> ppmInputValidityTimer{0};
std::atomic<uint8_t> trimsDisplayTimer{0};
std::atomic<uint8_t> trimsDisplayMask{0};
std::atomic<uint32_t> watchdogTimeout{0};
uint8_t g_ms100 = 0;
std::atomic<uint8_t> requiredSpeakerVolume{0};
uint8_t currentSpeakerVolume = 0;
std::atomic<uint8_t> requiredBacklightBright{0};
uint8_t currentBacklightBright = 0;
uint8_t g_vbat100mV = 0;
InactivityData inactivity;
uint16_t sessionTimer = 0;
tmr10ms_t timeAutomaticPromptsSilence = 0;
uint16_t maxLuaInterval = 0;
uint16_t maxLuaDuration = 0;
GlobalData globalData;

PeriodicTickState periodicTickState;
BatteryAverage batteryAverage;

// ---------------------------------------------------------------------------
// Start-up and shutdown

void simuMain()
{
  TRACE(
      "reusableBuffer: modelSel=%d, moduleSetup=%d, calib=%d, sdManager=%d, hardwareAndSettings=%d, "
      "spectrumAnalyser=%d, usb=%d",
      (int)sizeof(reusableBuffer.modelsel), (int)sizeof(reusableBuffer.moduleSetup),
      (int)sizeof(reusableBuffer.calib), (int)sizeof(reusableBuffer.sdManager),
      (int)sizeof(reusableBuffer.hardwareAndSettings), (int)sizeof(reusableBuffer.spectrumAnalyser),
      (int)sizeof(reusableBuffer.usb));
  g_eeGeneral.contrast = 25;
  boardInit();
  drawSplash();
  tasksStart();
}

void morvexStart(uint8_t startOptions)
{
  TRACE("morvexStart(%u)", startOptions);

  // A settings checksum mismatch sends the user to first calibration and returns early, skipping
  // splash and checks, unless the caller passed MORVEX_START_NO_CALIBRATION.
  bool calibrationNeeded =
      !(startOptions & MORVEX_START_NO_CALIBRATION) && g_eeGeneral.chkSum != evalChkSum();

  if (calibrationNeeded) {
    chainMenu(menuFirstCalib);
    return;
  }
  if (!(startOptions & MORVEX_START_NO_SPLASH)) doSplash();
  if (!(startOptions & MORVEX_START_NO_CHECKS)) {
    checkAlarm();
    checkAll();
    playModelName();
  }
}

void morvexInit()
{
  TRACE("morvexInit");

  menuHandlers[0] = menuMainView;
  menuHandlers[1] = menuModelSelect;

  bool ok = storageReadRadioSettings(false);

  backlightEnable(currentBacklightBright, g_eeGeneral.backlightColor);
  pwrOn();

  if (!globalData.unexpectedShutdown) logsInit();
  if (!ok) storageReadRadioSettings(true);
  storageReadCurrentModel();

  auxSerialInit(g_eeGeneral.auxSerialMode, modelTelemetryProtocol());

  currentSpeakerVolume = g_eeGeneral.speakerVolume + 12;
  requiredSpeakerVolume = currentSpeakerVolume;
  currentBacklightBright = g_eeGeneral.backlightBright;
  requiredBacklightBright = currentBacklightBright;
  setScaledVolume(currentSpeakerVolume);

  referenceSystemAudioFiles();
  audioQueue.start();

  backlightEnable(currentBacklightBright, g_eeGeneral.backlightColor);
  if (g_eeGeneral.backlightMode != e_backlight_mode_off) resetBacklightTimeout();

  // After an unexpected shutdown no splash, alarm, checks or calibration run, so the radio comes
  // back without blocking screens.
  if (!globalData.unexpectedShutdown) morvexStart(simu_start_mode);

  // Stays 1 while the radio runs; only a clean shutdown clears it.
  if (!g_eeGeneral.unexpectedShutdown) {
    g_eeGeneral.unexpectedShutdown = 1;
    storageDirty(EE_GENERAL);
  }

  lcdSetContrast();
  resetBacklightTimeout();
  startPulses();
}

void morvexClose(bool shutdown)
{
  TRACE("morvexClose");
  // per10ms decrements watchdogTimeout once per tick, so 2000 gives 20 s.
  watchdogSuspend(2000);

  if (shutdown) {
    pausePulses();
    audioPlay(AU_BYE, ID_PLAY_BYE);
    luaClose(&lsScripts);
    hapticOff();
  }

  logsClose();
  storageFlushCurrentModel();

  // Folds the session time into the global total once and zeroes it, so a repeated close does not
  // add it twice.
  if (sessionTimer > 0) {
    g_eeGeneral.globalTimer += sessionTimer;
    sessionTimer = 0;
  }
  g_eeGeneral.unexpectedShutdown = 0;
  storageDirty(EE_GENERAL);
  storageCheck(true);

  // Waits end at once after a stop, and nothing plays the sound when the audio output
  // could not be opened: bound the wait so that shutdown always completes.
  const uint64_t deadline = simuTimerMicros() + 3000000;
  while (audioQueue.isPlaying(ID_PLAY_BYE) && simuTimerMicros() < deadline) {
    if (RTOS_WAIT_MS(10)) simuHostSleep(10);
  }
  RTOS_WAIT_MS(100);
}

void watchdogSuspend(uint32_t timeout) { watchdogTimeout = timeout; }

// ---------------------------------------------------------------------------
// The 10 ms tick

template <class T>
static void decrementIfNonZero(std::atomic<T> &counter)
{
  // On failure compare_exchange_weak reloads value, so a concurrent change is retried and the
  // counter never drops below zero.
  T value = counter.load();
  while (value != 0 && !counter.compare_exchange_weak(value, value - 1)) {
  }
}

void per10ms()
{
  g_tmr10ms = g_tmr10ms + 1;

  decrementIfNonZero(watchdogTimeout);
  decrementIfNonZero(lightOffCounter);
  decrementIfNonZero(flashCounter);
  decrementIfNonZero(noHighlightCounter);
  decrementIfNonZero(trimsCheckTimer);
  decrementIfNonZero(ppmInputValidityTimer);
  // The mask is cleared only on a tick where the timer is already zero, one tick after it reaches
  // zero.
  if (trimsDisplayTimer)
    decrementIfNonZero(trimsDisplayTimer);
  else
    trimsDisplayMask = 0;

  // 100 ticks of 10 ms make one second of g_rtcTime.
  if (++g_ms100 >= 100) {
    __atomic_fetch_add(&g_rtcTime, 1, __ATOMIC_RELAXED);
    g_ms100 = 0;
  }

  readKeysAndTrims();

  telemetryInterrupt10ms();
  outputTelemetryBuffer.per10ms();

  heartbeat |= 1;
}

// ---------------------------------------------------------------------------
// Periodic checks

void periodicTick()
{
  if (get_tmr10ms() - periodicTickState.lastTime < 100) return;
  // One second per pass, so a late pass catches up over the following passes.
  periodicTickState.lastTime += 100;
  periodicTick_1s();
  // count10s reaches 10 on every tenth pass, giving the 10 s check.
  if (++periodicTickState.count10s > 9) {
    periodicTickState.count10s = 0;
    periodicTick_10s();
  }
}

void periodicTick_1s() { checkBattery(); }

void periodicTick_10s() { checkBatteryAlarms(); }

void checkBattery()
{
  // The first reading is taken alone; while it rounds to 0, every call takes this branch again. (v
  // + 5) / 10 rounds to the nearest unit, clamped to 255 for the byte.
  if (g_vbat100mV == 0) {
    g_vbat100mV = min_<uint32_t>((getBatteryVoltage() + 5) / 10, 255);
    batteryAverage = {0, 0};
    return;
  }
  batteryAverage.batSum += getBatteryVoltage();
  // Averages eight samples with rounding: eight readings of 745 sum to 5960, and (5960 + 40) / 80
  // gives 75.
  if (++batteryAverage.sampleCount >= 8) {
    g_vbat100mV = min_<uint32_t>((batteryAverage.batSum + 40) / 80, 255);
    batteryAverage = {0, 0};
  }
}

void checkBatteryAlarms()
{
  if (IS_TXBATT_WARNING()) audioEvent(AU_TX_BATTERY_LOW);
}

// ---------------------------------------------------------------------------
// Backlight and activity

void resetBacklightTimeout()
{
  // 500 ticks of 10 ms per unit: lightAutoOff 6 gives 3000 ticks, 30 s, clamped to fit the 16-bit
  // counter.
  lightOffCounter = min_<uint32_t>(g_eeGeneral.lightAutoOff * 500u, UINT16_MAX);
}

void checkBacklight()
{
  // Called from every waiting loop too: one run per 10 ms tick is enough.
  static uint8_t lastTick = 0;
  // Only the low byte of the tick is compared, which is enough to tell consecutive ticks apart.
  uint8_t tick = (uint8_t)g_tmr10ms;
  if (tick == lastTick) return;
  lastTick = tick;

  if (inputsMoved()) {
    inactivity.counter = 0;
    if (g_eeGeneral.backlightMode & e_backlight_mode_sticks) resetBacklightTimeout();
  }

  if (requiredBacklightBright == BACKLIGHT_FORCED_ON) {
    currentBacklightBright = g_eeGeneral.backlightBright;
    backlightEnable(currentBacklightBright, g_eeGeneral.backlightColor);
    return;
  }

  uint8_t mode = g_eeGeneral.backlightMode;
  bool on = mode == e_backlight_mode_on || (mode != e_backlight_mode_off && lightOffCounter != 0) ||
            (mode == e_backlight_mode_off && isFunctionActive(FUNCTION_BACKLIGHT));
  // A running flash inverts whatever state the mode chose.
  if (flashCounter) on = !on;

  if (on) {
    currentBacklightBright = requiredBacklightBright;
    backlightEnable(currentBacklightBright, g_eeGeneral.backlightColor);
  } else {
    backlightDisable();
  }
}

bool inputsMoved()
{
  uint8_t sum = 0;
  // The byte sum wraps, and casting the difference to int8_t undoes the wrap: old 250, new 2 gives
  // (int8_t)(2 - 250) = 8, so the move counts.
  for (uint8_t i = 0; i < NUM_CALIBRATED_ANALOGS; i++) sum += anaIn(i) >> 6;
  for (uint8_t i = 0; i < NUM_SWITCHES; i++) sum += getValue(MIXSRC_SA + i) >> 8;

  if (abs((int8_t)(sum - inactivity.sum)) >= 2) {
    inactivity.sum = sum;
    return true;
  }
  return false;
}

// A key press counts as activity for the inactivity alarm.
void keyPressActivity() { inactivity.counter = 0; }

bool isInputRecursive(int index)
{
  for (int i = 0; i < MAX_EXPOS; i++) {
    const ExpoData &line = g_model.expoData[i];
    // Stops at the first line with a higher chn, relying on lines grouped in ascending chn order.
    if (line.chn > index) break;
    if (line.chn == index && line.srcRaw >= MIXSRC_FIRST_LOGICAL_SWITCH) return true;
  }
  return false;
}

mixsrc_t getMovedSource(uint8_t min)
{
  static int16_t inputsStates[MAX_INPUTS];
  static int16_t sourcesStates[NUM_CALIBRATED_ANALOGS];
  static tmr10ms_t s_move_last_time = 0;

  mixsrc_t result = 0;

  // Inputs are checked only when the caller's minimum allows them; sticks and pots are checked
  // either way.
  if (min <= MIXSRC_FIRST_INPUT) {
    for (uint8_t i = 0; i < MAX_INPUTS; i++) {
      if (abs(anas[i] - inputsStates[i]) > 341 && !isInputRecursive(i)) {
        result = MIXSRC_FIRST_INPUT + i;
        break;
      }
    }
  }

  if (result == 0) {
    for (uint8_t i = 0; i < NUM_CALIBRATED_ANALOGS; i++) {
      if (abs(calibratedAnalogs[i] - sourcesStates[i]) > 341) {
        result = MIXSRC_FIRST_STICK + i;
        break;
      }
    }
  }

  // After more than 10 ticks without a call, any hit is dropped and the snapshots are only
  // refreshed, so old movement is not reported. A hit also refreshes them, so the same move is not
  // reported twice.
  bool stale = get_tmr10ms() - s_move_last_time > 10;
  if (stale) result = 0;
  if (result || stale) {
    memcpy(inputsStates, anas, sizeof(inputsStates));
    memcpy(sourcesStates, calibratedAnalogs, sizeof(sourcesStates));
  }
  s_move_last_time = get_tmr10ms();
  return result;
}
