/*
 * Declares the LCD, audio, script, log, module output, telemetry, special function and start-up
 * check calls the firmware uses, grouped by the .cpp file that defines them. Most entries are
 * prototypes. The types carry the state these calls share: audioEventLog, moduleState,
 * telemetryItems and the custom function contexts. Tests read AudioEventLog to see which sounds
 * the audio calls were asked for.
 */
#pragma once
// Placeholders for subsystems that are not in the tree yet: just enough for the tasks to turn.
// Each block goes away with its .cpp file when the real subsystem arrives.

#include <cstdint>

#include "board.h"
#include "datastructs.h"

// ---------------------------------------------------------------------------
// LCD and bitmaps (lcd.cpp)

void drawSplash();
void drawSleepBitmap();
const char *writeScreenshot();
#define MODEL_BITMAP_SIZE 1026  // 64 x 32 in the bitmap format with its two size bytes
extern uint8_t modelBitmap[MODEL_BITMAP_SIZE];
bool loadModelBitmap(char *name, uint8_t *bitmap);

// ---------------------------------------------------------------------------
// Conversion of stored data of older versions (conversions.cpp)

bool eeConvert();
void eeConvertModel(int id, int version);

// ---------------------------------------------------------------------------
// Model notes (gui.cpp)

bool modelHasNotes();
void pushModelNotes();
void menuFirstCalib(event_t event);

// ---------------------------------------------------------------------------
// Audio (audio.cpp)

enum AudioSounds {
  // Explicit values leave gaps: AU_TELEMETRY_LOST is 10, and 11 to 16 are unused before 17.
  AUDIO_HELLO,
  AU_BYE,
  AU_THROTTLE_ALERT,
  AU_SWITCH_ALERT,
  AU_BAD_RADIODATA,
  AU_TX_BATTERY_LOW,
  AU_INACTIVITY,
  AU_RSSI_ORANGE,
  AU_RSSI_RED,
  AU_RAS_RED,
  AU_TELEMETRY_LOST,
  AU_MODEL_STILL_POWERED = 17,
  AU_ERROR,
  AU_WARNING1,
  AU_WARNING2,
  AU_WARNING3,
  AU_TRIM_MIDDLE,
  AU_TRIM_MIN,
  AU_TRIM_MAX,
  AU_STICK1_MIDDLE,
  // Eight middle-position sounds, 25 to 32, start at AU_STICK1_MIDDLE; only the first and last are
  // named.
  AU_SLIDER2_MIDDLE = AU_STICK1_MIDDLE + 7,
  AU_MIX_WARNING_1,
  AU_MIX_WARNING_2,
  AU_MIX_WARNING_3,
  AU_TIMER1_ELAPSED,
  AU_TIMER2_ELAPSED,
  AU_TIMER3_ELAPSED,
  AU_SPECIAL_SOUND_FIRST,
  AU_SPECIAL_SOUND_BEEP1 = AU_SPECIAL_SOUND_FIRST,
  // Special sounds start at 39, so CHEEP is 44.
  AU_SPECIAL_SOUND_CHEEP = AU_SPECIAL_SOUND_FIRST + 5,
  AU_NONE = 255,
};
// Pins the numbering that the explicit values produce, so an entry inserted in the middle breaks
// the build.
static_assert(AU_STICK1_MIDDLE == 25 && AU_TIMER1_ELAPSED == 36);

// start and flush do nothing, and isPlaying reports false for every id.
class AudioQueue {
 public:
  void start();
  bool isPlaying(uint8_t id);
  void flush();
};

extern AudioQueue audioQueue;
void audioKeyPress();
void audioKeyError();
void audioEvent(unsigned int index);
void audioPlay(unsigned int index, uint8_t id);
void setScaledVolume(uint8_t volume);
void referenceSystemAudioFiles();
void referenceModelAudioFiles();
void playModelName();
void audioTrimPress(int value);
void audioTimerCountdown(uint8_t timer, int value);
void playDuration(int seconds, uint8_t flags, uint8_t id);
void playModelEvent(uint8_t category, uint8_t index, uint8_t event = 0);

