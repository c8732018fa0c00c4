/*
 * Gathers the subsystem headers and declares the state and entry points of start-up, the 10 ms
 * tick, the periodic checks and the menus-task pass. The mixer side asks the menus task for work
 * by setting bits in the atomic byte mainRequestFlags, and the menus side tests and clears them.
 * Any task can read or write a counter declared std::atomic as one whole value. Plain globals such
 * as g_ms100 carry no such guarantee.
 */
#pragma once
// The whole firmware API in one header.

#include "definitions.h"
#include "debug.h"
#include "board.h"
#include "rtc.h"
#include "datastructs.h"
#include "simulcd.h"
#include "lcd_png.h"
#include "fonts/fonts.h"
#include "gui/212x64/lcd.h"
#include "keys.h"
#include "strhelpers.h"
#include "model_init.h"
#include "eeprom_driver.h"
#include "ff.h"
#include "sdcard.h"
#include "storage/eeprom_common.h"
#include "storage/eeprom_rlc.h"
#include "curves.h"
#include "flightmodes.h"
#include "gvars.h"
#include "switches.h"
#include "storage/storage.h"
#include "stubs/stubs.h"
#include "timers.h"
#include "trims.h"
#include "mixer.h"
#include "gui/212x64/gui.h"
#include "tasks.h"
#include "simuwindow_logic.h"
#include "simuaudio.h"

#include <atomic>

// ---------------------------------------------------------------------------
// Start-up, the 10 ms tick, the periodic checks, backlight and battery (morvex.cpp)

// Requests from the mixer side to the menus task, as bit numbers of mainRequestFlags.
enum MainRequest {
  // REQUEST_SCREENSHOT is bit 0 (mask 1) and REQUEST_FLIGHT_RESET is bit 1 (mask 2); the uint8_t
  // flags hold at most eight requests.
  REQUEST_SCREENSHOT,
  REQUEST_FLIGHT_RESET,
};

extern std::atomic<uint8_t> mainRequestFlags;
// On the atomic, |= is a single fetch-or, so two tasks that set different requests at the same
// time both keep their bits.
inline void setMainRequest(MainRequest request) { mainRequestFlags |= (uint8_t)(1u << request); }
// This only tests the bit; the request stays set until clearMainRequest runs.
inline bool isMainRequest(MainRequest request) { return mainRequestFlags & (1u << request); }
// This is an atomic fetch-and with the inverted mask, for example 0xFD for REQUEST_FLIGHT_RESET,
// so other pending bits survive.
inline void clearMainRequest(MainRequest request) { mainRequestFlags &= (uint8_t)~(1u << request); }

struct InactivityData {
  std::atomic<uint16_t> counter;  // seconds without activity
  uint8_t sum;                    // last input checksum
};

// The four flags share one byte, so a write to any of them rewrites that whole byte.
struct GlobalData {
  uint8_t unexpectedShutdown : 1;
  uint8_t externalAntennaEnabled : 1;
  uint8_t upgradeModulePopup : 1;
  uint8_t internalModuleVersionChecked : 1;
};

extern std::atomic<uint8_t> s_pulses_paused;
extern std::atomic<uint8_t> heartbeat;
extern uint16_t maxMixerDuration;
extern std::atomic<uint16_t> lightOffCounter;
extern std::atomic<uint8_t> flashCounter;
extern std::atomic<uint8_t> noHighlightCounter;
extern std::atomic<uint8_t> trimsCheckTimer;
extern std::atomic<uint8_t> ppmInputValidityTimer;
extern std::atomic<uint8_t> trimsDisplayTimer;
extern std::atomic<uint8_t> trimsDisplayMask;
extern std::atomic<uint32_t> watchdogTimeout;
extern uint8_t g_ms100;
extern std::atomic<uint8_t> requiredSpeakerVolume;
extern uint8_t currentSpeakerVolume;
extern std::atomic<uint8_t> requiredBacklightBright;
extern uint8_t currentBacklightBright;
extern uint8_t g_vbat100mV;
extern InactivityData inactivity;
extern uint16_t sessionTimer;
extern tmr10ms_t timeAutomaticPromptsSilence;
extern uint16_t maxLuaInterval;
extern uint16_t maxLuaDuration;
extern GlobalData globalData;

// Static state of the periodic tick and of the battery average, open for inspection.
struct PeriodicTickState {
  tmr10ms_t lastTime;
  uint8_t count10s;
};
extern PeriodicTickState periodicTickState;

struct BatteryAverage {
  uint32_t batSum;
  uint8_t sampleCount;
};
extern BatteryAverage batteryAverage;

// A reading at or below the threshold warns: with the default vBatWarn of 65 from generalDefault,
// a reading of exactly 65 already triggers it.
#define IS_TXBATT_WARNING() (g_vbat100mV <= g_eeGeneral.vBatWarn)
#define BACKLIGHT_FORCED_ON 101
#define ID_PLAY_BYE 129

void simuMain();
void morvexInit();
void morvexStart(uint8_t startOptions);
void morvexClose(bool shutdown);
void per10ms();
void periodicTick();
void periodicTick_1s();
void periodicTick_10s();
void checkBattery();
void checkBatteryAlarms();
void checkBacklight();
void resetBacklightTimeout();
bool inputsMoved();
mixsrc_t getMovedSource(uint8_t min);
bool isInputRecursive(int index);
void watchdogSuspend(uint32_t timeout);

// ---------------------------------------------------------------------------
// The menus-task pass (main.cpp)

void perMain();
void guiMain(event_t evt);
void handleGui(event_t event);
void checkEeprom();
void checkSpeakerVolume();
void handleUsbConnection();
void clearPopup();
// Maps the macro spelling onto the clearPopup function.
#define CLEAR_POPUP() clearPopup()
