/*
 * Ignores the simulator's file system paths.
 */
#include "morvex.h"

void simuFatfsSetPaths(const char *, const char *) {}
