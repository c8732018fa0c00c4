#include "morvex.h"

void doSplash() {}
void checkAlarm() {}
void checkAll() {}
