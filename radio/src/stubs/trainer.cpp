/*
 * A trainer input array plus trainer checks that do nothing.
 */
#include "morvex.h"

int16_t ppmInput[MAX_TRAINER_CHANNELS];

void checkTrainerSettings() {}
void checkTrainerSignalWarning() {}
void stopTrainer() {}
