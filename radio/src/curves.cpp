/*
 * Evaluates the curves of the channel computation: differential, expo, fixed functions and the
 * user curves, which use linear interpolation or a cubic Hermite spline. User curves lie one after
 * another in g_model.points, and curveEnd records where each one ends. loadCurves rebuilds
 * curveEnd from the headers and repairs impossible ones. moveCurve shifts the bytes of every later
 * curve when one curve grows or shrinks, so curveEnd must be valid before any edit. Readers go
 * through curveView, which falls back to zeros whenever a header would reach outside the table.
 */
#include "curves.h"

#include <cstdlib>
#include <cstring>

#include "gvars.h"
#include "morvex.h"

static constexpr int MAX_POINTS_PER_CURVE = 17;
// A custom curve stores n y values followed by n - 2 inner x values, so 17 points take 32 bytes.
static constexpr int MAX_CURVE_BYTES = 2 * MAX_POINTS_PER_CURVE - 2;

int8_t *curveEnd[MAX_CURVES];

// Until a model is loaded the table describes a zeroed model: 32 standard 5-point curves.
static const bool curveEndReady = [] {
  // Curve i ends 5 * (i + 1) bytes into the table.
  for (int i = 0; i < MAX_CURVES; i++) curveEnd[i] = g_model.points + 5 * (i + 1);
  return true;
}();

static int8_t *const pointsEnd = g_model.points + MAX_CURVE_POINTS;

int curveHeaderPoints(const CurveHeader &crv)
{
  // The header stores the count minus 5: -3 gives 2 points and 12 gives 17.
  int n = 5 + crv.points;
  return (n >= 2 && n <= MAX_POINTS_PER_CURVE) ? n : 0;
}

static int curveBytes(int n, bool custom) { return custom ? 2 * n - 2 : n; }

int8_t *curveAddress(int idx)
{
  static int8_t scratch[MAX_CURVE_BYTES];
  // Curve 0 starts at the table start, and every later curve starts where the previous one ends.
  // Any other index gets the scratch buffer, zeroed again on each call so earlier writes do not
  // show through.
  if (idx == 0) return g_model.points;
  if (idx > 0 && idx < MAX_CURVES) return curveEnd[idx - 1];
  memset(scratch, 0, sizeof(scratch));
  return scratch;
}

// Unlike curveHeaderPoints, this clamps a bad count to 2..17 rather than reporting 0.
uint8_t curvePointCount(const CurveHeader &crv) { return uint8_t(limit(2, 5 + crv.points, 17)); }

int curvePointBytes(const CurveHeader &crv) { return curveBytes(curvePointCount(crv), crv.type == CURVE_TYPE_CUSTOM); }

namespace {
// A curve ready for reading: its point bytes always lie inside the point table (or in a
// zeroed scratch buffer when the header does not match the table).
struct CurveView {
  const int8_t *points;
  int n;
  bool custom;
  bool smooth;

  // x of point k in percent; standard points are spaced by the truncated 200 / (n - 1).
  int x(int k) const
  {
    // For n = 17 the spacing is 200 / 16 = 12, so the last point sits at x = 92 here.
    if (!custom) return -100 + k * (200 / (n - 1));
    if (k <= 0) return -100;
    if (k >= n - 1) return 100;
    // Inner x values follow the n y values, so point k is at index n + k - 1. The end points are
    // fixed at -100 and 100.
    return points[n + k - 1];
  }
};
}  // namespace

static CurveView curveView(uint8_t idx)
{
  static const int8_t zeros[MAX_CURVE_BYTES] = {};
  const CurveHeader &crv = g_model.curves[idx < MAX_CURVES ? idx : 0];
  int n = curvePointCount(crv);
  bool custom = crv.type == CURVE_TYPE_CUSTOM;
  const int8_t *start = curveAddress(idx);
  // An index past the table, or point bytes that would run past pointsEnd, makes the curve read as
  // all zeros.
  if (idx >= MAX_CURVES || start < g_model.points || start + curveBytes(n, custom) > pointsEnd) start = zeros;
  return {start, n, custom, bool(crv.smooth)};
}

// ---------------------------------------------------------------------------
// Expo

unsigned expou(unsigned x, unsigned k)
{
  unsigned kk = unsigned(calc100to256(int(k)));
  // kk is k in 256ths. With kk = 256 and x = 1024 the cubic term gives (1048576 * 1024 >> 12 +
  // 128) >> 8 = 1024. With kk = 0 the result is (256x + 128) >> 8 = x.
  return ((((x * x * kk) >> 8) * x >> 12) + (256 - kk) * x + 128) >> 8;
}

