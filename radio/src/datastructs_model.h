/*
 * Defines the model record that is written to storage byte for byte: packed structs, bit fields
 * and fixed arrays whose sizes static_assert pins, plus the number spaces used inside them. Mixes,
 * expos, logical switches, timers and screens refer to inputs, channels and switches by MixSources
 * and SwitchSources numbers, so those enums are as much part of the stored format as the structs.
 * The capacity macros size the arrays in ModelData and also set how many numbers each source block
 * reserves. The few methods only decode packed fields, and g_model is the instance the drawing and
 * flight-mode code reads.
 */
#pragma once
// The model record and its sub-records. Included from datastructs.h.
// Stored byte for byte, so every size and bit position is fixed.

#include "definitions.h"

// ---------------------------------------------------------------------------
// Capacities

#define MAX_MODELS 60
// Also bounded by the 5-bit MixData::destCh field, which holds 0..31.
#define MAX_OUTPUT_CHANNELS 32
#define MAX_INPUTS 32
#define MAX_MIXERS 64
#define MAX_EXPOS 64
#define MAX_CURVES 32
// ModelData keeps the points of all curves in one array of this size, apart from the 32
// CurveHeader entries.
#define MAX_CURVE_POINTS 512
#define MAX_LOGICAL_SWITCHES 64
// Nine modes match the 9-bit flightModes masks in MixData and ExpoData and the nine flight-mode
// numbers in SwitchSources.
#define MAX_FLIGHT_MODES 9
#define MAX_GVARS 9
#define MAX_TIMERS 3
// Indexed by ModuleIndex: 0 internal, 1 external.
#define NUM_MODULES 2
// Together with MAX_SCRIPT_OUTPUTS this reserves 7 × 6 = 42 source numbers for script outputs.
#define MAX_SCRIPTS 7
#define MAX_SCRIPT_INPUTS 6
#define MAX_SCRIPT_OUTPUTS 6
#define MAX_TELEMETRY_SENSORS 60
#define MAX_TELEMETRY_SCREENS 4
#define NUM_TRAINER 16
#define NUM_POTS_WARN 5
#define MAX_TRAINER_CHANNELS 16
#define NUM_TRIMS 4
#define MAX_SPECIAL_FUNCTIONS 64

// Names are char arrays of exactly these lengths, so a name that fills its field has no
// terminating NUL; the drawing code passes these lengths explicitly.
#define LEN_MODEL_NAME 12
#define LEN_BITMAP_NAME 10
#define LEN_TIMER_NAME 8
#define LEN_EXPOMIX_NAME 6
#define LEN_CHANNEL_NAME 6
#define LEN_INPUT_NAME 4
#define LEN_CURVE_NAME 3
#define LEN_FLIGHT_MODE_NAME 10
#define LEN_GVAR_NAME 3
#define LEN_FUNCTION_NAME 8
#define LEN_SCRIPT_FILENAME 6
#define LEN_SCRIPT_NAME 6
#define TELEM_LABEL_LEN 4
#define LEN_RECEIVER_NAME 8
// Three 8-byte receiver names plus one flags byte fill the 25-byte ModuleData union exactly.
#define PXX2_MAX_RECEIVERS_PER_MODULE 3

// Inside the records, sources and switches are often narrower bit fields (10 bits for srcRaw, 9 or
// 10 for switches); these 16-bit types are used where a whole field is available.
typedef uint16_t source_t;
typedef uint16_t mixsrc_t;
typedef int16_t gvar_t;
typedef uint16_t swarnenable_t;

// ---------------------------------------------------------------------------
// Source numbering: part of the stored format.

enum MixSources {
  // Block starts are literal numbers while block ends come from the capacity macros, so changing a
  // capacity without moving the later starts makes blocks overlap or leave gaps; the static_assert
  // below checks the final total.
  MIXSRC_NONE = 0,

  MIXSRC_FIRST_INPUT = 1,
  MIXSRC_LAST_INPUT = MIXSRC_FIRST_INPUT + MAX_INPUTS - 1,  // 32

  MIXSRC_FIRST_LUA = 33,
  // Output k of script s, both counted from 0, is 33 + 6s + k; drawSource decodes it the same way.
  MIXSRC_LAST_LUA = MIXSRC_FIRST_LUA + MAX_SCRIPTS * MAX_SCRIPT_OUTPUTS - 1,  // 74

  MIXSRC_FIRST_STICK = 75,
  MIXSRC_Rud = MIXSRC_FIRST_STICK,
  MIXSRC_Ele,
  MIXSRC_Thr,
  MIXSRC_Ail,
  MIXSRC_LAST_STICK = MIXSRC_Ail,

  MIXSRC_FIRST_POT = 79,
  MIXSRC_POT1 = MIXSRC_FIRST_POT,
  MIXSRC_POT2,
  MIXSRC_POT3,
  MIXSRC_SLIDER1,
  MIXSRC_SLIDER2,
  MIXSRC_LAST_POT = MIXSRC_SLIDER2,  // 83

  // MIXSRC_MAX stands alone between the pots (79..83) and the cyclic sources (85..87).
  MIXSRC_MAX = 84,

