/*
 * Checks the stored layout and the defaults of the radio settings record g_eeGeneral. Field
 * positions are measured with the record_bits.h helpers, which set one field to all ones in a
 * zeroed record and report which bits changed. The other tests call generalDefault, channelOrder,
 * switchConfigOf, potConfigOf and evalChkSum and compare the results with fixed expectations. The
 * tests that read settings call generalDefault first, so they do not depend on what earlier tests
 * left in g_eeGeneral.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "morvex.h"
#include "record_bits.h"

TEST(RadioData, FieldsSitAtTheirStoredBits)
{
  // Each row gives a byte offset times eight, plus a bit within that byte, and a width in bits.
  // Calib entries are 6 bytes apart and spanPos sits 4 bytes into an entry, so calib[8].spanPos
  // lies at byte 3 + 48 + 4 = 55.
  const FieldPosition cases[] = {
      {FIELD(RadioData, version), 0, 8},
      {FIELD(RadioData, variant), 8, 16},
      {FIELD(RadioData, calib[0].mid), 3 * 8, 16},
      {FIELD(RadioData, calib[8].spanPos), (3 + 8 * 6 + 4) * 8, 16},
      {FIELD(RadioData, chkSum), 57 * 8, 16},
      {FIELD(RadioData, currModel), 59 * 8, 8},
      {FIELD(RadioData, txVoltageCalibration), 62 * 8, 8},
      {FIELD(RadioData, backlightMode), 63 * 8, 3},
      {FIELD(RadioData, antennaMode), 63 * 8 + 3, 2},
      {FIELD(RadioData, disableRtcWarning), 63 * 8 + 5, 1},
      {FIELD(RadioData, spare1), 63 * 8 + 7, 1},
      {FIELD(RadioData, trainer.calib[0]), 64 * 8, 16},
      {FIELD(RadioData, trainer.mix[3].studWeight), 79 * 8, 8},
      {FIELD(RadioData, view), 80 * 8, 8},
      {FIELD(RadioData, beepMode), 81 * 8 + 3, 2},
      {FIELD(RadioData, disableAlarmWarning), 81 * 8 + 7, 1},
      {FIELD(RadioData, stickMode), 82 * 8, 2},
      {FIELD(RadioData, timezone), 82 * 8 + 2, 5},
      {FIELD(RadioData, adjustRTC), 82 * 8 + 7, 1},
      {FIELD(RadioData, hapticMode), 84 * 8 + 6, 2},
      {FIELD(RadioData, switchesDelay), 85 * 8, 8},
      {FIELD(RadioData, beepLength), 90 * 8, 3},
      {FIELD(RadioData, hapticStrength), 90 * 8 + 3, 3},
      {FIELD(RadioData, unexpectedShutdown), 90 * 8 + 7, 1},
      {FIELD(RadioData, backlightBright), 95 * 8, 8},
      {FIELD(RadioData, globalTimer), 96 * 8, 32},
      {FIELD(RadioData, bluetoothMode), 100 * 8 + 4, 4},
      {FIELD(RadioData, pwrOffSpeed), 101 * 8 + 5, 3},
      {FIELD(RadioData, sportUpdatePower), 102 * 8 + 7, 1},
      {FIELD(RadioData, ttsLanguage[1]), 104 * 8, 8},
      {FIELD(RadioData, backgroundVolume), 106 * 8 + 4, 4},
      {FIELD(RadioData, varioRepeat), 109 * 8, 8},
      {FIELD(RadioData, customFn[0].swtch), 110 * 8, 9},
      {FIELD(RadioData, customFn[0].func), 110 * 8 + 9, 7},
      {FIELD(RadioData, customFn[63].active), 813 * 8, 8},
      {FIELD(RadioData, auxSerialMode), 814 * 8, 4},
      {FIELD(RadioData, slidersConfig), 814 * 8 + 4, 4},
      {FIELD(RadioData, backlightColor), 816 * 8, 8},
      {FIELD(RadioData, switchUnlockStates), 817 * 8, 32},
      {FIELD(RadioData, switchConfig), 821 * 8, 32},
      {FIELD(RadioData, switchNames[0][0]), 825 * 8, 8},
      {FIELD(RadioData, anaNames[0][0]), 852 * 8, 8},
      {FIELD(RadioData, spare5), 879 * 8, 8},
      {FIELD(RadioData, bluetoothName[0]), 880 * 8, 8},
      {FIELD(RadioData, ownerRegistrationID[7]), 897 * 8, 8},
      {FIELD(RadioData, uartSampleMode), 898 * 8, 2},
  };
  EXPECT_FIELD_POSITIONS(cases);
}

TEST(RadioData, SignedBitFieldsSignExtend)
{
  RadioData r;
  memset(&r, 0, sizeof(r));
  // Byte 82 holds stickMode in bits 0-1, timezone in bits 2-6 and adjustRTC in bit 7, as the
  // positions above show. 0xFC leaves bits 0-1 clear and sets the rest, so the five timezone ones
  // must read back as -1 through sign extension.
  reinterpret_cast<uint8_t *>(&r)[82] = 0xFC;
  EXPECT_EQ(r.timezone, -1);
  EXPECT_EQ(r.stickMode, 0);
  EXPECT_EQ(r.adjustRTC, 1);
}

TEST(RadioData, DefaultsAndChannelOrder)
{
  generalDefault();
  EXPECT_EQ(g_eeGeneral.version, 220);
  EXPECT_EQ(g_eeGeneral.chkSum, 0xFFFF);
  // The default checksum is chosen to differ from the computed one, so a freshly defaulted record
  // never matches evalChkSum.
  EXPECT_NE(g_eeGeneral.chkSum, evalChkSum());
  EXPECT_EQ(g_eeGeneral.stickMode, 1);
  EXPECT_EQ(g_eeGeneral.backlightMode, e_backlight_mode_all);
  EXPECT_EQ(g_eeGeneral.lightAutoOff, 2);
  EXPECT_EQ(g_eeGeneral.wavVolume, 2);
  EXPECT_EQ(g_eeGeneral.backgroundVolume, 1);
  EXPECT_EQ(g_eeGeneral.vBatMin, -30);
  EXPECT_EQ(g_eeGeneral.vBatMax, -40);
  EXPECT_EQ(memcmp(g_eeGeneral.ttsLanguage, "en", 2), 0);

  // 0x7BFF: SA-SE and SG 3POS, SF 2POS, SH toggle, nothing beyond.
  const uint8_t expected[9] = {SWITCH_3POS, SWITCH_3POS, SWITCH_3POS, SWITCH_3POS, SWITCH_3POS,
                               SWITCH_2POS, SWITCH_3POS, SWITCH_TOGGLE, SWITCH_NONE};
  for (int i = 0; i < 9; i++) EXPECT_EQ(switchConfigOf(i), expected[i]) << "switch " << i;
  // In the defaults, pot 0 has a detent and pot 2 is not fitted.
  EXPECT_EQ(potConfigOf(0), POT_WITH_DETENT);
  EXPECT_EQ(potConfigOf(2), POT_NONE);

  // Trainer follows the default channel order R E T A: replace mode, 100 %.
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(g_eeGeneral.trainer.mix[i].mode, 2);
    EXPECT_EQ(g_eeGeneral.trainer.mix[i].srcChn, i);
    EXPECT_EQ(g_eeGeneral.trainer.mix[i].studWeight, 100);
  }
}

TEST(RadioData, ChannelOrderRows)
{
  const struct {
    uint8_t setup;
    const char *order;
  } cases[] = {{0, "RETA"}, {1, "REAT"}, {6, "ERTA"}, {17, "TAER"}, {21, "AETR"}, {23, "ATER"}};
  const char sticks[] = "RETA";
  for (const auto &c : cases) {
    std::string got;
    // channelOrder returns a 1-based stick index for position x, so subtracting one indexes the
    // RETA letters. Setup 1, for example, swaps the last two channels.
    for (int x = 1; x <= 4; x++) got += sticks[channelOrder(c.setup, x) - 1];
    EXPECT_EQ(got, c.order) << "setup " << int(c.setup);
  }
  // Damaged settings stay inside the table.
  EXPECT_EQ(channelOrder(200, 1), channelOrder(0, 1));
  // A position beyond the four channels falls back to stick 1.
  EXPECT_EQ(channelOrder(0, 9), 1);
}

TEST(RadioData, ChkSumIsWrappingSumOfStickCalibration)
{
  generalDefault();
  for (int i = 0; i < 4; i++) {
    // Each stick adds mid + spanNeg + spanPos = 0x7FFF + 3 = 0x8002. Four sticks make 0x20008,
    // which wraps in 16 bits to 8, so the expectation is cast to uint16_t in the same way.
    g_eeGeneral.calib[i].mid = 0x8000 - 1;
    g_eeGeneral.calib[i].spanNeg = 1;
    g_eeGeneral.calib[i].spanPos = 2;
  }
  g_eeGeneral.calib[4].mid = 1234;  // pots are not part of the sum
  EXPECT_EQ(evalChkSum(), uint16_t(4 * (0x7FFF + 3)));
}
