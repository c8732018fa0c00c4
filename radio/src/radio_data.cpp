#include "datastructs.h"

#include <cstring>

RadioData g_eeGeneral;

// The 24 permutations of Rud, Ele, Thr, Ail in lexicographic order of R < E < T < A;
// channel 1 in bits 7-6, stick number - 1 in each field.
const uint8_t bchout_ar[24] = {27,  30,  39,  45,  54,  57,  75,  78,  99,  108, 114, 120,
                               135, 141, 147, 156, 177, 180, 198, 201, 210, 216, 225, 228};

// Logical stick (0 Rud, 1 Ele, 2 Thr, 3 Ail) fed by each physical stick, per stick mode.
const uint8_t modn12x3[4][4] = {
    {0, 1, 2, 3},
    {0, 2, 1, 3},
    {3, 1, 2, 0},
    {3, 2, 1, 0},
};

uint8_t channelOrder(uint8_t setup, uint8_t x)
{
  if (setup >= DIM(bchout_ar)) setup = 0;  // a damaged setting falls back to the first order
  if (x < 1 || x > 4) return 1;
  return ((bchout_ar[setup] >> (2 * (4 - x))) & 3) + 1;
}

uint8_t channelOrder(uint8_t x) { return channelOrder(g_eeGeneral.templateSetup, x); }

uint16_t evalChkSum()
{
  // Twelve 16-bit words starting at the calibration: mid, spanNeg, spanPos of the four sticks.
  uint16_t sum = 0;
  const uint8_t *p = reinterpret_cast<const uint8_t *>(g_eeGeneral.calib);
  for (int i = 0; i < 12; i++) {
    uint16_t word;
    memcpy(&word, p + 2 * i, sizeof(word));
    sum += word;
  }
  return sum;
}

void generalDefault()
{
  memset(&g_eeGeneral, 0, sizeof(g_eeGeneral));
  g_eeGeneral.version = EEPROM_VER;
  g_eeGeneral.variant = 0;
  g_eeGeneral.contrast = 25;
  g_eeGeneral.potsConfig = 0x05;
  g_eeGeneral.switchConfig = 0x7BFF;
  g_eeGeneral.slidersConfig = 0x03;
  g_eeGeneral.vBatWarn = 65;
  g_eeGeneral.vBatMin = -30;
  g_eeGeneral.vBatMax = -40;
  g_eeGeneral.stickMode = 1;
  g_eeGeneral.templateSetup = 0;
  g_eeGeneral.backlightMode = e_backlight_mode_all;
  g_eeGeneral.lightAutoOff = 2;
  g_eeGeneral.inactivityTimer = 10;
  g_eeGeneral.ttsLanguage[0] = 'e';
  g_eeGeneral.ttsLanguage[1] = 'n';
  g_eeGeneral.wavVolume = 2;
  g_eeGeneral.backgroundVolume = 1;
  for (int i = 0; i < 4; i++) {
    g_eeGeneral.trainer.mix[i].mode = 2;
    g_eeGeneral.trainer.mix[i].srcChn = channelOrder(i + 1) - 1;
    g_eeGeneral.trainer.mix[i].studWeight = 100;
  }
  g_eeGeneral.chkSum = 0xFFFF;
}
