// Temporary stand-ins for board, LCD and EEPROM names until those parts land.
#include <cstdio>
#include <cstring>

#include "morvex.h"
#include "pending_stubs.h"

bool keysStates[14];
bool trimsStates[8];
int8_t switchesStates[8];
static int16_t stubAnalogs[9];
pixel_t simuLcdBuf[6784];
bool simuLcdRefresh = true;

void simuInit() {}

void simuStart(bool, const char *, const char *)
{
  // A frame with a border and a grey ramp, so that the window has something to show.
  for (int x = 0; x < 212; x++) {
    for (int y = 0; y < 64; y++) {
      uint8_t z = (x == 0 || y == 0 || x == 211 || y == 63) ? 15 : ((x / 13) & 15);
      uint8_t &b = simuLcdBuf[x + (y / 2) * 212];
      b = (y & 1) ? uint8_t((b & 0x0F) | (z << 4)) : uint8_t((b & 0xF0) | z);
    }
  }
  simuLcdRefresh = true;
}

void simuStop() {}
void simuSetKey(uint8_t key, bool state) { keysStates[key] = state; }
void simuSetTrim(uint8_t trim, bool state) { trimsStates[trim] = state; }
void simuSetSwitch(uint8_t swtch, int8_t state) { switchesStates[swtch] = state; }
void simuSetAnalog(uint8_t index, int16_t value) { stubAnalogs[index] = value; }
void per10ms() { g_tmr10ms = g_tmr10ms + 1; }
bool isBacklightEnabled() { return true; }
void lcdInit() {}
void startEepromThread(const char *) {}
void stopEepromThread() {}
