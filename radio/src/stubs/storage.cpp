#include "morvex.h"

uint8_t storageDirtyMsk = 0;
tmr10ms_t storageDirtyTime10ms = 0;

bool storageReadRadioSettings(bool)
{
  generalDefault();
  return true;
}

// Without stored models every start gets the default model of the current slot.
void storageReadCurrentModel()
{
  setModelDefaults(g_eeGeneral.currModel);
  loadModelBitmap(g_model.header.bitmap, modelBitmap);
}

void storageDirty(uint8_t msk)
{
  storageDirtyMsk |= msk;
  storageDirtyTime10ms = get_tmr10ms();
}

void storageCheck(bool) { storageDirtyMsk = 0; }
void storageFlushCurrentModel() {}
