#pragma once
// Curves, expo and the fixed-point conversions of the channel computation.
// Full scale is RESX (1024); curve points are stored in percent.

#include "datastructs.h"

#define RESX_SHIFT 10
#define RESX 1024

inline constexpr char STR_INVALID_CURVES[] = "Invalid curve data repaired";
inline constexpr char STR_CHECK_CURVES[] = "check your curves, logic switches";

// n / d rounded half away from zero; 0 when d is 0.
constexpr int32_t divRoundClosest(int32_t n, int32_t d)
{
  if (d == 0) return 0;
  return ((n < 0) != (d < 0)) ? (n - d / 2) / d : (n + d / 2) / d;
}

constexpr int32_t calc100toRESX(int32_t x) { return divRoundClosest(x * RESX, 100); }
constexpr int32_t calc1000toRESX(int32_t x) { return divRoundClosest(x * RESX, 1000); }
constexpr int32_t calc100to256(int32_t x) { return divRoundClosest(x * 256, 100); }
constexpr int32_t calcRESXto100(int32_t x) { return divRoundClosest(x * 100, RESX); }

int expo(int x, int k);
unsigned expou(unsigned x, unsigned k);

int applyCurve(int x, CurveRef &curve);
int applyCustomCurve(int x, uint8_t idx);
int intpol(int x, uint8_t idx);
int hermite_spline(int x, uint8_t idx);
// Slope at point i of a curve, in 1024ths of a percent per percent.
int32_t compute_tangent(const CurveHeader &crv, const int8_t *points, int i);

// End (one past the last point byte) of every curve inside g_model.points; rebuilt by loadCurves.
extern int8_t *curveEnd[MAX_CURVES];

// Point count of a header: points + 5, or 0 when the header is damaged (outside 2..17).
int curveHeaderPoints(const CurveHeader &crv);
void loadCurves();
bool moveCurve(uint8_t idx, int shift);
void curveReset(uint8_t idx);
void curveMirror(uint8_t idx);
bool isCurveUsed(uint8_t idx);
int8_t getCurveX(int n, int point);
void resetCustomCurveX(int8_t *points, int n);

struct point_t {
  int16_t x;
  int16_t y;
};
// One point of a user curve in RESX units; {0, 0} for an index outside the curve.
point_t getPoint(uint8_t curveIdx, uint8_t point);