  MIXSRC_FIRST_HELI = 85,
  MIXSRC_CYC1 = MIXSRC_FIRST_HELI,
  MIXSRC_CYC2,
  MIXSRC_CYC3,
  MIXSRC_LAST_HELI = MIXSRC_CYC3,

  // The trims follow the cyclic block directly, in the same Rud, Ele, Thr, Ail order as the sticks
  // at 75..78.
  MIXSRC_FIRST_TRIM = 88,
  MIXSRC_TrimRud = MIXSRC_FIRST_TRIM,
  MIXSRC_TrimEle,
  MIXSRC_TrimThr,
  MIXSRC_TrimAil,
  MIXSRC_LAST_TRIM = MIXSRC_TrimAil,

  MIXSRC_FIRST_SWITCH = 92,
  MIXSRC_SA = MIXSRC_FIRST_SWITCH,
  MIXSRC_SB,
  MIXSRC_SC,
  MIXSRC_SD,
  MIXSRC_SE,
  MIXSRC_SF,
  MIXSRC_SG,
  MIXSRC_SH,
  MIXSRC_SI,
  MIXSRC_LAST_SWITCH = MIXSRC_SI,  // 100

  MIXSRC_FIRST_LOGICAL_SWITCH = 101,
  MIXSRC_SW1 = MIXSRC_FIRST_LOGICAL_SWITCH,
  MIXSRC_LAST_LOGICAL_SWITCH = MIXSRC_FIRST_LOGICAL_SWITCH + MAX_LOGICAL_SWITCHES - 1,  // 164

  MIXSRC_FIRST_TRAINER = 165,
  MIXSRC_LAST_TRAINER = MIXSRC_FIRST_TRAINER + MAX_TRAINER_CHANNELS - 1,  // 180

  // Channel n, counted from 0, is MIXSRC_FIRST_CH + n; drawSource labels it CH n+1.
  MIXSRC_FIRST_CH = 181,
  MIXSRC_CH1 = MIXSRC_FIRST_CH,
  MIXSRC_LAST_CH = MIXSRC_CH1 + MAX_OUTPUT_CHANNELS - 1,  // 212

  MIXSRC_FIRST_GVAR = 213,
  MIXSRC_GVAR1 = MIXSRC_FIRST_GVAR,
  MIXSRC_LAST_GVAR = MIXSRC_FIRST_GVAR + MAX_GVARS - 1,  // 221

  // 222 and 223 are single sources; 224..228 are reserved and drawn as plain numbers.
  MIXSRC_TX_VOLTAGE = 222,
  MIXSRC_TX_TIME = 223,
  MIXSRC_FIRST_RESERVE = 224,
  MIXSRC_LAST_RESERVE = 228,

  MIXSRC_FIRST_TIMER = 229,
  MIXSRC_TIMER1 = MIXSRC_FIRST_TIMER,
  MIXSRC_TIMER2,
  MIXSRC_TIMER3,
  MIXSRC_LAST_TIMER = MIXSRC_TIMER3,

  // Three numbers per sensor: sensor k owns 232 + 3k to 234 + 3k, so sensor 1 is 235..237;
  // drawSource marks the second and third of each triple with '-' and '+'.
  MIXSRC_FIRST_TELEM = 232,
  MIXSRC_LAST_TELEM = MIXSRC_FIRST_TELEM + 3 * MAX_TELEMETRY_SENSORS - 1,  // 411

  MIXSRC_COUNT,
  MIXSRC_LAST = MIXSRC_LAST_TELEM,
};
// MIXSRC_COUNT comes right after MIXSRC_LAST_TELEM, so it is one past the last valid source.
static_assert(MIXSRC_LAST_TELEM == 411 && MIXSRC_COUNT == 412);

// ---------------------------------------------------------------------------
// Switch numbering: part of the stored format; negative = inverted.

enum SwitchSources {
  // A positive number is a position or condition and its negative the inverted one, so valid
  // values run from SWSRC_FIRST (-190) to SWSRC_LAST (190); 0 means no switch.
  SWSRC_NONE = 0,

  SWSRC_FIRST_SWITCH = 1,
  // Position p of physical switch k, both from 0, is 1 + 3k + p; for example SC2 is 9.
  SWSRC_SA0 = SWSRC_FIRST_SWITCH,
  SWSRC_SA1,
  SWSRC_SA2,
  SWSRC_SB0,
  SWSRC_SB1,
  SWSRC_SB2,
  SWSRC_SC0,
  SWSRC_SC1,
  SWSRC_SC2,
  SWSRC_SD0,
  SWSRC_SD1,
  SWSRC_SD2,
  SWSRC_SE0,
  SWSRC_SE1,
  SWSRC_SE2,
  SWSRC_SF0,
  SWSRC_SF1,
  SWSRC_SF2,
  SWSRC_SG0,
  SWSRC_SG1,
  SWSRC_SG2,
  SWSRC_SH0,
  SWSRC_SH1,
  SWSRC_SH2,
  SWSRC_SI0,
  SWSRC_SI1,
  SWSRC_SI2,
  SWSRC_LAST_SWITCH = SWSRC_SI2,  // 27

  // 18 numbers: three groups of XPOTS_MULTIPOS_COUNT (6) positions.
  SWSRC_FIRST_MULTIPOS_SWITCH = 28,
  SWSRC_LAST_MULTIPOS_SWITCH = SWSRC_FIRST_MULTIPOS_SWITCH + 3 * 6 - 1,  // 45

