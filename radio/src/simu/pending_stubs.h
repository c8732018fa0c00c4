#pragma once
// Temporary declarations of the EEPROM device until it lands.

void startEepromThread(const char *filename);
void stopEepromThread();
