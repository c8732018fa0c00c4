/*
 * Defines the packed radio-settings record and the switch-function record it shares with the
 * model, plus the enums stored in its bit fields. A static_assert after each record fixes its byte
 * size, so any field change that alters the layout fails to compile. g_eeGeneral holds the live
 * settings. The inline helpers unpack the per-switch, per-pot and per-slider configuration bits.
 */
#pragma once
// The stored records: packed, little-endian, bit fields from the least significant bit.
// Storage reads and writes them byte for byte, so every size is checked.

#include "definitions.h"

typedef uint32_t swconfig_t;
typedef uint32_t swarnstate_t;

// ---------------------------------------------------------------------------
// Records shared by the radio and the model

struct PACKED CustomFunctionData {
  // swtch is a 9-bit signed field (-256..255) and func a 7-bit one (0..127); together they fill 2
  // bytes.
  int16_t swtch : 9;
  uint16_t func : 7;
  // Every union member is 8 bytes: name[8]; 2 + 1 + 1 + 4 for all; 4 + 4 for clear. That gives 2 +
  // 8 + 1 = 11 bytes in total.
  union PACKED {
    struct PACKED {
      char name[8];
    } play;
    struct PACKED {
      int16_t val;
      uint8_t mode;
      uint8_t param;
      int32_t spare;
    } all;
    struct PACKED {
      int32_t val1;
      int32_t val2;
    } clear;
  };
  uint8_t active;
};
static_assert(sizeof(CustomFunctionData) == 11);

#include "datastructs_model.h"

// ---------------------------------------------------------------------------
// Radio settings

struct PACKED CalibData {
  int16_t mid;
  int16_t spanNeg;
  int16_t spanPos;
};
static_assert(sizeof(CalibData) == 6);

struct PACKED TrainerMix {
  // 6 bits allow source channels 0..63.
  uint8_t srcChn : 6;
  uint8_t mode : 2;
  int8_t studWeight;
};
static_assert(sizeof(TrainerMix) == 2);

struct PACKED TrainerData {
  int16_t calib[4];
  TrainerMix mix[4];
};
static_assert(sizeof(TrainerData) == 16);

enum BacklightMode {
  e_backlight_mode_off = 0,
  e_backlight_mode_keys = 1,
  e_backlight_mode_sticks = 2,
  // all is the keys and sticks bits together (3), and on is a separate bit (4); the 3-bit
  // backlightMode field holds all of these.
  e_backlight_mode_all = e_backlight_mode_keys | e_backlight_mode_sticks,
  e_backlight_mode_on = 4,
};

enum BeeperMode {
  // The 2-bit signed beepMode field holds exactly -2..1, the range of this enum; antennaMode
  // stores AntennaModes the same way.
  e_mode_quiet = -2,
  e_mode_alarms = -1,
  e_mode_nokeys = 0,
  e_mode_all = 1,
};

enum AntennaModes {
  ANTENNA_MODE_INTERNAL = -2,
  ANTENNA_MODE_ASK = -1,
  ANTENNA_MODE_PER_MODEL = 0,
  ANTENNA_MODE_EXTERNAL = 1,
};

enum BluetoothModes { BLUETOOTH_OFF, BLUETOOTH_TELEMETRY, BLUETOOTH_TRAINER };

enum UartModes {
  UART_MODE_NONE,
  UART_MODE_TELEMETRY_MIRROR,
  UART_MODE_TELEMETRY,
  UART_MODE_SBUS_TRAINER,
  UART_MODE_LUA,
  UART_MODE_COUNT,
};

enum UartSampleModes { UART_SAMPLE_MODE_NORMAL, UART_SAMPLE_MODE_ONEBIT };

enum SliderConfig { SLIDER_NONE, SLIDER_WITH_DETENT };

enum PotConfig { POT_NONE, POT_WITH_DETENT, POT_MULTIPOS_SWITCH, POT_WITHOUT_DETENT };

enum SwitchConfig { SWITCH_NONE, SWITCH_TOGGLE, SWITCH_2POS, SWITCH_3POS };

#define NUM_CALIBRATED_ANALOGS 9
#define NUM_STICKS 4
#define NUM_POTS 3
#define NUM_SLIDERS 2
#define NUM_SWITCHES 8
#define LEN_SWITCH_NAME 3
#define LEN_ANA_NAME 3
#define LEN_BLUETOOTH_NAME 10
#define PXX2_LEN_REGISTRATION_ID 8
#define EEPROM_VER 220