  SWSRC_FIRST_TRIM = 46,
  // Two directions per trim, in the stick order used by MIXSRC_FIRST_TRIM.
  SWSRC_TrimRudLeft = SWSRC_FIRST_TRIM,
  SWSRC_TrimRudRight,
  SWSRC_TrimEleDown,
  SWSRC_TrimEleUp,
  SWSRC_TrimThrDown,
  SWSRC_TrimThrUp,
  SWSRC_TrimAilLeft,
  SWSRC_TrimAilRight,
  SWSRC_LAST_TRIM = SWSRC_TrimAilRight,  // 53

  SWSRC_FIRST_LOGICAL_SWITCH = 54,
  SWSRC_SW1 = SWSRC_FIRST_LOGICAL_SWITCH,
  SWSRC_LAST_LOGICAL_SWITCH = SWSRC_FIRST_LOGICAL_SWITCH + MAX_LOGICAL_SWITCHES - 1,  // 117

  // SWSRC_OFF below is defined as the negation of this value, -118.
  SWSRC_ON = 118,
  SWSRC_ONE = 119,

  // Flight mode m, counted from 0, is 120 + m.
  SWSRC_FIRST_FLIGHT_MODE = 120,
  SWSRC_LAST_FLIGHT_MODE = SWSRC_FIRST_FLIGHT_MODE + MAX_FLIGHT_MODES - 1,  // 128

  SWSRC_TELEMETRY_STREAMING = 129,

  SWSRC_FIRST_SENSOR = 130,
  SWSRC_LAST_SENSOR = SWSRC_FIRST_SENSOR + MAX_TELEMETRY_SENSORS - 1,  // 189

  SWSRC_RADIO_ACTIVITY = 190,

  SWSRC_COUNT,
  SWSRC_LAST = SWSRC_COUNT - 1,
  SWSRC_OFF = -SWSRC_ON,
  SWSRC_FIRST = -SWSRC_LAST,
};
// Pins the switch numbering; shifting any block changes SWSRC_COUNT and fails here.
static_assert(SWSRC_COUNT == 191);

// Negation, so applying it twice gives the original number and SWSRC_NONE stays 0.
#define SWSRC_INVERT(s) (-(s))
#define NUM_SWITCH_POSITIONS 3
#define XPOTS_MULTIPOS_COUNT 6

// ---------------------------------------------------------------------------
// Enumerations of the model fields

enum TimerModes {
  // Timer mode values from TMRMODE_COUNT up are not modes: drawTimerMode reads them as switch
  // numbers shifted by TMRMODE_COUNT - 1, and negative values as inverted switches.
  TMRMODE_OFF,
  TMRMODE_ON,
  TMRMODE_START,
  TMRMODE_THR,
  TMRMODE_THR_REL,
  TMRMODE_THR_START,
  TMRMODE_COUNT,
};

enum CountDownModes {
  COUNTDOWN_SILENT,
  COUNTDOWN_BEEPS,
  COUNTDOWN_VOICE,
  COUNTDOWN_HAPTIC,
  COUNTDOWN_COUNT,
};

enum TimerPersistent {
  TIMER_PERSISTENT_OFF,
  TIMER_PERSISTENT_FLIGHT,
  TIMER_PERSISTENT_MANUAL_RESET,
};

enum DisplayTrims { DISPLAY_TRIMS_NEVER, DISPLAY_TRIMS_CHANGE, DISPLAY_TRIMS_ALWAYS };

enum TrimIncrements {
  // The values run -2..2, which the 3-bit signed ModelData::trimInc (-4..3) can hold.
  TRIM_INC_EXPONENTIAL = -2,
  TRIM_INC_EXTRA_FINE,
  TRIM_INC_FINE,
  TRIM_INC_MEDIUM,
  TRIM_INC_COARSE,
};

enum MixerMultiplex { MLTPX_ADD, MLTPX_MUL, MLTPX_REP };

enum CurveType { CURVE_TYPE_STANDARD, CURVE_TYPE_CUSTOM };

enum CurveRefType {
  CURVE_REF_DIFF,
  CURVE_REF_EXPO,
  CURVE_REF_FUNC,
  CURVE_REF_CUSTOM,
};

enum BaseCurves {
  CURVE_NONE,
  CURVE_X_GT0,
  CURVE_X_LT0,
  CURVE_ABS_X,
  CURVE_F_GT0,
  CURVE_F_LT0,
  CURVE_ABS_F,
  CURVE_BASE_COUNT,
};

enum LogicalSwitchesFunctions {
  LS_FUNC_NONE,
  LS_FUNC_VEQUAL,
  LS_FUNC_VALMOSTEQUAL,
  LS_FUNC_VPOS,
  LS_FUNC_VNEG,
  LS_FUNC_RANGE,
  LS_FUNC_APOS,
  LS_FUNC_ANEG,
  LS_FUNC_AND,
  LS_FUNC_OR,
  LS_FUNC_XOR,
  LS_FUNC_EDGE,
  LS_FUNC_EQUAL,
  LS_FUNC_GREATER,
  LS_FUNC_LESS,
  LS_FUNC_DIFFEGREATER,
  LS_FUNC_ADIFFEGREATER,
  LS_FUNC_TIMER,
  LS_FUNC_STICKY,
  LS_FUNC_COUNT,
  LS_FUNC_MAX = LS_FUNC_COUNT - 1,
};

