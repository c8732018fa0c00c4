#include <gtest/gtest.h>

#include <cstring>

#include "morvex.h"

namespace {

class GVars : public ::testing::Test {
 protected:
  void SetUp() override
  {
    memset(&g_model, 0, sizeof(g_model));
    setDefaultGVars();  // FM1..FM8 linked to FM0
    for (int gv = 0; gv < MAX_GVARS; gv++) g_model.flightModeData[0].gvars[gv] = int16_t(10 * (gv + 1));
    mixerCurrentFlightMode = 0;
    gvarDisplayTimer = 0;
    gvarLastChanged = 0;
    storageDirtyMsk = 0;
  }
  void TearDown() override { mixerCurrentFlightMode = 0; }

  static void setGVar(int fm, int gv, int16_t v) { g_model.flightModeData[fm].gvars[gv] = v; }
};

TEST_F(GVars, LinksFollowTheOtherModesInNumberOrder)
{
  for (int fm = 1; fm < MAX_FLIGHT_MODES; fm++) setGVar(fm, 0, int16_t(100 + fm));  // own values
  const struct {
    int fm;
    int16_t stored;
    uint8_t mode;
  } cases[] = {
      {3, 1025, 0}, {3, 1027, 2}, {3, 1028, 4}, {3, 1032, 8}, {8, 1032, 7}, {1, 1025, 0}, {1, 1026, 2},
      {3, 500, 3},  {3, -1024, 3},
      {3, 1033, 0},    // k = 8 skips FM3 to 9: no such mode
      {3, 32767, 0},   // damaged: no such mode
  };
  for (auto &c : cases) {
    setGVar(c.fm, 0, c.stored);
    EXPECT_EQ(getGVarFlightMode(uint8_t(c.fm), 0), c.mode) << c.fm << ":" << c.stored;
    setGVar(c.fm, 0, int16_t(100 + c.fm));
  }
}

TEST_F(GVars, ChainsAndCycles)
{
  setGVar(5, 2, 1029);  // FM5 -> FM4
  setGVar(4, 2, 1027);  // FM4 -> FM2
  setGVar(2, 2, -77);   // own value
  EXPECT_EQ(getGVarFlightMode(5, 2), 2);
  EXPECT_EQ(getGVarValue(2, 5), -77);
  EXPECT_EQ(getGVarValue(-3, 5), 77);  // -(2+1): negated

  setGVar(1, 0, 1026);  // FM1 -> FM2
  setGVar(2, 0, 1026);  // FM2 -> FM1
  EXPECT_EQ(getGVarFlightMode(1, 0), 0);
  EXPECT_EQ(getGVarValue(0, 1), 10);  // FM0's value after the cycle

  // FM0 never follows a link; a value beyond the range reads at its bound.
  setGVar(0, 4, 1025);
  EXPECT_EQ(getGVarValue(4, 0), 1024);
  setGVar(0, 4, -30000);
  EXPECT_EQ(getGVarValue(4, 3), -1024);
}

TEST_F(GVars, ImpossibleIndexesReadZeroAndWriteNothing)
{
  for (int gv : {9, 50, -10, -200}) EXPECT_EQ(getGVarValue(gv, 0), 0) << gv;
  EXPECT_EQ(getGVarFlightMode(0, 9), 0);
  EXPECT_EQ(getGVarValue(1, 9), 20);    // a mode past the table reads FM0
  EXPECT_EQ(getGVarValue(1, -1), 20);
  EXPECT_EQ(getGVarValuePrec1(12, 0), 0);
  ModelData before = g_model;
  setGVarValue(9, 5, 0);
  setGVarValue(-1, 5, 0);
  EXPECT_EQ(memcmp(&before, &g_model, sizeof(g_model)), 0);
}

TEST_F(GVars, PrecisionAndBounds)
{
  setGVar(0, 0, 25);
  EXPECT_EQ(getGVarValuePrec1(0, 0), 250);
  g_model.gvars[0].prec = 1;
  EXPECT_EQ(getGVarValuePrec1(0, 0), 25);
  EXPECT_EQ(getGVarValuePrec1(-1, 0), -25);

  EXPECT_EQ(gvarMin(1), -1024);
  EXPECT_EQ(gvarMax(1), 1024);
  g_model.gvars[1].min = -50 + 1024;
  g_model.gvars[1].max = 1024 - 80;
  EXPECT_EQ(gvarMin(1), -50);
  EXPECT_EQ(gvarMax(1), 80);
  g_model.gvars[2].min = 4095;  // damaged: above the upper bound
  EXPECT_EQ(gvarMin(2), 1024);
  EXPECT_EQ(gvarMax(2), 1024);
}

TEST_F(GVars, SetStoresWhereTheModeResolvesWithinBounds)
{
  setGVar(3, 1, 1026);  // FM3 -> FM1
  setGVar(1, 1, 5);
  g_model.gvars[1].min = -50 + 1024;
  g_model.gvars[1].max = 1024 - 80;
  const struct {
    int16_t value, stored;
  } cases[] = {{40, 40}, {200, 80}, {-2000, -50}, {1030, 80}};
  for (auto &c : cases) {
    setGVarValue(1, c.value, 3);
    EXPECT_EQ(g_model.flightModeData[1].gvars[1], c.stored) << c.value;
    EXPECT_EQ(g_model.flightModeData[3].gvars[1], 1026);  // the link stays
  }
  EXPECT_TRUE(storageDirtyMsk & EE_MODEL);
  EXPECT_EQ(gvarDisplayTimer, 0);  // no popup bit

  // The popup shows only on a change.
  g_model.gvars[1].popup = 1;
  storageDirtyMsk = 0;
  setGVarValue(1, 80, 3);
  EXPECT_EQ(gvarDisplayTimer, 0);
  EXPECT_EQ(storageDirtyMsk, 0);
  setGVarValue(1, 79, 3);
  EXPECT_EQ(gvarDisplayTimer, 100);
  EXPECT_EQ(gvarLastChanged, 1);

  mixerCurrentFlightMode = 3;  // the default mode is the one being computed
  setGVarValue(1, 12);
  EXPECT_EQ(getGVarValue(1), 12);
  EXPECT_EQ(g_model.flightModeData[1].gvars[1], 12);
}

TEST_F(GVars, FieldEncodings)
{
  setGVar(0, 0, 1000);  // GV1
  setGVar(0, 1, 40);    // GV2
  setGVar(0, 8, -7);    // GV9
  const struct {
    int val, min, max, expected, prec1;
  } cases[] = {
      // large encoding
      {-1023, -1013, 1013, 40, 400},   {-1024, -1013, 1013, 1000, 10000}, {1023, -1013, 1013, -1000, -10000},
      {-1016, -1013, 1013, -7, -70},   {1015, -1013, 1013, 7, 70},        {500, -1013, 1013, 500, 5000},
      {1013, -1013, 1013, 1013, 10130}, {1014, -1013, 1013, 0, 0},        // names no variable
      {-1024, -500, 500, 500, 5000},  // clamped to the field
      // small encoding
      {-128, -100, 100, 100, 1000},    {-127, -100, 100, 40, 400},        {127, -100, 100, -100, -1000},
      {-120, -100, 100, -7, -70},      {119, -100, 100, 7, 70},           {50, -100, 100, 50, 500},
      {105, -100, 100, 0, 0},          {-128, -100, 100, 100, 1000},
      // between: the low byte is the reference
      {257, -125, 125, 40, 400},       {-256, -125, 125, 125, 1250},      {-129, -125, 125, 0, 0},
  };
  for (auto &c : cases) {
    EXPECT_EQ(getGVarFieldValue(c.val, c.min, c.max, 0), c.expected) << c.val << " in " << c.min << ".." << c.max;
    EXPECT_EQ(getGVarFieldValuePrec1(c.val, c.min, c.max, 0), c.prec1) << c.val << " in " << c.min << ".." << c.max;
  }
  g_model.gvars[1].prec = 1;  // GV2 holds tenths: 4.0 %
  EXPECT_EQ(getGVarFieldValuePrec1(-1023, -1013, 1013, 0), 40);
}

}  // namespace
