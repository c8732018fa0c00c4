#pragma once
// Names and definitions of the protocols a Multi-protocol module runs, as the radio knows them.

#include <cstdint>

#include "gui/212x64/lcd.h"

#define MULTI_PROTOCOL_NAMES 84
#define MM_RF_CUSTOM_SELECTED 254  // end marker of the definition list

struct mm_protocol_definition {
  uint8_t protocol;
  uint8_t maxSubtype;
  bool failsafe;
  bool disable_ch_mapping;
  const char *subTypeString;  // first byte the width of every name, NUL padded
  const char *optionsstr;
};

struct mm_options_strings {
  static const char *const options[];
};

extern const char STR_MULTI_PROTOCOLS[1 + 7 * MULTI_PROTOCOL_NAMES + 1];
extern const mm_protocol_definition multi_protocols[];

extern const char STR_MULTI_OPTION[];
extern const char STR_MULTI_RFTUNE[];
extern const char STR_MULTI_VIDFREQ[];
extern const char STR_MULTI_FIXEDID[];
extern const char STR_MULTI_TELEMETRY[];
extern const char STR_MULTI_SERVOFREQ[];
extern const char STR_MULTI_MAX_THROW[];
extern const char STR_MULTI_RFCHAN[];
extern const char STR_MULTI_RFPOWER[];
extern const char STR_MULTI_RFPOWER_PROTOCOL[];
extern const char STR_MULTI_OUTPUT[];

const mm_protocol_definition *getMultiProtocolDefinition(uint8_t protocol);
uint8_t getMaxMultiOptions();

void lcdDrawMultiProtocolString(coord_t x, coord_t y, uint8_t moduleIdx, uint8_t protocol, LcdFlags att = 0);
void lcdDrawMultiSubProtocolString(coord_t x, coord_t y, uint8_t moduleIdx, uint8_t subType, LcdFlags att = 0);
