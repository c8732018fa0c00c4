#pragma once
// The simulated board: clocks, input state, lifecycle and the drivers' read-back points.

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "rtos.h"

typedef uint32_t tmr10ms_t;
extern volatile tmr10ms_t g_tmr10ms;
inline tmr10ms_t get_tmr10ms() { return g_tmr10ms; }

// Radio clock: seconds since 1970-01-01, advanced by the 10 ms tick.
typedef int64_t gtime_t;
extern gtime_t g_rtcTime;
struct gtm;

// ---------------------------------------------------------------------------
// Input state, written by the host window thread, read by the firmware threads.

constexpr uint8_t BOARD_KEYS_COUNT = 14;     // six keys, eight trim buttons
constexpr uint8_t BOARD_TRIMS_COUNT = 8;
constexpr uint8_t BOARD_SWITCHES_COUNT = 8;  // SA .. SH
constexpr uint8_t BOARD_ANALOGS_COUNT = 9;   // 4 sticks, 3 pots, 2 sliders

enum Analogs {
  STICK1,
  STICK2,
  STICK3,
  STICK4,
  POT1,
  POT2,
  POT3,
  SLIDER1,
  SLIDER2,
  TX_VOLTAGE,
  TX_RTC_VOLTAGE,
  NUM_ANALOGS
};

extern std::atomic<bool> keysStates[BOARD_KEYS_COUNT];
extern std::atomic<bool> trimsStates[BOARD_TRIMS_COUNT];
extern std::atomic<int8_t> switchesStates[BOARD_SWITCHES_COUNT];
extern std::atomic<int16_t> analogsStates[BOARD_ANALOGS_COUNT];

void simuSetKey(uint8_t key, bool state);
void simuSetTrim(uint8_t trim, bool state);
void simuSetSwitch(uint8_t swtch, int8_t state);
// Sticks, pots and sliders in anaIn order; the value is clamped to -1024..1024.
void simuSetAnalog(uint8_t index, int16_t value);

uint32_t readKeys();
uint32_t readTrims();
bool keyDown();
bool trimDown(uint8_t idx);
bool switchState(uint8_t index);
void readKeysAndTrims();

uint16_t anaIn(uint8_t chan);
uint16_t getAnalogValue(uint8_t index);
void getADC();

// ---------------------------------------------------------------------------
// Lifecycle

enum PowerState { e_power_on, e_power_trainer, e_power_usb, e_power_off, e_power_press };

enum MorvexStartOptions {
  MORVEX_START_NO_SPLASH = 1,
  MORVEX_START_NO_CALIBRATION = 2,
  MORVEX_START_NO_CHECKS = 4,
};

extern std::atomic<bool> simu_running;
extern std::atomic<bool> simu_shutdown;
extern uint8_t simu_start_mode;

void simuInit();
void simuStart(bool tests, const char *sdPath, const char *settingsPath);
void simuStop();
bool simuIsRunning();
// Returns true at once when the board is not running or a stop was requested.
bool simuSleep(uint32_t ms);
// A real host sleep for the few shutdown waits that must let time pass after a stop.
void simuHostSleep(uint32_t ms);
uint32_t pwrCheck();
void pwrInit();
void pwrOn();
void pwrOff();
bool pwrPressed();
void boardInit();
void boardOff();
void stopPulses();

// ---------------------------------------------------------------------------
// Clocks

uint64_t simuTimerMicros();
// Free-running counters derived from a microsecond time; durations are 16-bit differences.
inline uint16_t tmr2MHzAt(uint64_t micros) { return (uint16_t)(micros * 2); }
inline uint16_t tmr16KHzAt(uint64_t micros) { return (uint16_t)(micros * 2 / 125); }
uint16_t getTmr2MHz();
uint16_t getTmr16KHz();
uint64_t CoGetOSTime();
inline uint32_t RTOS_GET_TIME() { return (uint32_t)(simuTimerMicros() / 2000); }
inline void delay_ms(uint32_t) {}
inline void delay_us(uint32_t) {}

