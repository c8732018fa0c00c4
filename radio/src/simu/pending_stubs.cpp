// Temporary stand-ins for the EEPROM device until it lands.
#include "pending_stubs.h"

void startEepromThread(const char *) {}
void stopEepromThread() {}