int expo(int x, int k)
{
  if (k == 0) return x;
  k = limit(-100, k, 100);
  int a = min_(abs(x), RESX);
  // |x| is clamped to RESX. A negative k mirrors the shape by evaluating RESX - expou(RESX - a),
  // and the sign of x is put back afterwards.
  int y = k > 0 ? int(expou(unsigned(a), unsigned(k))) : RESX - int(expou(unsigned(RESX - a), unsigned(-k)));
  return x < 0 ? -y : y;
}

// ---------------------------------------------------------------------------
// Interpolation

int intpol(int x, uint8_t idx)
{
  CurveView crv = curveView(idx);
  const int8_t *y = crv.points;
  int n = crv.n;
  // d moves x into 0..2048.
  int d = x + RESX;
  int16_t erg;
  if (d <= 0) {
    erg = int16_t(y[0] * 256);
  }
  else if (d > 2 * RESX - 1) {
    // d > 2047 means x >= 1024, which gives the last point.
    erg = int16_t(y[n - 1] * 256);
  }
  else {
    int i, a, b;
    if (crv.custom) {
      // b >= d stops the walk, and the previous b was below d, so b - a is never 0.
      a = b = 0;
      for (i = 0; i < n - 1; i++) {
        a = b;
        // The last segment always ends at 2 * RESX, whatever x value is stored.
        b = (i == n - 2) ? 2 * RESX : calc100toRESX(crv.x(i + 1)) + RESX;
        if (b >= d) break;
      }
    }
    else {
      int step = 2 * RESX / (n - 1);
      // i is capped at n - 2, so a d beyond the last whole step stays in the last segment. For n =
      // 6 the step is 409.
      i = min_(d / step, n - 2);
      a = i * step;
      b = a + step;
    }
    erg = int16_t(y[i] * 256 + (d - a) * (y[i + 1] - y[i]) * 256 / (b - a));
  }
  // y is held in 256ths of a percent, so dividing by 25 gives RESX units: y = 100 gives 25600 / 25
  // = 1024.
  return erg / 25;
}

int32_t compute_tangent(const CurveHeader &header, const int8_t *points, int i)
{
  int n = curvePointCount(header);
  CurveView crv{points, n, header.type == CURVE_TYPE_CUSTOM, false};
  if (i < 0 || i >= n) return 0;
  auto slope = [&](int k) -> int32_t {  // of the segment from point k to k + 1
    int dx = crv.x(k + 1) - crv.x(k);
    // Slope is dy/dx in 1024ths; a segment with no width has slope 0.
    return dx > 0 ? (points[k + 1] - points[k]) * 1024 / dx : 0;
  };
  if (i == 0) return slope(0);
  if (i == n - 1) return slope(n - 2);
  int32_t d0 = slope(i - 1), d1 = slope(i);
  // Where the curve turns or has a flat neighbouring segment, the tangent is 0 so the spline does
  // not overshoot the points.
  if (d0 == 0 || d1 == 0 || (d0 > 0) != (d1 > 0)) return 0;
  int32_t m = (d0 + d1) / 2;
  // m * 1024 / d > 3072 means m is over three times that neighbour's slope, so m is capped at 3 *
  // d.
  if (m * 1024 / d0 > 3072)
    m = 3 * d0;
  else if (m * 1024 / d1 > 3072)
    m = 3 * d1;
  return m;
}

