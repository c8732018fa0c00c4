/*
 * Each helper works on a small struct the caller owns or on plain arguments. The window
 * initialises a SwitchKey or TickPacer once and then feeds it one poll or timestamp per event. A
 * key tap is latched by keyTapPress, reported by keyTapHeld and released by keyTapsUpdate once the
 * radio has seen it.
 */
#include "simuwindow_logic.h"

#include "keys.h"
#include "simulcd.h"

#include <cstdio>
#include <unistd.h>

void switchKeyInit(SwitchKey &sw, bool threePositions)
{
  // Starting at -1 with a two-position step of 2 skips 0: the first press gives +1 and the next
  // gives -1 again.
  sw.position = -1;
  sw.step = threePositions ? 1 : 2;
  sw.wasDown = false;
}

int8_t switchKeyPoll(SwitchKey &sw, bool down, bool threePositions)
{
  if (down && !sw.wasDown) {
    // Only the first poll with the key down moves the switch, so holding the key moves nothing.
    // With three positions the switch goes -1, 0, then 1, where the step turns to -1.
    sw.position += sw.step;
    // Turn around at either end of the travel.
    if (sw.position >= 1)
      sw.step = threePositions ? -1 : -2;
    else if (sw.position <= -1)
      sw.step = threePositions ? 1 : 2;
  }
  sw.wasDown = down;
  return sw.position;
}

static_assert(KEY_TAPS_COUNT == NUM_KEYS);

void keyTapsClear(KeyTaps &taps)
{
  for (bool &p : taps.pending) p = false;
}

void keyTapPress(KeyTaps &taps, uint8_t key)
{
  if (key < KEY_TAPS_COUNT) taps.pending[key] = true;
}

bool keyTapHeld(const KeyTaps &taps, uint8_t key, bool down)
{
  return down || (key < KEY_TAPS_COUNT && taps.pending[key]);
}

void keyTapsUpdate(KeyTaps &taps, uint8_t key, uint8_t keyState)
{
  // START has seen the press but not yet sent it; OFF has not seen it at all.
  if (key < KEY_TAPS_COUNT && keyState != KSTATE_OFF && keyState != KSTATE_START) taps.pending[key] = false;
}

bool switchHasThreePositions(uint8_t swtch)
{
  return swtch != 5 && swtch != 7;
}

LcdRgb lcdLevelColour(uint8_t z, bool backlight)
{
  if (z > 15)
    z = 15;
  if (backlight)
    return {uint8_t(47 - 47 * z / 15), uint8_t(123 - 123 * z / 15), uint8_t(227 - 227 * z / 15)};
  uint8_t grey = uint8_t(200 - 200 * z / 15);
  return {grey, grey, grey};
}

uint8_t lcdPixelLevel(const uint8_t *buf, int x, int y)
{
  uint8_t byte = buf[x + (y / 2) * LCD_W];
  // Two rows share each byte: y = 3 reads the byte of row 1 and takes its high nibble, while y = 2
  // takes the low nibble of the same byte.
  return (y & 1) ? (byte >> 4) : (byte & 0x0F);
}

bool fileIsReadable(const char *name)
{
  return access(name, R_OK) == 0;
}

bool snapshotNextName(int &idx, char *name, size_t size, FileExistsFunc exists)
{
  // Bounded so that a directory where every name "exists" cannot hang the window.
  for (int tries = 0; tries < 10000 && idx < 999999; tries++) {
    ++idx;
    int len = snprintf(name, size, "snapshot_%02d.png", idx);
    if (len < 0 || size_t(len) >= size)
      break;
    if (!exists(name))
      return true;
  }
  if (size > 0)
    name[0] = '\0';
  return false;
}

void tickPacerInit(TickPacer &pacer)
{
  pacer.lastUs = 0;
  pacer.started = false;
}

uint32_t tickPacerTicks(TickPacer &pacer, uint64_t nowUs)
{
  if (!pacer.started) {
    pacer.started = true;
    pacer.lastUs = nowUs;
    return 1;
  }
  if (nowUs < pacer.lastUs)
    return 0;
  uint64_t due = (nowUs - pacer.lastUs) / TICK_US;
  if (due > TICK_STALL_LIMIT) {
    // Keeps the sub-tick remainder on the grid: with lastUs at 0 and now at 1,234,567, due is 123,
    // so lastUs becomes 1,230,000 and one tick runs.
    pacer.lastUs = nowUs - (nowUs - pacer.lastUs) % TICK_US;
    return 1;
  }
  uint32_t ticks = due > TICK_MAX_CATCHUP ? TICK_MAX_CATCHUP : uint32_t(due);
  // Only the ticks run now advance lastUs, so a due of 8 runs 5 now and leaves 3 for the next
  // call.
  pacer.lastUs += ticks * TICK_US;
  return ticks;
}

uint32_t tickPacerDelayMs(const TickPacer &pacer, uint64_t nowUs)
{
  uint64_t next = pacer.lastUs + TICK_US;
  if (!pacer.started || next <= nowUs)
    return 1;
  // Rounds up: 2,500 us to go gives 3 ms.
  return uint32_t((next - nowUs + 999) / 1000);
}
