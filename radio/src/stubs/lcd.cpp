#include <cstring>

#include "morvex.h"

void drawSplash() {}
void drawSleepBitmap() {}
const char *writeScreenshot() { return nullptr; }

uint8_t modelBitmap[MODEL_BITMAP_SIZE];
// Without picture files every model shows the default picture.
bool loadModelBitmap(char *, uint8_t *bitmap)
{
  memcpy(bitmap, logo_vireziv, sizeof(logo_vireziv));
  return false;
}