int hermite_spline(int x, uint8_t idx)
{
  CurveView crv = curveView(idx);
  // The tangents are computed from the header, while the points come from the view, which may be
  // the zero buffer.
  const CurveHeader &header = g_model.curves[idx < MAX_CURVES ? idx : 0];
  int n = crv.n;
  x = limit(-RESX, x, RESX);
  for (int i = 0; i < n - 1; i++) {
    int32_t p0x, p3x;
    if (crv.custom) {
      p0x = i == 0 ? -RESX : calc100toRESX(crv.x(i));
      p3x = i == n - 2 ? RESX : calc100toRESX(crv.x(i + 1));
    }
    else {
      p0x = i * 2 * RESX / (n - 1) - RESX;
      p3x = (i + 1) * 2 * RESX / (n - 1) - RESX;
    }
    // x on a boundary shared by two segments is handled by the first one.
    if (x < p0x || x > p3x) continue;
    int32_t p0y = calc100toRESX(crv.points[i]);
    int32_t p3y = calc100toRESX(crv.points[i + 1]);
    int32_t m0 = compute_tangent(header, crv.points, i);
    int32_t m3 = compute_tangent(header, crv.points, i + 1);
    int32_t dx = p3x - p0x;
    // t runs from 0 to 1024 across the segment.
    int32_t t = dx <= 0 ? 0 : (x - p0x) * 1024 / dx;
    int32_t t2 = t * t / 1024;
    int32_t t3 = t2 * t / 1024;
    int32_t h00 = 2 * t3 - 3 * t2 + 1024;
    int32_t h10 = t3 - 2 * t2 + t;
    int32_t h01 = 3 * t2 - 2 * t3;
    int32_t h11 = t3 - t2;
    // The Hermite basis values are in 1024ths. Tangent terms are scaled by the segment width in
    // RESX units, and the final division by 1024 removes the basis scale.
    return ((m3 * h11 / 1024) * dx + p0y * h00 + (m0 * h10 / 1024) * dx + p3y * h01) / 1024;
  }
  // When no segment contains x, the result is 0.
  return 0;
}

int applyCustomCurve(int x, uint8_t idx)
{
  if (idx >= MAX_CURVES) return 0;
  return g_model.curves[idx].smooth ? hermite_spline(x, idx) : intpol(x, idx);
}

int applyCurve(int x, CurveRef &curve)
{
  switch (curve.type) {
    case CURVE_REF_DIFF: {
      int d = getGVarFieldValuePrec1(curve.value, -100, 100);
      // 64-bit product: differential also runs on channel sums (x 256 scale).
      if (d > 0 && x < 0) x = int(int64_t(x) * (1000 - d) / 1000);
      else if (d < 0 && x > 0) x = int(int64_t(x) * (1000 + d) / 1000);
      return x;
    }
    case CURVE_REF_EXPO:
      // The value is in tenths, so it is divided by 10 to give the percent expo() takes.
      return expo(x, getGVarFieldValuePrec1(curve.value, -100, 100) / 10);
    case CURVE_REF_FUNC:
      switch (curve.value) {
        case CURVE_X_GT0: return x < 0 ? 0 : x;
        case CURVE_X_LT0: return x > 0 ? 0 : x;
        case CURVE_ABS_X: return abs(x);
        case CURVE_F_GT0: return x > 0 ? RESX : 0;
        case CURVE_F_LT0: return x < 0 ? -RESX : 0;
        // At x = 0 this returns -RESX, while the two functions above return 0.
        case CURVE_ABS_F: return x > 0 ? RESX : -RESX;
        default: return x;
      }
    case CURVE_REF_CUSTOM: {
      // A negative number applies the curve to the mirrored input; the result is not negated.
      int c = abs(curve.value);
      // Values 1..MAX_CURVES select curves 0..MAX_CURVES - 1; any other value returns x unchanged.
      if (c >= 1 && c <= MAX_CURVES) return applyCustomCurve(curve.value < 0 ? -x : x, uint8_t(c - 1));
      return x;
    }
    default:
      return x;
  }
}

// ---------------------------------------------------------------------------
// Storage of the points

void loadCurves()
{
  bool repaired = false;
  int8_t *end = g_model.points;
  for (int i = 0; i < MAX_CURVES; i++) {
    CurveHeader &crv = g_model.curves[i];
    // Two bytes are kept back for each later curve, so every later curve can still hold 2 points.
    int8_t *maxEnd = g_model.points + MAX_CURVE_POINTS - 2 * (MAX_CURVES - 1 - i);
    int n = curveHeaderPoints(crv);
    if (n == 0) {
      // A point count no curve can have: keep two points where the curve starts.
      crv.type = CURVE_TYPE_STANDARD;
      // A points value of -3 means 2 points.
      crv.points = 2 - 5;
      end += 2;
      repaired = true;
    }
    else if (end + curveBytes(n, crv.type == CURVE_TYPE_CUSTOM) > maxEnd) {
      crv.type = CURVE_TYPE_STANDARD;
      crv.points = 2 - 5;
      // A curve that does not fit is given 2 points but keeps the space up to maxEnd.
      end = maxEnd;
      repaired = true;
    }
    else {
      end += curveBytes(n, crv.type == CURVE_TYPE_CUSTOM);
    }
    curveEnd[i] = end;
  }
  // One warning is shown after the loop, however many curves were repaired.
  if (repaired) POPUP_WARNING(STR_INVALID_CURVES, STR_CHECK_CURVES);
}

