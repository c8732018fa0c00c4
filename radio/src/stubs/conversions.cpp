#include "morvex.h"

// Nothing of an older version is converted yet.
bool eeConvert() { return false; }
void eeConvertModel(int, int) {}
