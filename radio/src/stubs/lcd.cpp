#include "morvex.h"

void drawSplash() {}
void drawSleepBitmap() {}
const char *writeScreenshot() { return nullptr; }

uint8_t modelBitmap[MODEL_BITMAP_SIZE];
bool loadModelBitmap(char *, uint8_t *) { return false; }
