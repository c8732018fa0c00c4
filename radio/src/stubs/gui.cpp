#include <cstring>

#include "morvex.h"

bool modelHasNotes() { return false; }
void pushModelNotes() {}
uint8_t modelBitmap[1026];

bool loadModelBitmap(char *, uint8_t *bitmap)
{
  memcpy(bitmap, logo_vireziv, sizeof(logo_vireziv));
  return false;
}

void menuFirstCalib(event_t) {}