struct PACKED RadioData {
  uint8_t version;
  uint16_t variant;
  CalibData calib[NUM_CALIBRATED_ANALOGS];
  uint16_t chkSum;
  int8_t currModel;
  uint8_t contrast;
  uint8_t vBatWarn;
  int8_t txVoltageCalibration;
  uint8_t backlightMode : 3;
  int8_t antennaMode : 2;
  uint8_t disableRtcWarning : 1;
  uint8_t keysBacklight : 1;
  int8_t spare1 : 1;
  TrainerData trainer;
  uint8_t view;
  int8_t spare4 : 2;
  uint8_t fai : 1;
  int8_t beepMode : 2;
  uint8_t alarmsFlash : 1;
  uint8_t disableMemoryWarning : 1;
  uint8_t disableAlarmWarning : 1;
  uint8_t stickMode : 2;
  // A 5-bit signed field holds -16..15.
  int8_t timezone : 5;
  uint8_t adjustRTC : 1;
  uint8_t inactivityTimer;
  uint8_t telemetryBaudrate : 3;
  uint8_t splashMode : 1;
  uint8_t splashSpare : 2;
  int8_t hapticMode : 2;
  int8_t switchesDelay;
  uint8_t lightAutoOff;
  uint8_t templateSetup;
  int8_t PPM_Multiplier;
  int8_t hapticLength;
  // A 3-bit signed field holds -4..3.
  int8_t beepLength : 3;
  int8_t hapticStrength : 3;
  uint8_t gpsFormat : 1;
  uint8_t unexpectedShutdown : 1;
  uint8_t speakerPitch;
  int8_t speakerVolume;
  int8_t vBatMin;
  int8_t vBatMax;
  uint8_t backlightBright;
  uint32_t globalTimer;
  uint8_t bluetoothBaudrate : 4;
  uint8_t bluetoothMode : 4;
  uint8_t countryCode : 2;
  int8_t pwrOnSpeed : 3;
  int8_t pwrOffSpeed : 3;
  uint8_t imperial : 1;
  uint8_t jitterFilter : 1;
  uint8_t disableRssiPoweroffAlarm : 1;
  uint8_t USBMode : 2;
  uint8_t jackMode : 2;
  uint8_t sportUpdatePower : 1;
  char ttsLanguage[2];
  // Each 4-bit signed volume holds -8..7.
  int8_t beepVolume : 4;
  int8_t wavVolume : 4;
  int8_t varioVolume : 4;
  int8_t backgroundVolume : 4;
  int8_t varioPitch;
  int8_t varioRange;
  int8_t varioRepeat;
  CustomFunctionData customFn[MAX_SPECIAL_FUNCTIONS];
  uint8_t auxSerialMode : 4;
  uint8_t slidersConfig : 4;
  uint8_t potsConfig;
  uint8_t backlightColor;
  swarnstate_t switchUnlockStates;
  swconfig_t switchConfig;
  char switchNames[NUM_SWITCHES + 1][LEN_SWITCH_NAME];
  char anaNames[NUM_CALIBRATED_ANALOGS][LEN_ANA_NAME];
  uint8_t spare5;
  char bluetoothName[LEN_BLUETOOTH_NAME];
  char ownerRegistrationID[PXX2_LEN_REGISTRATION_ID];
  uint8_t uartSampleMode : 2;
};
// 899 bytes are read and written byte for byte.
static_assert(sizeof(RadioData) == 899);

extern RadioData g_eeGeneral;

void generalDefault();
uint16_t evalChkSum();
uint8_t channelOrder(uint8_t setup, uint8_t x);
uint8_t channelOrder(uint8_t x);

extern const uint8_t bchout_ar[24];
extern const uint8_t modn12x3[4][4];

// Two bits per switch, read as a SwitchConfig; switch 2 uses bits 4 and 5, and the 32-bit field
// has room for 16 switches.
inline uint8_t switchConfigOf(uint8_t idx) { return (g_eeGeneral.switchConfig >> (2 * idx)) & 3; }
// Two bits per pot, read as a PotConfig; the 8-bit field holds four pots.
inline uint8_t potConfigOf(uint8_t idx) { return (g_eeGeneral.potsConfig >> (2 * idx)) & 3; }
// One bit per slider, read as a SliderConfig, from the 4-bit field.
inline uint8_t sliderConfigOf(uint8_t idx) { return (g_eeGeneral.slidersConfig >> idx) & 1; }
