/*
 * Timer saving and restoring keep nothing.
 */
#include "morvex.h"

void saveTimers() {}
void restoreTimers() {}
