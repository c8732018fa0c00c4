/*
 * Times logical-switch evaluation, the logical-switch timer tick, switch-position reading, curve
 * application and one global-variable field lookup. Each benchmark except the switch-position one
 * writes the model it needs into g_model before timing. The logical-switch benchmarks share one
 * setup, which must run first: it zeroes the model and rebuilds the curve table.
 */
#include <benchmark/benchmark.h>

#include <cstring>

#include "morvex.h"

// A full model: all 64 logical switches used, cycling through every function.
static void setupFullLogicalSwitches()
{
  // After zeroing, loadCurves rebuilds the curve ends for the zeroed model before the switches
  // read any source.
  memset(&g_model, 0, sizeof(g_model));
  loadCurves();
  logicalSwitchesReset();
  mixerCurrentFlightMode = 0;
  // Gives the inputs a spread of values: input 0 is -900, input 1 is -840, and so on.
  for (int i = 0; i < MAX_INPUTS; i++) anas[i] = int16_t(i * 60 - 900);
  for (int i = 0; i < MAX_LOGICAL_SWITCHES; i++) {
    LogicalSwitchData &ls = g_model.logicalSw[i];
    // Functions cycle from 1 to LS_FUNC_MAX, so function 0 is never used.
    ls.func = uint8_t(1 + i % LS_FUNC_MAX);
    switch (lswFamily(ls.func)) {
      case LS_FAMILY_OFS:
      case LS_FAMILY_DIFF:
        ls.v1 = MIXSRC_FIRST_INPUT + i % MAX_INPUTS;
        ls.v2 = int16_t(i - 30);
        break;
      case LS_FAMILY_COMP:
        ls.v1 = MIXSRC_FIRST_INPUT + i % MAX_INPUTS;
        ls.v2 = MIXSRC_FIRST_INPUT + (i + 5) % MAX_INPUTS;
        break;
      case LS_FAMILY_BOOL:
      case LS_FAMILY_STICKY:
        // For i = 0 this is SWSRC_SW1 + 63, so each boolean switch reads another logical switch's
        // result.
        ls.v1 = SWSRC_SW1 + (i + 63) % 64;
        ls.v2 = SWSRC_SA0 + i % 24;
        break;
      case LS_FAMILY_EDGE:
        ls.v1 = SWSRC_SW1 + (i + 1) % 64;
        ls.v2 = -119;
        break;
      // Timer functions get the same fixed negative pair on every switch.
      default:  // timer
        ls.v1 = -125;
        ls.v2 = -126;
        break;
    }
    // andsw is set on every 4th switch, delay on every 5th and duration on every 7th, so those
    // paths are exercised too.
    if (i % 4 == 0) ls.andsw = SWSRC_SW1 + (i + 2) % 64;
    if (i % 5 == 0) ls.delay = 3;
    if (i % 7 == 0) ls.duration = 4;
  }
}

static void BM_EvalLogicalSwitches(benchmark::State &state)
{
  setupFullLogicalSwitches();
  for (auto _ : state) {
    evalLogicalSwitches(true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EvalLogicalSwitches);

static void BM_LogicalSwitchesTimerTick(benchmark::State &state)
{
  setupFullLogicalSwitches();
  for (auto _ : state) {
    logicalSwitchesTimerTick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LogicalSwitchesTimerTick);

static void BM_GetSwitchesPosition(benchmark::State &state)
{
  for (auto _ : state) {
    getSwitchesPosition(false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GetSwitchesPosition);

// applyCurve over the whole input range, one curve type per run (arg): 0 diff, 1 expo,
// 2 function, 3 standard 17-point, 4 custom 17-point, 5 smooth standard, 6 smooth custom.
static void BM_ApplyCurve(benchmark::State &state)
{
  memset(&g_model, 0, sizeof(g_model));
  // A points value of 12 means 5 + 12 = 17 points. Types alternate standard and custom, and curves
  // 2 and 3 are smooth, so refs 3 to 6 reach curves 0 to 3 in the order the comment above gives.
  for (int c = 0; c < 4; c++) {
    g_model.curves[c].points = 12;
    g_model.curves[c].type = (c % 2) ? CURVE_TYPE_CUSTOM : CURVE_TYPE_STANDARD;
    g_model.curves[c].smooth = c >= 2;
  }
  loadCurves();
  for (int c = 0; c < 4; c++) {
    int8_t *p = curveAddress(c);
    // y runs from -100 at k = 0, through -50 at k = 8, up to 100 at k = 16.
    for (int k = 0; k < 17; k++) p[k] = int8_t(k * k * 200 / 256 - 100);
    // Custom curves also need their inner x values, which are written evenly spaced here.
    if (g_model.curves[c].type == CURVE_TYPE_CUSTOM) resetCustomCurveX(p, 17);
  }
  static const CurveRef refs[] = {{CURVE_REF_DIFF, 30}, {CURVE_REF_EXPO, 40}, {CURVE_REF_FUNC, CURVE_ABS_X},
                                  {CURVE_REF_CUSTOM, 1}, {CURVE_REF_CUSTOM, 2}, {CURVE_REF_CUSTOM, 3},
                                  {CURVE_REF_CUSTOM, 4}};
  CurveRef ref = refs[state.range(0)];
  int x = -1024;
  for (auto _ : state) {
    benchmark::DoNotOptimize(applyCurve(x, ref));
    // Stepping by 7 and wrapping at 1024 lets successive calls land in different curve segments.
    x = x >= 1024 ? -1024 : x + 7;
  }
}
BENCHMARK(BM_ApplyCurve)->DenseRange(0, 6);

static void BM_GetGVarFieldValuePrec1(benchmark::State &state)
{
  memset(&g_model, 0, sizeof(g_model));
  setDefaultGVars();
  g_model.flightModeData[0].gvars[1] = 40;
  for (auto _ : state) benchmark::DoNotOptimize(getGVarFieldValuePrec1(-1023, -1013, 1013, 8));
}
BENCHMARK(BM_GetGVarFieldValuePrec1);