enum Functions {
  // The functions before FUNC_FIRST_WITHOUT_ENABLE form their own group; the rest start at
  // FUNC_PLAY_SOUND, 10.
  FUNC_OVERRIDE_CHANNEL,
  FUNC_TRAINER,
  FUNC_INSTANT_TRIM,
  FUNC_RESET,
  FUNC_SET_TIMER,
  FUNC_ADJUST_GVAR,
  FUNC_VOLUME,
  FUNC_SET_FAILSAFE,
  FUNC_RANGECHECK,
  FUNC_BIND,
  FUNC_FIRST_WITHOUT_ENABLE,
  FUNC_PLAY_SOUND = FUNC_FIRST_WITHOUT_ENABLE,
  FUNC_PLAY_TRACK,
  FUNC_PLAY_VALUE,
  FUNC_RESERVE4,
  FUNC_PLAY_SCRIPT,
  FUNC_RESERVE5,
  FUNC_BACKGND_MUSIC,
  FUNC_BACKGND_MUSIC_PAUSE,
  FUNC_VARIO,
  FUNC_HAPTIC,
  FUNC_LOGS,
  FUNC_BACKLIGHT,
  FUNC_SCREENSHOT,
  FUNC_RACING_MODE,
  FUNC_MAX,
};
// Pins the stored function numbers; inserting an entry anywhere before FUNC_RACING_MODE fails
// here.
static_assert(FUNC_RACING_MODE == 23);

enum SwashType {
  SWASH_TYPE_NONE,
  SWASH_TYPE_120,
  SWASH_TYPE_120X,
  SWASH_TYPE_140,
  SWASH_TYPE_90,
  SWASH_TYPE_MAX = SWASH_TYPE_90,
};

enum PotsWarnMode { POTS_WARN_OFF, POTS_WARN_MANUAL, POTS_WARN_AUTO };

enum ThrottleSources {
  THROTTLE_SOURCE_THR,
  THROTTLE_SOURCE_FIRST_POT,
  THROTTLE_SOURCE_FIRST_CHANNEL = 6,
};

enum ModuleType {
  MODULE_TYPE_NONE,
  MODULE_TYPE_PPM,
  MODULE_TYPE_XJT_PXX1,
  MODULE_TYPE_ISRM_PXX2,
  MODULE_TYPE_DSM2,
  MODULE_TYPE_CROSSFIRE,
  MODULE_TYPE_MULTIMODULE,
  MODULE_TYPE_R9M_PXX1,
  MODULE_TYPE_R9M_PXX2,
  MODULE_TYPE_R9M_LITE_PXX1,
  MODULE_TYPE_R9M_LITE_PXX2,
  MODULE_TYPE_GHOST,
  MODULE_TYPE_R9M_LITE_PRO_PXX2,
  MODULE_TYPE_SBUS,
  MODULE_TYPE_XJT_LITE_PXX2,
  // The last type is 15 and MODULE_TYPE_COUNT is 16, exactly what the 4-bit ModuleData::type can
  // hold; another type would need a wider field.
  MODULE_TYPE_AFHDS3,
  MODULE_TYPE_COUNT,
  MODULE_TYPE_MAX = MODULE_TYPE_COUNT - 1,
};

enum ModuleIndex { INTERNAL_MODULE, EXTERNAL_MODULE };

enum FailsafeModes {
  // Values 0..4, stored in the 4-bit ModuleData::failsafeMode.
  FAILSAFE_NOT_SET,
  FAILSAFE_HOLD,
  FAILSAFE_CUSTOM,
  FAILSAFE_NOPULSES,
  FAILSAFE_RECEIVER,
  FAILSAFE_LAST = FAILSAFE_RECEIVER,
};

enum TrainerMode {
  TRAINER_MODE_MASTER_TRAINER_JACK,
  TRAINER_MODE_SLAVE,
  TRAINER_MODE_MASTER_SBUS_EXTERNAL_MODULE,
  TRAINER_MODE_MASTER_CPPM_EXTERNAL_MODULE,
  TRAINER_MODE_MASTER_BATTERY_COMPARTMENT,
  TRAINER_MODE_MASTER_BLUETOOTH,
  TRAINER_MODE_SLAVE_BLUETOOTH,
  TRAINER_MODE_MULTI,
  TRAINER_MODE_MAX = TRAINER_MODE_MULTI,
};

enum TelemetryProtocol {
  PROTOCOL_TELEMETRY_FRSKY_SPORT,
  PROTOCOL_TELEMETRY_FRSKY_D,
  PROTOCOL_TELEMETRY_FRSKY_D_SECONDARY,
  PROTOCOL_TELEMETRY_CROSSFIRE,
  PROTOCOL_TELEMETRY_SPEKTRUM,
  PROTOCOL_TELEMETRY_FLYSKY_IBUS,
  PROTOCOL_TELEMETRY_HITEC,
  PROTOCOL_TELEMETRY_HOTT,
  PROTOCOL_TELEMETRY_MLINK,
  PROTOCOL_TELEMETRY_MULTIMODULE,
  PROTOCOL_TELEMETRY_AFHDS3,
  PROTOCOL_TELEMETRY_GHOST,
  PROTOCOL_TELEMETRY_FLYSKY_NV14,
  PROTOCOL_TELEMETRY_LUA,
};

