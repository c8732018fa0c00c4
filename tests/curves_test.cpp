/*
 * Tests the fixed-point helpers, expo, and the curves held in the shared point table
 * g_model.points, whose per-curve ends in curveEnd are rebuilt by loadCurves from the headers. A
 * curve is set up by writing its header, reloading so that later curves move, and then writing its
 * bytes. The fixture zeroes the model, the warnings and the dirty mask before and after each test,
 * so no test sees another's state. The cases cover interpolation, smoothing, curve references,
 * repair of headers that overflow the table, and moving, resetting and mirroring curves.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "morvex.h"

namespace {

class Curves : public ::testing::Test {
 protected:
  void SetUp() override
  {
    memset(&g_model, 0, sizeof(g_model));
    loadCurves();
    warningText = nullptr;
    warningInfoText = nullptr;
    storageDirtyMsk = 0;
  }
  // Clearing again after each test keeps warnings and dirty flags from leaking into the tests that
  // run without this fixture.
  void TearDown() override { SetUp(); }

  // Sets curve idx (after loadCurves of the headers) to the given y values and inner x values.
  static void setCurve(uint8_t idx, std::initializer_list<int8_t> ys, std::initializer_list<int8_t> xs = {},
                       bool smooth = false)
  {
    CurveHeader &crv = g_model.curves[idx];
    crv.type = xs.size() ? CURVE_TYPE_CUSTOM : CURVE_TYPE_STANDARD;
    // points counts from 5, so three y values store -2. A custom curve of n points takes n y bytes
    // followed by n - 2 inner x bytes.
    crv.points = int8_t(int(ys.size()) - 5);
    crv.smooth = smooth;
    // Reloads before writing, since a changed size moves the address of every later curve.
    loadCurves();
    int8_t *p = curveAddress(idx);
    for (int8_t y : ys) *p++ = y;
    for (int8_t x : xs) *p++ = x;
  }
};

TEST(FixedPoint, RoundHalfAwayFromZero)
{
  const struct {
    int32_t n, d, expected;
  } cases[] = {{5, 2, 3}, {-5, 2, -3}, {5, -2, -3}, {-5, -2, 3}, {4, 3, 1}, {-4, 3, -1}, {7, 0, 0}, {0, 5, 0}};
  // The cases expect halves rounded away from zero in every sign combination, and 0 for a zero
  // divisor.
  for (auto &c : cases) EXPECT_EQ(divRoundClosest(c.n, c.d), c.expected) << c.n << "/" << c.d;

  EXPECT_EQ(calc100toRESX(100), 1024);
  EXPECT_EQ(calc100toRESX(-100), -1024);
  EXPECT_EQ(calc100toRESX(49), 502);  // 501.76
  EXPECT_EQ(calc100toRESX(47), 481);  // 481.28
  EXPECT_EQ(calc1000toRESX(1000), 1024);
  EXPECT_EQ(calc1000toRESX(-5), -5);  // -5.12
  EXPECT_EQ(calc100to256(50), 128);
  EXPECT_EQ(calc100to256(-1), -3);  // -2.56
  EXPECT_EQ(calcRESXto100(1024), 100);
  EXPECT_EQ(calcRESXto100(-512), -50);
  EXPECT_EQ(calcRESXto100(5), 0);  // 0.49
}

TEST(Expo, BoundariesAndShape)
{
  const struct {
    int x, k, expected;
  } cases[] = {
      {512, 100, 128},     {-512, 100, -128}, {-1024, 40, -1024}, {1024, 100, 1024}, {0, 100, 0},
      {512, -100, 896},    {-512, -100, -896}, {2000, 50, 1024},   {-3000, 50, -1024},
      {512, 127, 128},  // beyond 100 % counts as 100 %
  };
  for (auto &c : cases) EXPECT_EQ(expo(c.x, c.k), c.expected) << c.x << "," << c.k;
  for (int x : {-1500, -1024, -300, -1, 0, 1, 700, 1024, 5000}) EXPECT_EQ(expo(x, 0), x);
  // Monotone and below the straight line for positive k.
  int prev = -1;
  for (int x = 0; x <= 1024; x += 8) {
    int y = expo(x, 60);
    EXPECT_GE(y, prev);
    EXPECT_LE(y, x);
    prev = y;
  }
}

TEST_F(Curves, StandardFivePointIdentity)
{
  setCurve(0, {-100, -50, 0, 50, 100});
  // Five even points from -100 to 100 give the identity within 1, and within 2 once smoothed.
  for (int x = -1024; x <= 1024; x++) ASSERT_NEAR(applyCustomCurve(x, 0), x, 1) << x;
  g_model.curves[0].smooth = 1;
  for (int x = -1024; x <= 1024; x += 3) ASSERT_NEAR(applyCustomCurve(x, 0), x, 2) << x;
}

TEST_F(Curves, StandardPointsBetweenAndEnds)
{
  setCurve(0, {-100, 0, 50, 100});  // 4 points: x at -1024, -341, 341, 1024
  // Curve 1's bytes of 127 follow curve 0 directly, so a read past curve 0's last point would show
  // in the results.
  setCurve(1, {127, 127, 127, 127, 127});  // bytes right after curve 0
  // -683 lies halfway between the points at -1024 and -341, so y is halfway from -1024 to 0;
  // likewise 0 lies halfway from 0 to 512 and gives 256.
  const struct {
    int x, expected;
  } cases[] = {{-2000, -1024}, {-1024, -1024}, {-683, -512}, {0, 256}, {1023, 1024}, {1024, 1024}, {3000, 1024}};
  for (auto &c : cases) EXPECT_EQ(applyCustomCurve(c.x, 0), c.expected) << c.x;
}

TEST_F(Curves, CustomPointsBetweenAndEnds)
{
  // Three custom points with the inner one at 0 form a peak, and inputs beyond ±1024 take the end
  // points.
  setCurve(0, {-100, 100, -100}, {0});
  const struct {
    int x, expected;
  } cases[] = {{-1024, -1024}, {-512, 0}, {0, 1024}, {512, 0}, {1024, -1024}, {-5000, -1024}, {5000, -1024}};
  for (auto &c : cases) EXPECT_EQ(applyCustomCurve(c.x, 0), c.expected) << c.x;

  // Uneven x: -100, -50, 80, 100.
  setCurve(1, {0, 100, 0, -100}, {-50, 80});
  // -768 is halfway from -100 % to -50 %, so y is halfway from 0 to 100 %, which is 512.
  const struct {
    int x, expected;
  } uneven[] = {{-1024, 0}, {-768, 512}, {-512, 1024}, {calc100toRESX(80), 0}, {1024, -1024}};
  for (auto &c : uneven) EXPECT_NEAR(applyCustomCurve(c.x, 1), c.expected, 1) << c.x;
}

TEST_F(Curves, SmoothCurvesPassThroughTheirPointsAndStayMonotone)
{
  setCurve(0, {-100, -20, 0, 30, 100}, {}, true);
  for (int k = 0; k < 5; k++) {
    point_t p = getPoint(0, uint8_t(k));
    EXPECT_NEAR(applyCustomCurve(p.x, 0), p.y, 1) << k;
  }
  // Smoothing may dip by one unit between samples but never turns down further than that or passes
  // full scale.
  int prev = -2000;
  for (int x = -1024; x <= 1024; x += 4) {
    int y = applyCustomCurve(x, 0);
    ASSERT_GE(y, prev - 1) << x;
    ASSERT_LE(y, 1024) << x;
    prev = y;
  }
  // The points of the peak curve are still met exactly once it is smoothed.
  setCurve(1, {-100, 100, -100}, {0}, true);
  EXPECT_EQ(applyCustomCurve(-1024, 1), -1024);
  EXPECT_EQ(applyCustomCurve(0, 1), 1024);
  EXPECT_EQ(applyCustomCurve(1024, 1), -1024);
  EXPECT_EQ(applyCustomCurve(-2000, 1), -1024);  // clamped to the first point
}

TEST(CurveTangent, SlopesOfStandardAndCustomCurves)
{
  CurveHeader standard = {};
  standard.points = 0;  // 5 points, 50 % apart
  const int8_t ramp[] = {-100, -50, 0, 50, 100};
  // An even ramp has a slope of 1024 at every point, the ends included.
  for (int i = 0; i < 5; i++) EXPECT_EQ(compute_tangent(standard, ramp, i), 1024) << i;
  const int8_t peak[] = {0, 50, 100, 50, 0};
  EXPECT_EQ(compute_tangent(standard, peak, 2), 0);  // the slope changes sign
  const int8_t steep[] = {0, 1, 100, 100, 100};
  // d0 = 20, d1 = 2027: the mean is capped at three times the flatter side.
  EXPECT_EQ(compute_tangent(standard, steep, 1), 60);
  EXPECT_EQ(compute_tangent(standard, steep, 9), 0);  // no such point

  CurveHeader custom = {};
  custom.type = CURVE_TYPE_CUSTOM;
  custom.points = 3 - 5;
  const int8_t bent[] = {0, 100, 0, -100};  // inner x -100: zero-width first segment
  // The zero-width first segment gives a slope of 0.
  EXPECT_EQ(compute_tangent(custom, bent, 0), 0);
}

TEST_F(Curves, CurveReferencesOfEveryType)
{
  // References number curves from 1, so a value of 2 here means index 1.
  setCurve(1, {-100, 0, 100}, {50});  // curve 2 (number 2 in a reference)
  // Differential scales one side by the remaining percent: 50 halves negative inputs, -50 halves
  // positive ones, and 100 zeroes the negative side. The F functions return ±1024 or 0 from the
  // sign, with ABS_F giving -1024 only for 0. Unknown function numbers, the custom numbers 0, 33
  // and -128, and reference type 7 all pass x through unchanged.
  const struct {
    uint8_t type;
    int8_t value;
    int x, expected;
  } cases[] = {
      {CURVE_REF_DIFF, 50, -1000, -500},   {CURVE_REF_DIFF, 50, 1000, 1000},   {CURVE_REF_DIFF, -50, 1000, 500},
      {CURVE_REF_DIFF, -50, -1000, -1000}, {CURVE_REF_DIFF, 0, -777, -777},    {CURVE_REF_DIFF, 100, -600, 0},
      {CURVE_REF_EXPO, 100, 512, 128},     {CURVE_REF_EXPO, 0, 512, 512},      {CURVE_REF_EXPO, -100, 512, 896},
      {CURVE_REF_FUNC, CURVE_X_GT0, -300, 0}, {CURVE_REF_FUNC, CURVE_X_GT0, 300, 300},
      {CURVE_REF_FUNC, CURVE_X_LT0, 300, 0},  {CURVE_REF_FUNC, CURVE_X_LT0, -300, -300},
      {CURVE_REF_FUNC, CURVE_ABS_X, -300, 300}, {CURVE_REF_FUNC, CURVE_F_GT0, 1, 1024},
      {CURVE_REF_FUNC, CURVE_F_GT0, 0, 0},      {CURVE_REF_FUNC, CURVE_F_LT0, -1, -1024},
      {CURVE_REF_FUNC, CURVE_F_LT0, 0, 0},      {CURVE_REF_FUNC, CURVE_ABS_F, 0, -1024},
      {CURVE_REF_FUNC, CURVE_ABS_F, 5, 1024},   {CURVE_REF_FUNC, 0, 123, 123},
      {CURVE_REF_FUNC, 99, 123, 123},
      {CURVE_REF_CUSTOM, 2, 512, 0},            // x = 512 is the inner point at 50 %
      {CURVE_REF_CUSTOM, -2, -512, 0},          // mirrored input, result not negated
      {CURVE_REF_CUSTOM, -2, 1024, -1024},
      {CURVE_REF_CUSTOM, 0, 321, 321},          {CURVE_REF_CUSTOM, 33, 321, 321},
      {CURVE_REF_CUSTOM, -128, 321, 321},       {7, 10, 321, 321},
  };
  for (auto &c : cases) {
    CurveRef ref = {c.type, c.value};
    EXPECT_EQ(applyCurve(c.x, ref), c.expected) << int(c.type) << "/" << int(c.value) << " x=" << c.x;
  }
  // Curve indexes outside the table give 0.
  EXPECT_EQ(applyCustomCurve(500, 32), 0);
  EXPECT_EQ(applyCustomCurve(500, 255), 0);
}

TEST_F(Curves, DifferentialAndExpoFromGlobalVariables)
{
  g_model.flightModeData[0].gvars[1] = 50;  // GV2
  g_model.flightModeData[0].gvars[0] = 40;  // GV1
  CurveRef diff = {CURVE_REF_DIFF, 127};     // small encoding: -GV1
  // A -40 % differential keeps 60 % of the positive side, so 1000 gives 600.
  EXPECT_EQ(applyCurve(1000, diff), 600);    // d = -40 %
  CurveRef expoRef = {CURVE_REF_EXPO, -127};  // GV2
  EXPECT_EQ(applyCurve(512, expoRef), expo(512, 50));
}

TEST_F(Curves, LoadRepairsCurvesThatDoNotFit)
{
  for (auto &crv : g_model.curves) {
    crv.type = CURVE_TYPE_CUSTOM;
    // Each curve takes 32 bytes: 17 y values and 15 inner x values. Only 14 such curves fit, and
    // the rest are repaired to standard curves.
    crv.points = 12;  // 17 points, 32 bytes each
  }
  loadCurves();
  for (int i = 0; i < MAX_CURVES; i++) {
    if (i < 14) {
      EXPECT_EQ(g_model.curves[i].type, CURVE_TYPE_CUSTOM) << i;
      EXPECT_EQ(g_model.curves[i].points, 12) << i;
      EXPECT_EQ(curveEnd[i], g_model.points + 32 * (i + 1)) << i;
    }
    else {
      EXPECT_EQ(g_model.curves[i].type, CURVE_TYPE_STANDARD) << i;
      EXPECT_EQ(g_model.curves[i].points, -3) << i;
      EXPECT_EQ(curveEnd[i], g_model.points + 450 + 2 * i) << i;
    }
  }
  EXPECT_STREQ(warningText, "Invalid curve data repaired");
  EXPECT_STREQ(warningInfoText, "check your curves, logic switches");

  // A sound model loads without a warning.
  warningText = nullptr;
  // Reloading the repaired model raises no warning.
  loadCurves();
  EXPECT_EQ(warningText, nullptr);
}

TEST_F(Curves, ReadsStayInsideThePointTableWhenHeadersChangeBehindTheTable)
{
  // Header edited without moving the points: curve 31 now claims 32 bytes from byte 155.
  g_model.curves[31].type = CURVE_TYPE_CUSTOM;
  // With the default five-byte curves, curve 31 starts at 31 × 5 = 155. Its 32 bytes, all 100, are
  // read as 100 % at x = 1024.
  g_model.curves[31].points = 12;
  memset(g_model.points + 155, 100, MAX_CURVE_POINTS - 155);
  EXPECT_EQ(applyCustomCurve(1024, 31), 1024);  // still inside the table: read
  // Moving curve 30's end to byte 500 shifts where curve 31 starts without touching its header.
  curveEnd[30] = g_model.points + 500;
  for (int x : {-1024, 0, 1024}) EXPECT_EQ(applyCustomCurve(x, 31), 0);  // would pass the end: zeros
  g_model.curves[31].smooth = 1;
  EXPECT_EQ(applyCustomCurve(100, 31), 0);
  loadCurves();

  // Inner x values out of order or beyond 100 %: defined values, no division by zero.
  setCurve(2, {-100, 100, 0, 100}, {60, -60});
  for (int x = -1024; x <= 1024; x += 64) {
    EXPECT_LE(abs(applyCustomCurve(x, 2)), 1024) << x;
  }
  g_model.curves[2].smooth = 1;
  for (int x = -1024; x <= 1024; x += 64) EXPECT_LE(abs(applyCustomCurve(x, 2)), 2048) << x;
  // An inner x of 127, beyond 100 %, still leaves the last point reached at 1024.
  setCurve(3, {0, 50, 100}, {127});
  EXPECT_EQ(applyCustomCurve(1024, 3), 1024);
}

TEST_F(Curves, MoveGrowsAndShrinksWithinThePointTable)
{
  setCurve(1, {1, 2, 3, 4, 5});
  // Growing curve 0 by two bytes shifts curve 1 and its contents from byte 5 to byte 7, and moves
  // the used end of the table from 160 to 162.
  EXPECT_TRUE(moveCurve(0, 2));
  EXPECT_EQ(curveEnd[0], g_model.points + 7);
  EXPECT_EQ(curveAddress(1)[0], 1);
  EXPECT_EQ(curveAddress(1)[4], 5);
  EXPECT_EQ(curveEnd[31], g_model.points + 162);
  EXPECT_TRUE(storageDirtyMsk & EE_MODEL);

  EXPECT_TRUE(moveCurve(0, -2));
  EXPECT_EQ(curveAddress(1), g_model.points + 5);
  EXPECT_EQ(curveAddress(1)[2], 3);
  // Shrinking zeroes the bytes it frees at the old end.
  for (int i = 160; i < 162; i++) EXPECT_EQ(g_model.points[i], 0);

  // No room: refused, nothing moved.
  EXPECT_TRUE(moveCurve(31, MAX_CURVE_POINTS - 160));
  EXPECT_EQ(curveEnd[31], g_model.points + MAX_CURVE_POINTS);
  ModelData before = g_model;
  EXPECT_FALSE(moveCurve(3, 1));
  EXPECT_FALSE(moveCurve(3, -6));  // more than the curve holds
  EXPECT_FALSE(moveCurve(32, 1));
  EXPECT_EQ(memcmp(&before, &g_model, sizeof(g_model)), 0);
}

TEST_F(Curves, ResetMirrorUsedAndPoints)
{
  setCurve(0, {-100, 20, 100}, {10});
  setCurve(1, {7, 7, 7, 7, 7});
  strncpy(g_model.curves[0].name, "ABC", 3);
  // Curves 0 and 1 hold non-default data, curve 2 is the zeroed default, and 40 is past the table.
  EXPECT_TRUE(isCurveUsed(0));
  EXPECT_TRUE(isCurveUsed(1));
  EXPECT_FALSE(isCurveUsed(2));
  EXPECT_FALSE(isCurveUsed(40));

  // Mirroring negates the y values only: -100, 20 and 100 become 100, -20 and -100.
  curveMirror(0);
  EXPECT_EQ(curveAddress(0)[0], 100);
  EXPECT_EQ(curveAddress(0)[1], -20);
  EXPECT_EQ(curveAddress(0)[3], 10);  // x values stay

  curveReset(0);  // 4 bytes custom -> 5 bytes standard: the storage follows the header
  EXPECT_EQ(g_model.curves[0].type, CURVE_TYPE_STANDARD);
  EXPECT_EQ(g_model.curves[0].points, 0);
  EXPECT_EQ(g_model.curves[0].name[0], 0);
  EXPECT_EQ(curveEnd[0], g_model.points + 5);
  for (int i = 0; i < 5; i++) EXPECT_EQ(curveAddress(0)[i], 0);
  EXPECT_EQ(curveAddress(1)[0], 7);
  EXPECT_EQ(curveAddress(1)[4], 7);
  EXPECT_FALSE(isCurveUsed(0));

  const int8_t xs5[] = {-100, -50, 0, 50, 100};
  for (int k = 0; k < 5; k++) EXPECT_EQ(getCurveX(5, k), xs5[k]);
  // For four even points, -100 + 200/3 truncates to -33.
  EXPECT_EQ(getCurveX(4, 1), -33);
  EXPECT_EQ(getCurveX(4, 2), 33);
  EXPECT_EQ(getCurveX(1, 0), -100);
  int8_t buffer[8] = {};
  resetCustomCurveX(buffer, 5);
  // For five points, the three inner x values follow the five y values, at bytes 5 to 7.
  EXPECT_EQ(buffer[5], -50);
  EXPECT_EQ(buffer[6], 0);
  EXPECT_EQ(buffer[7], 50);

  setCurve(2, {-100, 0, 50}, {30});
  // Point 1 is the inner x of 30 %, scaled to 307. A y of 50 % gives 512, and point 3 of a
  // three-point curve reads as 0, 0.
  const struct {
    uint8_t point;
    int16_t x, y;
  } points[] = {{0, -1024, -1024}, {1, 307, 0}, {2, 1024, 512}, {3, 0, 0}};
  for (auto &p : points) {
    point_t got = getPoint(2, p.point);
    EXPECT_EQ(got.x, p.x) << int(p.point);
    EXPECT_EQ(got.y, p.y) << int(p.point);
  }
  // Standard five-point x values run -1024, -512, 0, 512, 1024, and an unknown curve gives an x of
  // 0.
  EXPECT_EQ(getPoint(1, 2).x, 0);
  EXPECT_EQ(getPoint(1, 4).x, 1024);
  EXPECT_EQ(getPoint(99, 0).x, 0);
}

TEST_F(Curves, ResetKeepsWhatFitsWhenThePointTableIsFull)
{
  setCurve(0, {10, 20, 30}, {});  // 3 bytes
  g_model.curves[31].type = CURVE_TYPE_CUSTOM;
  loadCurves();
  // Curve 31 grows to the end of the table, leaving no free byte.
  ASSERT_TRUE(moveCurve(31, int(MAX_CURVE_POINTS - (curveEnd[31] - g_model.points))));
  curveReset(0);  // 5 bytes would not fit: stays a 3-point curve, zeroed
  EXPECT_EQ(g_model.curves[0].points, -2);
  EXPECT_EQ(curveEnd[0], g_model.points + 3);
  for (int i = 0; i < 3; i++) EXPECT_EQ(g_model.points[i], 0);
}

}  // namespace
