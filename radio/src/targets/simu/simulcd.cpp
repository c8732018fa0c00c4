#include "simulcd.h"

#include <cstring>
#include <mutex>

#include "gui/212x64/lcd.h"

pixel_t simuLcdBuf[DISPLAY_BUFFER_SIZE];
pixel_t simuLcdBackupBuf[DISPLAY_BUFFER_SIZE];
std::atomic<bool> simuLcdRefresh{true};

// The window thread copies the panel while the menus task may refresh it: the lock keeps
// every copy a whole frame.
static std::mutex simuLcdMutex;

void lcdRefresh()
{
  std::lock_guard<std::mutex> lock(simuLcdMutex);
  memcpy(simuLcdBuf, displayBuf, DISPLAY_BUFFER_SIZE);
  simuLcdRefresh = true;
}

bool simuLcdTakeFrame(pixel_t *dest)
{
  std::lock_guard<std::mutex> lock(simuLcdMutex);
  memcpy(dest, simuLcdBuf, DISPLAY_BUFFER_SIZE);
  return simuLcdRefresh.exchange(false);
}

void lcdInit() {}
void lcdOff() {}
void toplcdOff() {}
void lcdSetRefVolt(uint8_t) {}

void lcdCopy(void *dest, const void *src)
{
  memmove(dest, src, DISPLAY_BUFFER_SIZE);
}

pixel_t *lcdGetBackupBuffer()
{
  return simuLcdBackupBuf;
}