enum TelemetrySensorType { TELEM_TYPE_CUSTOM, TELEM_TYPE_CALCULATED };

enum TelemetrySensorFormula {
  TELEM_FORMULA_ADD,
  TELEM_FORMULA_AVERAGE,
  TELEM_FORMULA_MIN,
  TELEM_FORMULA_MAX,
  TELEM_FORMULA_MULTIPLY,
  TELEM_FORMULA_TOTALIZE,
  TELEM_FORMULA_CELL,
  TELEM_FORMULA_CONSUMPTION,
  TELEM_FORMULA_DIST,
  TELEM_FORMULA_LAST = TELEM_FORMULA_DIST,
};

enum TelemetryCellIndex {
  TELEM_CELL_INDEX_LOWEST,
  TELEM_CELL_INDEX_1,
  TELEM_CELL_INDEX_2,
  TELEM_CELL_INDEX_3,
  TELEM_CELL_INDEX_4,
  TELEM_CELL_INDEX_5,
  TELEM_CELL_INDEX_6,
  TELEM_CELL_INDEX_HIGHEST,
  TELEM_CELL_INDEX_DELTA,
};

enum TelemetryUnit {
  UNIT_RAW,
  UNIT_VOLTS,
  UNIT_AMPS,
  UNIT_MILLIAMPS,
  UNIT_KTS,
  UNIT_METERS_PER_SECOND,
  UNIT_FEET_PER_SECOND,
  UNIT_KMH,
  UNIT_MPH,
  UNIT_METERS,
  UNIT_FEET,
  UNIT_CELSIUS,
  UNIT_FAHRENHEIT,
  UNIT_PERCENT,
  UNIT_MAH,
  UNIT_WATTS,
  UNIT_MILLIWATTS,
  UNIT_DB,
  UNIT_RPMS,
  UNIT_G,
  UNIT_DEGREE,
  UNIT_RADIANS,
  UNIT_MILLILITERS,
  UNIT_FLOZ,
  UNIT_MILLILITERS_PER_MINUTE,
  UNIT_HERTZ,
  UNIT_MS,
  UNIT_US,
  UNIT_KM,
  // drawValueWithUnit prints a unit name only up to UNIT_MAX (28); the numbering resumes at 35, so
  // 29..34 have no entry here.
  UNIT_MAX = UNIT_KM,
  UNIT_HOURS = 35,
  UNIT_MINUTES,
  UNIT_SECONDS,
  UNIT_FIRST_VIRTUAL,
  UNIT_CELLS = UNIT_FIRST_VIRTUAL,
  UNIT_DATETIME,
  UNIT_GPS,
  UNIT_BITFIELD,
  UNIT_TEXT,
  UNIT_GPS_LONGITUDE,
  UNIT_GPS_LATITUDE,
  UNIT_DATETIME_YEAR,
  UNIT_DATETIME_DAY_MONTH,
  UNIT_DATETIME_HOUR_MIN,
  UNIT_DATETIME_SEC,
};
// Pins the stored unit numbers, which the 6-bit TelemetrySensor::unit field carries.
static_assert(UNIT_CELLS == 38 && UNIT_DATETIME_SEC == 48);

enum TelemetryScreenType {
  TELEMETRY_SCREEN_TYPE_NONE,
  TELEMETRY_SCREEN_TYPE_VALUES,
  TELEMETRY_SCREEN_TYPE_BARS,
  TELEMETRY_SCREEN_TYPE_SCRIPT,
};

// ---------------------------------------------------------------------------
// Top-level sub-records

struct PACKED ModelHeader {
  // 12-byte name, one id byte per module and a 10-byte bitmap name: 24 bytes with no padding.
  char name[LEN_MODEL_NAME];
  uint8_t modelId[NUM_MODULES];
  char bitmap[LEN_BITMAP_NAME];
};
static_assert(sizeof(ModelHeader) == 24);

// swtch is a signed switch number; -190..190 fits in its 10 bits, and the static_assert holds the
// whole record at 16 bytes.
struct PACKED TimerData {
  uint32_t start : 22;
  int32_t swtch : 10;
  int32_t value : 22;
  uint32_t mode : 3;
  uint32_t countdownBeep : 2;
  uint32_t minuteBeep : 1;
  uint32_t persistent : 2;
  int32_t countdownStart : 2;
  char name[LEN_TIMER_NAME];
};
static_assert(sizeof(TimerData) == 16);

// value's meaning depends on type, as drawCurveRef shows: a -100..100 amount for DIFF and EXPO, a
// BaseCurves entry for FUNC, a curve number for CUSTOM; value 0 means no curve.
struct PACKED CurveRef {
  uint8_t type;
  int8_t value;
};
static_assert(sizeof(CurveRef) == 2);

