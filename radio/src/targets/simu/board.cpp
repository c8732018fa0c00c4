/*
 * The simulated board keeps key, trim, switch and analog state in atomics: the host writes them
 * through the simuSet functions and the firmware reads them through readKeys, readTrims,
 * switchState and anaIn. Clocks come from the host's steady clock in microseconds, scaled into
 * 16-bit 2 MHz and 16 kHz counters and 2 ms RTOS ticks. simuStart sets the start mode, card paths,
 * 10 ms tick and RTC clock, then runs simuMain; simuStop raises simu_shutdown, wakes every
 * simuSleep wait and joins the tasks. Most drivers do nothing; backlight and haptic only store
 * values in the timer register blocks.
 */
#include "board.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "morvex.h"

volatile tmr10ms_t g_tmr10ms = 0;
gtime_t g_rtcTime = 0;

std::atomic<bool> keysStates[BOARD_KEYS_COUNT];
std::atomic<bool> trimsStates[BOARD_TRIMS_COUNT];
// Switch 0 starts at -1, so switchState reports its first position; every other switch starts at
// 0, the middle position.
std::atomic<int8_t> switchesStates[BOARD_SWITCHES_COUNT] = {-1, 0, 0, 0, 0, 0, 0, 0};
std::atomic<int16_t> analogsStates[BOARD_ANALOGS_COUNT];

std::atomic<bool> simu_running{false};
std::atomic<bool> simu_shutdown{false};
// Bit mask of MorvexStartOptions; 0 in test mode, so tests run the splash, calibration and checks.
uint8_t simu_start_mode = 0;

GPIO_TypeDef gpiod;
TIM_TypeDef tim4;
TIM_TypeDef tim10;
RCC_TypeDef rcc;
ADC_Common_TypeDef adc;

// ---------------------------------------------------------------------------
// Input state

// A bad index from the host is a programming error: stop, also in release builds.
static void checkIndex(const char *what, unsigned index, unsigned count)
{
  if (index < count) return;
  fprintf(stderr, "%s: index %u out of range (0-%u)\n", what, index, count - 1);
  abort();
}

void simuSetKey(uint8_t key, bool state)
{
  checkIndex("simuSetKey", key, BOARD_KEYS_COUNT);
  keysStates[key] = state;
}

void simuSetTrim(uint8_t trim, bool state)
{
  checkIndex("simuSetTrim", trim, BOARD_TRIMS_COUNT);
  trimsStates[trim] = state;
}

void simuSetSwitch(uint8_t swtch, int8_t state)
{
  checkIndex("simuSetSwitch", swtch, BOARD_SWITCHES_COUNT);
  switchesStates[swtch] = state;
}

void simuSetAnalog(uint8_t index, int16_t value)
{
  checkIndex("simuSetAnalog", index, BOARD_ANALOGS_COUNT);
  // Out-of-range values are clamped, not rejected, e.g. 2000 is stored as 1024.
  analogsStates[index] = limit<int16_t>(-1024, value, 1024);
}

uint32_t readKeys()
{
  // Bit i is set while key i is held, e.g. keys 0 and 3 down give 0x9.
  uint32_t result = 0;
  for (uint8_t i = 0; i < BOARD_KEYS_COUNT; i++)
    if (keysStates[i]) result |= 1u << i;
  return result;
}

uint32_t readTrims()
{
  uint32_t result = 0;
  for (uint8_t i = 0; i < BOARD_TRIMS_COUNT; i++)
    if (trimsStates[i]) result |= 1u << i;
  return result;
}

bool keyDown() { return readKeys() != 0; }

// The idx < 32 test keeps the shift below the width of the 32-bit mask, where a shift would be
// undefined.
bool trimDown(uint8_t idx) { return idx < 32 && (readTrims() & (1u << idx)); }

bool switchState(uint8_t index)
{
  // The index packs switch and position as switch * 3 + position, e.g. index 7 is switch 2,
  // position 1, true while switchesStates[2] is 0.
  uint8_t sw = index / 3;
  if (sw >= BOARD_SWITCHES_COUNT) return false;
  int8_t state = switchesStates[sw];
  switch (index % 3) {
    case 0: return state < 0;
    case 1: return state == 0;
    default: return state > 0;
  }
}

void readKeysAndTrims()
{
  uint32_t keysInput = readKeys();
  uint32_t trimsInput = readTrims();
  uint8_t index = 0;
  // The keys table holds the key bits below TRM_BASE first, then one entry per trim in order.
  for (uint8_t i = 0; i < TRM_BASE; i++) keys[index++].input(keysInput & (1u << i));
  for (uint8_t i = 0; i < BOARD_TRIMS_COUNT; i++) keys[index++].input(trimsInput & (1u << i));
  // Only key bits below TRM_BASE or any trim reset the backlight timeout.
  if ((keysInput & ((1u << TRM_BASE) - 1)) || trimsInput) resetBacklightTimeout();
}

