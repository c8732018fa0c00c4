#pragma once
// Toolkit-free pieces of the host window: switch keys, key taps, LCD colours, snapshot names, tick
// pacing.

#include <cstddef>
#include <cstdint>

// A switch driven by one host key: each new press moves it one position.
// Three-position switches cycle -1, 0, +1, 0, -1 ...; two-position ones alternate -1, +1.
struct SwitchKey {
  int8_t position;
  int8_t step;
  bool wasDown;
};

void switchKeyInit(SwitchKey &sw, bool threePositions);
// Feeds one poll of the host key; returns the switch position after it.
int8_t switchKeyPoll(SwitchKey &sw, bool down, bool threePositions);

// Radio keys and trim buttons pressed on the host keyboard (key-press events), held down for the
// radio until its key state machine has registered the press. The keyboard is only polled every
// 10 ms, so a tap shorter than that, or one made while the window thread was busy, would
// otherwise be missed; a key held longer is seen by the poll and repeats as before.
constexpr uint8_t KEY_TAPS_COUNT = 14;  // the radio's keys, then its trim buttons

struct KeyTaps {
  bool pending[KEY_TAPS_COUNT];
};

void keyTapsClear(KeyTaps &taps);
void keyTapPress(KeyTaps &taps, uint8_t key);
// What the radio is told for that key: pressed while a tap is pending or the key is down.
bool keyTapHeld(const KeyTaps &taps, uint8_t key, bool down);
// After the radio's ticks: a pending tap ends once the key's state machine (keyState of the
// radio's key record) is past its start.
void keyTapsUpdate(KeyTaps &taps, uint8_t key, uint8_t keyState);

// SF and SH have two positions, the others three.
bool switchHasThreePositions(uint8_t swtch);

struct LcdRgb {
  uint8_t r, g, b;
};

// Window colour of LCD grey level z (0 background ... 15 full ink).
LcdRgb lcdLevelColour(uint8_t z, bool backlight);

// Grey level of LCD pixel (x, y) in a 212x64 buffer of two pixels per byte.
uint8_t lcdPixelLevel(const uint8_t *buf, int x, int y);

// Advances idx to the next snapshot number whose "snapshot_%02d.png" does not exist
// and writes that name. Returns false (name empty) when no free name is found.
typedef bool (*FileExistsFunc)(const char *name);
bool snapshotNextName(int &idx, char *name, size_t size, FileExistsFunc exists);
bool fileIsReadable(const char *name);

// Paces the 10 ms radio tick on the monotonic clock.
constexpr uint64_t TICK_US = 10000;
constexpr uint32_t TICK_MAX_CATCHUP = 5;   // ticks run by one timer event at most
constexpr uint32_t TICK_STALL_LIMIT = 50;  // further behind than this, the missed time is dropped

struct TickPacer {
  uint64_t lastUs;
  bool started;
};

void tickPacerInit(TickPacer &pacer);
// Number of ticks to run now. A lag is made up TICK_MAX_CATCHUP ticks at a time; after a
// stall of more than TICK_STALL_LIMIT ticks one tick runs and the rest is dropped, keeping
// the 10 ms grid.
uint32_t tickPacerTicks(TickPacer &pacer, uint64_t nowUs);
// Milliseconds until the next tick is due (at least 1).
uint32_t tickPacerDelayMs(const TickPacer &pacer, uint64_t nowUs);