// weight holds -1024..1023 in 11 bits, though gvarWeightItem edits it only within -500..500;
// destCh is the output channel 0..31; srcRaw is a MixSources number (up to 411 in 10 bits); swtch
// is a SwitchSources number; flightModes has one bit per mode, edited by editFlightModes.
struct PACKED MixData {
  int16_t weight : 11;
  uint16_t destCh : 5;
  uint16_t srcRaw : 10;
  uint16_t carryTrim : 1;
  uint16_t mixWarn : 2;
  uint16_t mltpx : 2;
  uint16_t spare : 1;
  int32_t offset : 14;
  int32_t swtch : 9;
  uint32_t flightModes : 9;
  CurveRef curve;
  uint8_t delayUp;
  uint8_t delayDown;
  uint8_t speedUp;
  uint8_t speedDown;
  char name[LEN_EXPOMIX_NAME];
};
static_assert(sizeof(MixData) == 20);

// 17 bytes with no padding; weight here is only -128..127, unlike the 11-bit mix weight.
struct PACKED ExpoData {
  uint16_t mode : 2;
  uint16_t scale : 14;
  uint16_t srcRaw : 10;
  int16_t carryTrim : 6;
  uint32_t chn : 5;
  int32_t swtch : 9;
  uint32_t flightModes : 9;
  int32_t weight : 8;
  uint32_t spare : 1;
  char name[LEN_EXPOMIX_NAME];
  int8_t offset;
  CurveRef curve;
};
static_assert(sizeof(ExpoData) == 17);

// min, max and offset are signed 11-bit values, -1024..1023; ppmCenter is a signed 10-bit value.
struct PACKED LimitData {
  int32_t min : 11;
  int32_t max : 11;
  int32_t ppmCenter : 10;
  int16_t offset : 11;
  uint16_t symetrical : 1;
  uint16_t revert : 1;
  uint16_t spare : 3;
  int8_t curve;
  char name[LEN_CHANNEL_NAME];
};
static_assert(sizeof(LimitData) == 13);

struct PACKED CurveHeader {
  uint8_t type : 1;
  uint8_t smooth : 1;
  // The signed 6-bit field holds -32..31, so a stored 0 means 5 points and the largest count is
  // 36.
  int8_t points : 6;  // number of points - 5
  char name[LEN_CURVE_NAME];
};
static_assert(sizeof(CurveHeader) == 4);

// func is a LogicalSwitchesFunctions value; v1, v3, andsw and andswtype share one 32-bit word, and
// andsw is a signed switch number in 9 bits (±190 fits in -256..255).
struct PACKED LogicalSwitchData {
  uint8_t func;
  int32_t v1 : 10;
  int32_t v3 : 10;
  int32_t andsw : 9;
  uint32_t andswtype : 1;
  uint32_t spare : 2;
  int16_t v2;
  uint8_t delay;
  uint8_t duration;
};
static_assert(sizeof(LogicalSwitchData) == 9);

struct PACKED SwashRingData {
  uint8_t type;
  uint8_t value;
  uint8_t collectiveSource;
  uint8_t aileronSource;
  uint8_t elevatorSource;
  int8_t collectiveWeight;
  int8_t aileronWeight;
  int8_t elevatorWeight;
};
static_assert(sizeof(SwashRingData) == 8);

// drawTrimMode reads any other mode value as a flight mode number in bits 1..4 plus a flag in bit
// 0.
#define TRIM_MODE_NONE 0x1F  // trim disabled in this flight mode

struct PACKED trim_t {
  // Signed 11 bits, -1024..1023.
  int16_t value : 11;
  uint16_t mode : 5;
};
static_assert(sizeof(trim_t) == 2);

// swtch is the switch getFlightMode tests for this mode. By checkFlightModeChange's arithmetic,
// fadeIn and fadeOut count tenths of a second. gvars holds this mode's value for each gvar; see
// GVAR_MAX for values that link to another mode.
struct PACKED FlightModeData {
  trim_t trim[NUM_TRIMS];
  char name[LEN_FLIGHT_MODE_NAME];
  int16_t swtch : 9;
  int16_t spare : 7;
  uint8_t fadeIn;
  uint8_t fadeOut;
  gvar_t gvars[MAX_GVARS];
};
static_assert(sizeof(FlightModeData) == 40);

// Flight-mode gvar values above this are links to another flight mode.
#define GVAR_MAX 1024
#define GVAR_MIN (-GVAR_MAX)

// A 3-byte name, then one 32-bit word; drawGVarValue shows one decimal when prec is set and
// percent for any nonzero unit.
struct PACKED GVarData {
  char name[LEN_GVAR_NAME];
  uint32_t min : 12;
  uint32_t max : 12;
  uint32_t popup : 1;
  uint32_t prec : 1;
  uint32_t unit : 2;
  uint32_t spare : 4;
};
static_assert(sizeof(GVarData) == 7);

// ---------------------------------------------------------------------------
// Module, trainer port, scripts, telemetry

