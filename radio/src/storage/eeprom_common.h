/*
 * Slot count, dirty-mask bits and message strings shared by the EEPROM storage layers; the two
 * dirty bits are separate, so both records can be marked at once.
 */
#pragma once
// Names shared by the EEPROM storage layers.

#include <cstdint>

#define MAX_MODELS 60

#define EE_GENERAL 0x01
#define EE_MODEL 0x02

extern const char STR_EEPROMOVERFLOW[];
extern const char STR_INCOMPATIBLE[];
extern const char STR_EEPROM_REPAIRED[];
extern const char STR_BADEEPROMDATA[];
extern const char STR_EEPROMFORMATTING[];
extern const char STR_LOADINGMODEL[];
extern const char STR_MODELIDUSED[];
extern const char STR_EEBACKUP[];
extern const char STR_WRITING[];
