#include "morvex.h"

uint32_t activeFunctions = 0;
void customFunctionsReset() {}
