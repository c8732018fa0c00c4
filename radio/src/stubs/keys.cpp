/*
 * Key input is ignored: getEvent returns 0 and pushed events vanish.
 */
#include "morvex.h"

Key keys[NUM_KEYS];

void Key::input(bool) {}
event_t getEvent(bool) { return 0; }
void pushEvent(event_t) {}
void pauseEvents(event_t) {}