uint16_t anaIn(uint8_t chan)
{
  // Converting int16_t to uint16_t keeps the bit pattern, so -1024 comes back as 64512. TX_VOLTAGE
  // equals BOARD_ANALOGS_COUNT and falls through to 0.
  if (chan < BOARD_ANALOGS_COUNT) return (uint16_t)analogsStates[chan].load();
  if (chan == TX_RTC_VOLTAGE) return 800;
  return 0;
}

uint16_t getAnalogValue(uint8_t index) { return anaIn(index); }
void getADC() {}

// ---------------------------------------------------------------------------
// Clocks

uint64_t simuTimerMicros()
{
  // The steady clock is monotonic, so the derived counters never step back when the host clock is
  // changed.
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return (uint64_t)std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

// The 2 MHz counter wraps every 32.768 ms and the 16 kHz counter (micros * 16 / 1000) about every
// 4.1 s. CoGetOSTime counts 2 ms ticks.
uint16_t getTmr2MHz() { return tmr2MHzAt(simuTimerMicros()); }
uint16_t getTmr16KHz() { return tmr16KHzAt(simuTimerMicros()); }
uint64_t CoGetOSTime() { return simuTimerMicros() / 2000; }

// ---------------------------------------------------------------------------
// RTOS emulation

void rtosCreateTask(RTOS_TASK_HANDLE *taskId, void *(*task)(void *), const char *name)
{
  // Each task is started with a null argument.
  pthread_create(taskId, nullptr, task, nullptr);
  pthread_setname_np(*taskId, name);
}

void rtosCreateMutex(RTOS_MUTEX_HANDLE *mutex) { pthread_mutex_init(mutex, nullptr); }

bool mixerSchedulerWaitForTrigger(uint8_t timeout)
{
  // Always waits the whole timeout, or less if a stop comes first, and never reports a trigger.
  simuSleep(timeout);
  return false;
}

// ---------------------------------------------------------------------------
// Lifecycle

void simuInit()
{
  rcc.CSR = 0;
  // Setting the power pin bit makes pwrPressed read false, the released state.
  gpiod.BSRRL = gpiod.BSRRL | PWR_SWITCH_GPIO_PIN;
}

// One timed wait per sleep instead of 1 ms polls keeps an idle radio cheap; simuStop wakes every
// sleeper, so a stop still ends each wait at once.
static std::mutex sleepMutex;
static std::condition_variable sleepWake;

static void wakeSleepers()
{
  // Holding the mutex while notifying means a sleeper that has checked the predicate under the
  // lock but has not yet blocked cannot miss the wakeup.
  std::lock_guard<std::mutex> lock(sleepMutex);
  sleepWake.notify_all();
}

void simuStart(bool tests, const char *sdPath, const char *settingsPath)
{
  // A second start while running is ignored.
  if (simu_running) return;
  stopPulses();
  menuLevel = 0;
  simu_start_mode =
      tests ? 0 : (MORVEX_START_NO_SPLASH | MORVEX_START_NO_CALIBRATION | MORVEX_START_NO_CHECKS);
  simu_shutdown = false;
  simuFatfsSetPaths(sdPath, settingsPath);
  if (g_tmr10ms == 0) g_tmr10ms = 1;
  // The RTC is seeded from host wall-clock seconds with an atomic store because firmware threads
  // read it concurrently.
  __atomic_store_n(&g_rtcTime, (gtime_t)time(nullptr), __ATOMIC_RELAXED);
  simuMain();
  // simu_running becomes true only after simuMain returns; until then any simuSleep returns at
  // once.
  simu_running = true;
}

void simuStop()
{
  if (!simu_running) return;
  // simu_shutdown is set before waking, so every woken sleeper sees its predicate true;
  // simu_running is cleared only after all tasks are joined.
  simu_shutdown = true;
  wakeSleepers();
  tasksJoin();
  simu_running = false;
}

bool simuIsRunning() { return simu_running; }

bool simuSleep(uint32_t ms)
{
  auto stopped = [] { return simu_shutdown || !simu_running; };
  // The first check runs without the lock so a stopped board returns without touching the mutex.
  // wait_for returns true when stopped and false on timeout.
  if (stopped()) return true;
  std::unique_lock<std::mutex> lock(sleepMutex);
  return sleepWake.wait_for(lock, std::chrono::milliseconds(ms), stopped);
}

// Unlike simuSleep, this ignores shutdown and always lets the full time pass.
void simuHostSleep(uint32_t ms) { usleep(ms * 1000); }

// Once shutdown is requested, the firmware sees a power-off request.
uint32_t pwrCheck() { return simu_shutdown ? e_power_off : e_power_on; }
void pwrInit() {}
void pwrOn() {}
void pwrOff() {}
// Pressed means the pin bit is clear.
bool pwrPressed() { return (gpiod.BSRRL & PWR_SWITCH_GPIO_PIN) == 0; }
void boardInit() {}
void boardOff() {}

void stopPulses()
{
  s_pulses_paused = true;
  // Only module 0's protocol is marked uninitialised.
  moduleState[0].protocol = PROTOCOL_CHANNELS_UNINITIALIZED;
}

// ---------------------------------------------------------------------------
// Power, battery, RTC, USB and misc values

uint16_t getBatteryVoltage() { return g_eeGeneral.vBatWarn * 10 + 50; }
uint16_t getRTCBatteryVoltage() { return 300; }
uint16_t getCurrent() { return 10; }
void calcConsumption() {}
void rtcInit() {}
void rtcGetTime(struct gtm *) {}
void rtcSetTime(const struct gtm *) {}

bool usbPlugged() { return false; }
uint8_t getSelectedUsbMode() { return USB_JOYSTICK_MODE; }
void setSelectedUsbMode(uint8_t) {}


// Writes nothing; only the 10 ms delay is kept.
void flashWrite(uint32_t *, const uint32_t *) { simuSleep(10); }
void unlockFlash() {}
void lockFlash() {}
// Every block is accepted as a bootloader start.
bool isBootloaderStart(const uint8_t *) { return true; }

bool touchPanelEventOccured() { return false; }
void touchPanelRead() {}
void init_intmodule_heartbeat() {}
void stop_intmodule_heartbeat() {}
void check_intmodule_heartbeat() {}
void setSticksGain(uint8_t) {}

// ---------------------------------------------------------------------------
// Serial and telemetry ports

void telemetryPortInit(uint32_t, uint8_t) {}
void telemetryPortInit(uint8_t) {}
void telemetryPortInvertedInit(uint32_t) {}
void telemetryPortSetDirectionInput() {}
void telemetryPortSetDirectionOutput() {}
void telemetryClearFifo() {}
void sportUpdatePowerOn() {}
void sportUpdatePowerOff() {}
void sportUpdatePowerInit() {}
void check_telemetry_exti() {}
void rxPdcUsart(void (*)(uint8_t)) {}
bool telemetryGetByte(uint8_t *) { return false; }
void sportSendByte(uint8_t) {}
void sportSendBuffer(const uint8_t *, uint32_t) {}
void auxSerialPutc(char) {}
void serialPutc(char) {}
void serialPrintf(const char *, ...) {}
void serialCrlf() {}
void auxSerialInit(unsigned int, unsigned int) {}
void auxSerialSetup(unsigned int, bool, uint16_t, uint16_t, uint16_t) {}
void auxSerialSbusInit() {}
void auxSerialStop() {}

// ---------------------------------------------------------------------------
// Drivers

void backlightInit() {}

void backlightEnable(uint8_t level, uint8_t color)
{
  // A damaged setting above 100 or 20 must not wrap into a bright value.
  level = min_<uint8_t>(level, 100);
  color = min_<uint8_t>(color, 20);
  // Brightness splits across the two channels by color, e.g. level 40, color 5 gives CCR4 = 60 *
  // 15 / 20 = 45 and CCR2 = 60 * 5 / 20 = 15. Level 100 zeroes both, so isBacklightEnabled then
  // reads false.
  tim4.CCR4 = (100 - level) * (20 - color) / 20;
  tim4.CCR2 = (100 - level) * color / 20;
}

void backlightDisable()
{
  tim4.CCR4 = 0;
  tim4.CCR2 = 0;
}

bool isBacklightEnabled() { return tim4.CCR2 != 0 || tim4.CCR4 != 0; }

void hapticInit() {}
// Duty above 100 is clamped to 100.
void hapticOn(uint32_t pwmPercent) { tim10.CCR1 = min_<uint32_t>(pwmPercent, 100); }
void hapticOff() { tim10.CCR1 = 0; }

void init_trainer_ppm() {}
void stop_trainer_ppm() {}
void init_trainer_capture() {}
void stop_trainer_capture() {}
void trainerSendNextFrame() {}
bool sbusGetByte(uint8_t *) { return false; }

void init2MhzTimer() {}
void init5msTimer() {}
void stop5msTimer() {}
void interrupt5ms() {}
