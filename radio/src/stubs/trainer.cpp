#include "morvex.h"

void checkTrainerSettings() {}