// The placeholder keeps the last sounds asked for, so the callers' tests can see them.
struct AudioEventLog {
  static constexpr uint8_t SIZE = 32;
  uint16_t events[SIZE];  // audioEvent index; trim clicks, countdowns and durations below
  // Number of codes stored; logAudio never raises it past SIZE.
  uint8_t count;
  // Old entries stay in place, but contains only looks below count.
  void clear() { count = 0; }
  bool contains(uint16_t evt) const
  {
    // The SIZE bound also guards against a count set past the array from outside.
    for (uint8_t i = 0; i < count && i < SIZE; i++)
      if (events[i] == evt) return true;
    return false;
  }
};
// These codes sit above 255, so they never equal an AudioSounds index passed to audioEvent.
#define AUDIO_LOG_TRIM_PRESS 0x1000
#define AUDIO_LOG_COUNTDOWN 0x2000   // + timer
#define AUDIO_LOG_DURATION 0x3000
extern AudioEventLog audioEventLog;
// Spoken-language packs (only their ids and names here).
struct LanguagePack {
  const char *id;
  const char *name;
};
extern const LanguagePack *const languagePacks[];  // ends with a null entry
extern const LanguagePack *currentLanguagePack;
// Index of currentLanguagePack in languagePacks; the two are set together.
extern uint8_t currentLanguagePackIdx;

// ---------------------------------------------------------------------------
// Scripts (lua.cpp)

struct lua_State;
extern lua_State *lsScripts;
#define LUASTATE_RELOAD_MODEL_SCRIPTS 2
extern uint8_t luaState;
bool luaTask(event_t evt, uint8_t scriptType, bool allowLcdUsage);
void luaClose(lua_State **state);

// ---------------------------------------------------------------------------
// Logs (logs.cpp)

void logsInit();
void logsWrite();
void logsClose();

// ---------------------------------------------------------------------------
// Module output (pulses.cpp)

enum ChannelsProtocols {
  // Zero means no protocol has been set up. pulsesStarted tests module 0 for it.
  PROTOCOL_CHANNELS_UNINITIALIZED,
  PROTOCOL_CHANNELS_NONE,
  PROTOCOL_CHANNELS_PPM,
};

#define MODULE_MODE_BEEP_FIRST 6

// protocol and mode share one byte as 4-bit fields, so values above 15 do not fit.
struct ModuleState {
  uint8_t protocol : 4;
  uint8_t mode : 4;
  uint8_t paused : 1;
  uint16_t counter;
};

enum MultiModuleRFProtocols {
  MODULE_SUBTYPE_MULTI_OLRS = 24,
  MODULE_SUBTYPE_MULTI_BUGS = 38,
  MODULE_SUBTYPE_MULTI_BUGS_MINI = 39,
};

extern ModuleState moduleState[2];
// Only module 0 is checked.
inline bool pulsesStarted() { return moduleState[0].protocol != PROTOCOL_CHANNELS_UNINITIALIZED; }
inline void SEND_FAILSAFE_1S()
{
  moduleState[0].counter = 100;
  moduleState[1].counter = 100;
}
void startPulses();
void pausePulses();
void resumePulses();
void stopPulsesInternalModule();
void stopPulsesExternalModule();
bool isInternalModuleAvailable(int moduleType);
bool isExternalModuleAvailable(int moduleType);
void multiPatchCustom(uint8_t moduleIdx);
bool setupPulsesInternalModule();
bool setupPulsesExternalModule();
bool isModuleSynchronous(uint8_t module);
void intmoduleSendNextFrame();
void extmoduleSendNextFrame();

// ---------------------------------------------------------------------------
// Telemetry (telemetry.cpp)

#define TELEMETRY_SENSOR_TIMEOUT_UNAVAILABLE 254
// timeout is int8_t and is compared through a uint8_t cast, so 254 and 255 are timeouts -2 and -1.
#define TELEMETRY_SENSOR_TIMEOUT_OLD 255

