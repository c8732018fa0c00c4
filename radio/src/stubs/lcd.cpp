#include "morvex.h"

void lcdClear() {}
void lcdRefresh() {}
void lcdSetContrast() {}
void drawSplash() {}
void drawSleepBitmap() {}
const char *writeScreenshot() { return nullptr; }
