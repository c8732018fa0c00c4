#include "morvex.h"

void checkTrainerSettings() {}
void stopTrainer() {}
