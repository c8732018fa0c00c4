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
// Menus and popups (gui.cpp)

typedef void (*MenuHandlerFunc)(event_t event);
typedef void (*PopupFunc)(event_t event);
typedef void (*PopupMenuHandler)(const char *result);

extern MenuHandlerFunc menuHandlers[5];
extern uint8_t menuLevel;
extern event_t menuEvent;
extern uint8_t menuVerticalPositions[4];
extern int8_t menuVerticalPosition;
extern int8_t menuHorizontalPosition;
extern const char *warningText;
extern const char *warningInfoText;
extern const char *popupMenuTitle;
extern uint16_t popupMenuItemsCount;
extern PopupFunc popupFunc;
extern PopupMenuHandler popupMenuHandler;
extern const char STR_DELAYDOWN[];

void menuMainView(event_t event);
void menuModelSelect(event_t event);
void menuFirstCalib(event_t event);
void chainMenu(MenuHandlerFunc newMenu);
bool isEventCaughtByPopup();
const char *runPopupMenu(event_t event);
void drawStatusLine();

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



extern int16_t anas[MAX_INPUTS];
extern int16_t calibratedAnalogs[NUM_CALIBRATED_ANALOGS];
void doMixerCalculations();
void doMixerPeriodicUpdates();
int32_t getValue(mixsrc_t source);

// ---------------------------------------------------------------------------
// Special functions, trainer, trims and start-up checks (functions.cpp, trainer.cpp, checks.cpp)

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
// Shared scratch buffer of the pages (gui.cpp): only its views' sizes are reported at start.

union ReusableBuffer {
  struct {
    uint8_t spare;
  } modelsel, moduleSetup, calib, sdManager, hardwareAndSettings, spectrumAnalyser, usb;
};

extern ReusableBuffer reusableBuffer;
