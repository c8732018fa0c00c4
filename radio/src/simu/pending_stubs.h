#pragma once
// Temporary declarations of board, LCD and EEPROM names until those parts land.

#include <cstdint>

typedef uint8_t pixel_t;

void simuInit();
void simuStart(bool tests, const char *sdPath, const char *settingsPath);
void simuStop();
void simuSetKey(uint8_t key, bool state);
void simuSetTrim(uint8_t trim, bool state);
void simuSetSwitch(uint8_t swtch, int8_t state);
void simuSetAnalog(uint8_t index, int16_t value);
void per10ms();
bool isBacklightEnabled();
void lcdInit();

extern pixel_t simuLcdBuf[6784];
extern bool simuLcdRefresh;

void startEepromThread(const char *filename);
void stopEepromThread();

enum EnumKeys { KEY_MENU, KEY_EXIT, KEY_ENTER, KEY_PAGE, KEY_PLUS, KEY_MINUS };
#define MODEL_DATA_SIZE 6604
