#include "morvex.h"

void doSplash() {}
void checkAlarm() {}
void checkAll() {}

const char STR_STORAGE_WARNING[] = "EEPROM";

// Shown as debug lines only; nothing waits for a key yet.
void ALERT(const char *title, const char *msg, uint8_t sound) { TRACE("ALERT %s: %s (sound %d)", title, msg, sound); }
void RAISE_ALERT(const char *title, const char *msg, const char *info, uint8_t sound)
{
  TRACE("ALERT %s: %s%s%s (sound %d)", title, msg, info ? " / " : "", info ? info : "", sound);
}