bool moveCurve(uint8_t idx, int shift)
{
  if (idx >= MAX_CURVES) return false;
  int8_t *lastEnd = curveEnd[MAX_CURVES - 1];
  // Rejects a shift that would push the last curve past the table or make this curve end before
  // its own start.
  if (lastEnd + shift > pointsEnd || curveEnd[idx] + shift < curveAddress(idx)) {
    audioEvent(AU_WARNING2);
    return false;
  }
  int8_t *next = curveEnd[idx];
  if (lastEnd > next) {
    size_t count = size_t(lastEnd - next);
    // Moves the bytes of every later curve by shift; memmove handles the overlap.
    memmove(next + shift, next, count);
  }
  // When shrinking, the bytes freed at the end of the table are zeroed.
  if (shift < 0) memset(lastEnd + shift, 0, size_t(-shift));
  // This curve's end and every later end move by the same shift.
  for (int i = idx; i < MAX_CURVES; i++) curveEnd[i] += shift;
  storageDirty(EE_MODEL);
  return true;
}

int8_t getCurveX(int n, int point)
{
  if (n < 2) return -100;
  // Rounded percent x of an evenly spaced point: for n = 6, point 1 gives 400 / 10 = 40, minus 100
  // is -60.
  return int8_t(divRoundClosest(point * 2000 / (n - 1), 10) - 100);
}

void resetCustomCurveX(int8_t *points, int n)
{
  for (int k = 1; k < n - 1; k++) points[n + k - 1] = getCurveX(n, k);
}

void curveReset(uint8_t idx)
{
  if (idx >= MAX_CURVES) return;
  CurveHeader &crv = g_model.curves[idx];
  CurveView view = curveView(idx);
  int8_t *points = curveAddress(idx);
  int oldBytes = int(curveEnd[idx] - points);
  // Points are cleared only when the view is the real storage, not the zero buffer.
  if (view.points == points) {
    memset(points, 0, size_t(view.n));
    if (view.custom) resetCustomCurveX(points, view.n);
  }
  memset(&crv, 0, sizeof(crv));
  // A zero header means 5 standard points: make the storage match, or keep the points that fit.
  if (!moveCurve(idx, curveBytes(5, false) - oldBytes)) {
    // If the storage cannot be resized, the point count follows the bytes the curve already has,
    // clamped to 2..5. For example, 3 old bytes give points = -2, which is 3 points.
    crv.points = int8_t(limit(2, oldBytes, 5) - 5);
    memset(points, 0, size_t(limit(0, oldBytes, 5)));
  }
  else {
    memset(points, 0, 5);
  }
}

void curveMirror(uint8_t idx)
{
  if (idx >= MAX_CURVES) return;
  CurveView view = curveView(idx);
  int8_t *points = curveAddress(idx);
  if (view.points != points) return;
  // Clamped because negating -128 would give 128.
  for (int i = 0; i < view.n; i++) points[i] = int8_t(limit(-127, -points[i], 127));
}

bool isCurveUsed(uint8_t idx)
{
  if (idx >= MAX_CURVES) return false;
  const CurveHeader &crv = g_model.curves[idx];
  // Any nonzero header byte marks the curve as used.
  const uint8_t *h = reinterpret_cast<const uint8_t *>(&crv);
  for (size_t i = 0; i < sizeof(crv); i++)
    if (h[i]) return true;
  const int8_t *points = curveAddress(idx);
  // Only the first five point bytes are checked, and never past the table end.
  for (int i = 0; i < 5 && points + i < pointsEnd; i++)
    if (points[i]) return true;
  return false;
}

point_t getPoint(uint8_t curveIdx, uint8_t point)
{
  if (curveIdx >= MAX_CURVES) return {0, 0};
  CurveView crv = curveView(curveIdx);
  if (point >= crv.n) return {0, 0};
  // Unlike CurveView::x, standard x is spaced exactly in RESX units, so for n = 17 point 16 is at
  // 1024.
  int16_t x = crv.custom ? int16_t(calc100toRESX(crv.x(point))) : int16_t(-RESX + 2 * RESX * point / (crv.n - 1));
  return {x, int16_t(calc100toRESX(crv.points[point]))};
}