struct TelemetryItem {
  int32_t value;
  int32_t valueMin;
  int32_t valueMax;
  int8_t timeout;  // 125 fresh ... 0, -2 never received, -1 old
  // Only one of the date-time, GPS pair or 16 text bytes is meaningful at a time; writing one view
  // overwrites the others.
  union {
    struct {
      uint16_t year;
      uint8_t month, day, hour, min, sec;
    } datetime;
    struct {
      int32_t latitude;
      int32_t longitude;
    } gps;
    char text[16];
  };
  // Every timeout except -2 counts as available, including -1 (old).
  bool isAvailable() const { return (uint8_t)timeout != TELEMETRY_SENSOR_TIMEOUT_UNAVAILABLE; }
  bool isOld() const { return (uint8_t)timeout == TELEMETRY_SENSOR_TIMEOUT_OLD; }
};

struct RssiFilter {
  uint8_t rssi;
  // Returns the stored byte unfiltered.
  uint8_t value() const { return rssi; }
};
struct TelemetryData {
  RssiFilter rssi;
};

extern TelemetryItem telemetryItems[MAX_TELEMETRY_SENSORS];
extern TelemetryData telemetryData;
extern uint8_t telemetryStreaming;
extern uint8_t telemetryProtocol;
extern uint16_t telemetryErrors;
// True while telemetryStreaming is non-zero; telemetryReset clears it.
#define TELEMETRY_STREAMING() (telemetryStreaming > 0)
void telemetryReset();

class OutputTelemetryBuffer {
 public:
  void per10ms();
};

extern OutputTelemetryBuffer outputTelemetryBuffer;

void telemetryWakeup();
void telemetryInterrupt10ms();
uint8_t modelTelemetryProtocol();

void checkFailsafeMulti();


// ---------------------------------------------------------------------------
// Special functions, trainer, trims and start-up checks (functions.cpp, trainer.cpp, checks.cpp)

#define FUNCTION_TRAINER_STICK1 0
// The function numbers are bit positions in activeFunctions.
#define FUNCTION_TRAINER_CHANNELS 4
#define FUNCTION_INSTANT_TRIM 5
#define FUNCTION_LOGS 7
#define FUNCTION_BACKLIGHT 10
extern uint32_t activeFunctions;
// func must be below 32, or the shift is undefined.
inline bool isFunctionActive(uint8_t func) { return activeFunctions & (1u << func); }
// The model set and the radio-wide set each keep one: active functions, switch bits and the last
// time each function ran.
struct CustomFunctionsContext {
  uint32_t activeFunctions;
  uint64_t activeSwitches;
  tmr10ms_t lastFunctionTime[MAX_SPECIAL_FUNCTIONS];
};
extern CustomFunctionsContext modelFunctionsContext;
extern CustomFunctionsContext globalFunctionsContext;
// Resets every safetyCh entry to SAFETY_NONE and every trimGvar entry to -1. The functions and
// context are not read.
void evalFunctions(const CustomFunctionData *functions, CustomFunctionsContext &functionsContext);
extern int16_t ppmInput[MAX_TRAINER_CHANNELS];
void checkTrainerSettings();
void checkTrainerSignalWarning();
void customFunctionsReset();
void stopTrainer();
void doSplash();
void checkAlarm();
void checkAll();
extern const char STR_STORAGE_WARNING[];
// Blocking alert (waits for a key) and the alert screen without waiting.
void ALERT(const char *title, const char *msg, uint8_t sound);
// Both only write a trace line with the sound number; info may be null and is then left out.
void RAISE_ALERT(const char *title, const char *msg, const char *info, uint8_t sound);

// ---------------------------------------------------------------------------
// Model timers (timers.cpp)


// ---------------------------------------------------------------------------
// SD card paths (sdcard.cpp)


// ---------------------------------------------------------------------------
