/*
 * Log file calls that open, write and close nothing.
 */
#include "morvex.h"

void logsInit() {}
void logsWrite() {}
void logsClose() {}