struct PACKED ModuleData {
  // The union members overlay the same 25 bytes; the shown code reads pxx2 only for the five PXX2
  // module types and multi for the multi-protocol number.
  uint8_t type : 4;
  int8_t rfProtocol : 4;
  uint8_t channelsStart;
  int8_t channelsCount;  // channels sent - 8
  uint8_t failsafeMode : 4;
  uint8_t subType : 3;
  uint8_t invertedSerial : 1;
  union PACKED {
    uint8_t raw[25];
    struct PACKED {
      int8_t delay : 6;
      uint8_t pulsePol : 1;
      uint8_t outputType : 1;
      int8_t frameLength;
    } ppm;
    struct PACKED {
      uint8_t rfProtocolExtra : 3;
      uint8_t disableTelemetry : 1;
      uint8_t disableMapping : 1;
      uint8_t customProto : 1;
      uint8_t autoBindMode : 1;
      uint8_t lowPowerMode : 1;
      int8_t optionValue;
      uint8_t receiverTelemetryOff : 1;
      uint8_t receiverHigherChannels : 1;
      uint8_t spare : 6;
    } multi;
    struct PACKED {
      uint8_t power : 2;
      uint8_t spare1 : 2;
      uint8_t receiverTelemetryOff : 1;
      uint8_t receiverHigherChannels : 1;
      int8_t antennaMode : 2;
      uint8_t spare2;
    } pxx;
    struct PACKED {
      uint8_t spare1 : 6;
      uint8_t noninverted : 1;
      uint8_t spare2 : 1;
      int8_t refreshRate;
    } sbus;
    struct PACKED {
      uint8_t receivers : 7;
      uint8_t racingMode : 1;
      char receiverName[PXX2_MAX_RECEIVERS_PER_MODULE][LEN_RECEIVER_NAME];
    } pxx2;
  };

  // Multi-protocol number: low 4 bits in rfProtocol (read unsigned), high 3 bits in the union.
  uint8_t getMultiProtocol() const { return uint8_t((rfProtocol & 0x0F) + 16 * multi.rfProtocolExtra); }
  // For example, p = 61 stores 13 in rfProtocol and 3 in rfProtocolExtra, and getMultiProtocol
  // returns 13 + 16 × 3 = 61 again; only 7 bits are kept, so values above 127 lose their top bit.
  void setMultiProtocol(uint8_t p)
  {
    rfProtocol = int8_t(p & 0x0F);
    multi.rfProtocolExtra = (p >> 4) & 0x07;
  }
};
// Four header bytes plus the 25-byte union.
static_assert(sizeof(ModuleData) == 29);

struct PACKED TrainerModuleData {
  uint8_t mode;
  uint8_t channelsStart;
  int8_t channelsCount;  // channels sent - 8
  int8_t frameLength;
  int8_t delay : 6;
  uint8_t pulsePol : 1;
  uint8_t spare2 : 1;
};
static_assert(sizeof(TrainerModuleData) == 5);

// The same two bytes, read either as a signed value or as a source number.
union ScriptDataInput {
  int16_t value;
  source_t source;
};
static_assert(sizeof(ScriptDataInput) == 2);

struct PACKED ScriptData {
  char file[LEN_SCRIPT_FILENAME];
  char name[LEN_SCRIPT_NAME];
  ScriptDataInput inputs[MAX_SCRIPT_INPUTS];
};
static_assert(sizeof(ScriptData) == 24);

// id and persistentValue share the first two bytes; instance, formula and frskyInstance share the
// third; the custom, cell, calc, consumption, dist and param members overlay the last four bytes.
struct PACKED TelemetrySensor {
  union PACKED {
    uint16_t id;
    uint16_t persistentValue;
  };
  union PACKED {
    struct PACKED {
      uint8_t physID : 5;
      uint8_t rxIndex : 3;
    } frskyInstance;
    uint8_t instance;
    uint8_t formula;
  };
  char label[TELEM_LABEL_LEN];
  uint8_t subId;
  // unit is a TelemetryUnit; its 6 bits reach 63, while the defined units end at 48.
  uint8_t type : 1;
  uint8_t spare1 : 1;
  uint8_t unit : 6;
  uint8_t prec : 2;
  uint8_t autoOffset : 1;
  uint8_t filter : 1;
  uint8_t logs : 1;
  uint8_t persistent : 1;
  uint8_t onlyPositive : 1;
  uint8_t spare2 : 1;
  union PACKED {
    struct PACKED {
      uint16_t ratio;
      int16_t offset;
    } custom;
    struct PACKED {
      uint8_t source;
      uint8_t index;
      uint16_t spare;
    } cell;
    struct PACKED {
      int8_t sources[4];
    } calc;
    struct PACKED {
      uint8_t source;
      uint8_t spare[3];
    } consumption;
    struct PACKED {
      uint8_t gps;
      uint8_t alt;
      uint16_t spare;
    } dist;
    uint32_t param;
  };

  // A slot counts as used when any label byte is nonzero, so an all-NUL label marks it empty.
  bool isAvailable() const { return label[0] || label[1] || label[2] || label[3]; }
};
static_assert(sizeof(TelemetrySensor) == 14);

struct PACKED VarioData {
  uint8_t source : 7;  // sensor number + 1, 0 = none
  uint8_t centerSilent : 1;
  int8_t centerMax;
  int8_t centerMin;
  int8_t min;
  int8_t max;
};
static_assert(sizeof(VarioData) == 5);

struct PACKED RssiAlarmData {
  uint8_t disabled : 1;
  uint8_t spare : 1;
  int8_t warning : 6;
  uint8_t spare2 : 2;
  int8_t critical : 6;

