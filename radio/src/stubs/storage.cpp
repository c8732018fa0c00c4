#include "morvex.h"

uint8_t storageDirtyMsk = 0;
tmr10ms_t storageDirtyTime10ms = 0;

bool storageReadRadioSettings(bool)
{
  generalDefault();
  return true;
}

void storageReadCurrentModel() {}

void storageDirty(uint8_t msk)
{
  storageDirtyMsk |= msk;
  storageDirtyTime10ms = get_tmr10ms();
}

void storageCheck(bool) { storageDirtyMsk = 0; }
void storageFlushCurrentModel() {}
