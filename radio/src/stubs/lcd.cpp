#include "morvex.h"

void drawSplash() {}
void drawSleepBitmap() {}
const char *writeScreenshot() { return nullptr; }
