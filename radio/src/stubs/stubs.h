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

// ---------------------------------------------------------------------------
// Storage (storage.cpp)


extern uint8_t storageDirtyMsk;
extern tmr10ms_t storageDirtyTime10ms;
bool storageReadRadioSettings(bool allowFixes);
void storageReadCurrentModel();
void storageDirty(uint8_t msk);
void storageCheck(bool immediately);
void storageFlushCurrentModel();

// ---------------------------------------------------------------------------
// Model notes and model picture (gui.cpp)

bool modelHasNotes();
void pushModelNotes();
extern uint8_t modelBitmap[1026];
bool loadModelBitmap(char *name, uint8_t *bitmap);
void menuFirstCalib(event_t event);

// ---------------------------------------------------------------------------
// Audio (audio.cpp)

enum AudioSounds {
  AUDIO_HELLO,
  AU_BYE,
  AU_THROTTLE_ALERT,
  AU_SWITCH_ALERT,
  AU_BAD_RADIODATA,
  AU_TX_BATTERY_LOW,
};

class AudioQueue {
 public:
  void start();
  bool isPlaying(uint8_t id);
};

extern AudioQueue audioQueue;
void audioKeyPress();
void audioKeyError();
void audioEvent(unsigned int index);
void audioPlay(unsigned int index, uint8_t id);
void setScaledVolume(uint8_t volume);
void referenceSystemAudioFiles();
void playModelName();

// ---------------------------------------------------------------------------
// Scripts (lua.cpp)

struct lua_State;
extern lua_State *lsScripts;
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
  PROTOCOL_CHANNELS_UNINITIALIZED,
  PROTOCOL_CHANNELS_NONE,
  PROTOCOL_CHANNELS_PPM,
};

struct ModuleState {
  uint8_t protocol : 4;
  uint8_t mode : 4;
  uint8_t paused : 1;
  uint16_t counter;
};

extern ModuleState moduleState[2];
void startPulses();
void pausePulses();
bool setupPulsesInternalModule();
bool setupPulsesExternalModule();
bool isModuleSynchronous(uint8_t module);
void intmoduleSendNextFrame();
void extmoduleSendNextFrame();

// ---------------------------------------------------------------------------
// Telemetry (telemetry.cpp)

#define TELEMETRY_SENSOR_TIMEOUT_UNAVAILABLE 254
#define TELEMETRY_SENSOR_TIMEOUT_OLD 255

struct TelemetryItem {
  int32_t value;
  int32_t valueMin;
  int32_t valueMax;
  uint8_t timeout;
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
  bool isAvailable() const { return timeout != TELEMETRY_SENSOR_TIMEOUT_UNAVAILABLE; }
  bool isOld() const { return timeout == TELEMETRY_SENSOR_TIMEOUT_OLD; }
};

struct RssiFilter {
  uint8_t rssi;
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
// Sources and the mixer (mixer.cpp)



struct TimerState {
  uint16_t cnt;
  uint16_t sum;
  uint8_t state;
  int32_t val;
  uint8_t val_10ms;
};

extern TimerState timersStates[MAX_TIMERS];
void timerReset(uint8_t idx);
extern int16_t channelOutputs[MAX_OUTPUT_CHANNELS];
extern int16_t ex_chans[MAX_OUTPUT_CHANNELS];
// Throttle statistics and the 10 s throttle trace of the statistics page.
#define MAXTRACE 204
extern uint16_t s_timeCumThr;
extern uint16_t s_timeCum16ThrP;
extern uint8_t s_traceBuf[MAXTRACE];
extern uint16_t s_traceWr;
trim_t getRawTrimValue(uint8_t phase, uint8_t idx);
int getTrimValue(uint8_t phase, uint8_t idx);

// ---------------------------------------------------------------------------
// Switches, flight modes and global variables (logic.cpp)

bool getSwitch(int swtch, uint8_t flags = 0);
int getMovedSwitch();
uint8_t getFlightMode();
extern uint8_t mixerCurrentFlightMode;
int16_t getGVarValue(int8_t gv, int8_t fm);
int getGVarFieldValue(int val, int min, int max, int8_t fm);
extern uint8_t gvarDisplayTimer;
extern uint8_t gvarLastChanged;

extern int16_t anas[MAX_INPUTS];
extern int16_t calibratedAnalogs[NUM_CALIBRATED_ANALOGS];
void doMixerCalculations();
void doMixerPeriodicUpdates();
int32_t getValue(mixsrc_t source);

// ---------------------------------------------------------------------------
// Special functions, trainer, trims and start-up checks (functions.cpp, trainer.cpp, checks.cpp)

#define FUNCTION_LOGS 7
#define FUNCTION_BACKLIGHT 10
extern uint32_t activeFunctions;
inline bool isFunctionActive(uint8_t func) { return activeFunctions & (1u << func); }
void checkTrainerSettings();
void flightReset(uint8_t check);
void doSplash();
void checkAlarm();
void checkAll();

// ---------------------------------------------------------------------------
// SD card paths (sdcard.cpp)


// ---------------------------------------------------------------------------
