/*
 * Model notes and first calibration do nothing; no model reports notes.
 */
#include "morvex.h"

bool modelHasNotes() { return false; }
void pushModelNotes() {}

void menuFirstCalib(event_t) {}
