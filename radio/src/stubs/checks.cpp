#include "morvex.h"

void flightReset(uint8_t) {}
void doSplash() {}
void checkAlarm() {}
void checkAll() {}