// ---------------------------------------------------------------------------
// Register blocks: only the read-back points the firmware relies on.

struct GPIO_TypeDef {
  volatile uint32_t MODER, OTYPER, OSPEEDR, PUPDR, IDR, ODR;
  volatile uint16_t BSRRL, BSRRH;
  volatile uint32_t LCKR, AFR[2];
};
struct TIM_TypeDef {
  volatile uint32_t CR1, CR2, SMCR, DIER, SR, EGR, CCMR1, CCMR2, CCER, CNT, PSC, ARR, RCR;
  volatile uint32_t CCR1, CCR2, CCR3, CCR4, BDTR, DCR, DMAR;
};
struct RCC_TypeDef {
  volatile uint32_t CSR;
};
struct ADC_Common_TypeDef {
  volatile uint32_t CSR, CCR, CDR;
};

extern GPIO_TypeDef gpiod;
extern TIM_TypeDef tim4;
extern TIM_TypeDef tim10;
extern RCC_TypeDef rcc;
extern ADC_Common_TypeDef adc;

constexpr uint16_t PWR_SWITCH_GPIO_PIN = 0x0002;  // port D, read back from BSRRL

// ---------------------------------------------------------------------------
// Power, battery, RTC, USB and misc values

uint16_t getBatteryVoltage();  // 10 mV units
uint16_t getRTCBatteryVoltage();
uint16_t getCurrent();
void calcConsumption();
void rtcInit();
void rtcGetTime(struct gtm *t);
void rtcSetTime(const struct gtm *t);

enum UsbMode { USB_UNSELECTED_MODE, USB_JOYSTICK_MODE, USB_MASS_STORAGE_MODE, USB_SERIAL_MODE };
bool usbPlugged();
uint8_t getSelectedUsbMode();
void setSelectedUsbMode(uint8_t mode);


void flashWrite(uint32_t *address, const uint32_t *buffer);
void unlockFlash();
void lockFlash();
bool isBootloaderStart(const uint8_t *block);

bool touchPanelEventOccured();
void touchPanelRead();
void init_intmodule_heartbeat();
void stop_intmodule_heartbeat();
void check_intmodule_heartbeat();
void setSticksGain(uint8_t gains);

// ---------------------------------------------------------------------------
// Serial and telemetry ports: silent.

void telemetryPortInit(uint32_t baudrate, uint8_t mode);
void telemetryPortInit(uint8_t mode);
void telemetryPortInvertedInit(uint32_t baudrate);
void telemetryPortSetDirectionInput();
void telemetryPortSetDirectionOutput();
void telemetryClearFifo();
void sportUpdatePowerOn();
void sportUpdatePowerOff();
void sportUpdatePowerInit();
void check_telemetry_exti();
void rxPdcUsart(void (*pChProcess)(uint8_t x));
bool telemetryGetByte(uint8_t *byte);
void sportSendByte(uint8_t b);
void sportSendBuffer(const uint8_t *buffer, uint32_t count);
void auxSerialPutc(char c);
void serialPutc(char c);
void serialPrintf(const char *format, ...);
void serialCrlf();
void auxSerialInit(unsigned int mode, unsigned int protocol);
void auxSerialSetup(unsigned int baudrate, bool dma, uint16_t length = 0, uint16_t parity = 0,
                    uint16_t stop = 0);
void auxSerialSbusInit();
void auxSerialStop();

// ---------------------------------------------------------------------------
// Drivers

void backlightInit();
void backlightEnable(uint8_t level, uint8_t color);
void backlightDisable();
bool isBacklightEnabled();

void hapticInit();
void hapticOn(uint32_t pwmPercent);
void hapticOff();

void init_trainer_ppm();
void stop_trainer_ppm();
void init_trainer_capture();
void stop_trainer_capture();
void trainerSendNextFrame();
bool sbusGetByte(uint8_t *byte);

void init2MhzTimer();
void init5msTimer();
void stop5msTimer();
void interrupt5ms();