  // The signed 6-bit offsets (-32..31) give warning levels 13..76 and critical levels 10..73; a
  // zeroed record means 45 and 42.
  int8_t getWarningRssi() const { return int8_t(45 + warning); }
  int8_t getCriticalRssi() const { return int8_t(42 + critical); }
};
static_assert(sizeof(RssiAlarmData) == 2);

struct PACKED FrSkyBarData {
  source_t source;
  int16_t barMin;
  int16_t barMax;
};
static_assert(sizeof(FrSkyBarData) == 6);

#define NUM_LINE_ITEMS 3
#define MAX_TELEMETRY_SCREEN_ROWS 4

struct PACKED FrSkyLineData {
  source_t sources[NUM_LINE_ITEMS];
};
static_assert(sizeof(FrSkyLineData) == 6);

struct PACKED TelemetryScriptData {
  char file[LEN_SCRIPT_FILENAME];
  int16_t inputs[8];
};
static_assert(sizeof(TelemetryScriptData) == 22);

// Bars, lines and script overlay the same 24 bytes; getScreenType returns a screen's type.
union TelemetryScreenData {
  FrSkyBarData bars[MAX_TELEMETRY_SCREEN_ROWS];
  FrSkyLineData lines[MAX_TELEMETRY_SCREEN_ROWS];
  TelemetryScriptData script;
};
static_assert(sizeof(TelemetryScreenData) == 24);

// ---------------------------------------------------------------------------
// The model

struct PACKED ModelData {
  // 6604 bytes in all. Each of the three bit-field runs (after timers, after trimInc's row, and
  // before moduleData) fills exactly one byte.
  ModelHeader header;
  TimerData timers[MAX_TIMERS];
  uint8_t telemetryProtocol : 3;
  uint8_t thrTrim : 1;
  uint8_t noGlobalFunctions : 1;
  uint8_t displayTrims : 2;
  uint8_t ignoreSensorIds : 1;
  // Signed, -4..3, holding a TrimIncrements value.
  int8_t trimInc : 3;
  uint8_t disableThrottleWarning : 1;
  uint8_t displayChecklist : 1;
  uint8_t extendedLimits : 1;
  uint8_t extendedTrims : 1;
  uint8_t throttleReversed : 1;
  uint16_t beepANACenter;
  MixData mixData[MAX_MIXERS];
  LimitData limitData[MAX_OUTPUT_CHANNELS];
  ExpoData expoData[MAX_EXPOS];
  CurveHeader curves[MAX_CURVES];
  int8_t points[MAX_CURVE_POINTS];
  LogicalSwitchData logicalSw[MAX_LOGICAL_SWITCHES];
  CustomFunctionData customFn[MAX_SPECIAL_FUNCTIONS];
  SwashRingData swashR;
  FlightModeData flightModeData[MAX_FLIGHT_MODES];
  uint8_t thrTraceSrc;
  swarnstate_t switchWarningState;
  swarnenable_t switchWarningEnable;
  GVarData gvars[MAX_GVARS];
  VarioData varioData;
  uint8_t rssiSource;
  uint8_t voltsSource;
  uint8_t altitudeSource;
  RssiAlarmData rssiAlarms;
  uint8_t spare1 : 3;
  // Index of the trim used as throttle trim; its 3 bits allow 0..7, but getThrottleStickTrimSource
  // maps only 0..3.
  uint8_t thrTrimSw : 3;
  uint8_t potsWarnMode : 2;
  ModuleData moduleData[NUM_MODULES];
  int16_t failsafeChannels[MAX_OUTPUT_CHANNELS];
  TrainerModuleData trainerData;
  ScriptData scriptsData[MAX_SCRIPTS];
  char inputNames[MAX_INPUTS][LEN_INPUT_NAME];
  uint8_t potsWarnEnabled;
  int8_t potsWarnPosition[NUM_POTS_WARN];
  TelemetrySensor telemetrySensors[MAX_TELEMETRY_SENSORS];
  // Two bits per telemetry screen, decoded by getScreenType.
  uint8_t screensType;
  TelemetryScreenData screens[MAX_TELEMETRY_SCREENS];
  uint8_t view;
  char modelRegistrationID[8];

  // Source index of the trim that acts as throttle trim; damaged values fall back to the throttle trim.
  int getThrottleStickTrimSource() const
  {
    // thrTrimSw 0 gives MIXSRC_TrimThr (90), 1 gives MIXSRC_TrimEle (89), 2 gives MIXSRC_TrimRud
    // (88) and 3 gives MIXSRC_TrimAil (91).
    static const uint8_t sources[4] = {MIXSRC_TrimThr, MIXSRC_TrimEle, MIXSRC_TrimRud, MIXSRC_TrimAil};
    return thrTrimSw < 4 ? int(sources[thrTrimSw]) : int(MIXSRC_TrimThr);
  }

  // Screen n uses bits 2n and 2n+1, and screen is masked to 0..3, so screen 5 reads screen 1. For
  // example, screensType 0x27 gives screen 0 = 3 (script), screen 1 = 1 (values) and screen 2 = 2
  // (bars).
  uint8_t getScreenType(uint8_t screen) const { return (screensType >> (2 * (screen & 3))) & 3; }
};
// Any field change that alters the record's size fails here; changes that keep the size but move
// fields are not caught.
static_assert(sizeof(ModelData) == 6604);

extern ModelData g_model;
