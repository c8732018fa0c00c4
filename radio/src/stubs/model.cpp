/*
 * Defines g_model, the model record the other files read and write.
 */
#include "morvex.h"

ModelData g_model;
