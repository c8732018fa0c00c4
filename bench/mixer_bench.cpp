// One mixer cycle on the default model and on a model that uses every table to the full.
// Heap use inside the cycles is counted through replaced allocation functions.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "morvex.h"

// ---------------------------------------------------------------------------
// Allocation counter for the whole bench binary.

static std::atomic<uint64_t> heapAllocations{0};

extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);

extern "C" void *malloc(size_t n)
{
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}

extern "C" void *calloc(size_t n, size_t s)
{
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, s);
}

extern "C" void *realloc(void *p, size_t n)
{
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}

void *operator new(size_t n)
{
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void *p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void *operator new[](size_t n) { return operator new(n); }
void operator delete(void *p) noexcept { free(p); }
void operator delete[](void *p) noexcept { free(p); }
void operator delete(void *p, size_t) noexcept { free(p); }
void operator delete[](void *p, size_t) noexcept { free(p); }

// ---------------------------------------------------------------------------
// Models

static void defaultModel()
{
  generalDefault();
  setModelDefaults(0);
}

static void fullLoadModel()
{
  generalDefault();
  memset(&g_model, 0, sizeof(g_model));

  // 32 curves of 5 points, alternately straight and smooth.
  for (uint8_t c = 0; c < MAX_CURVES; c++) {
    g_model.curves[c].smooth = c & 1;
    int8_t *points = g_model.points + c * 5;
    for (uint8_t p = 0; p < 5; p++) points[p] = (int8_t)(-100 + 50 * p - (c % 7));
  }

  // Two lines per input: a negative side with expo, a positive side with a curve.
  for (uint8_t i = 0; i < MAX_EXPOS; i++) {
    ExpoData &ed = g_model.expoData[i];
    ed.chn = i / 2;
    ed.mode = (i & 1) ? 2 : 1;
    ed.srcRaw = MIXSRC_Rud + (i % 9);
    ed.weight = 90;
    ed.offset = 5;
    ed.curve = (i & 1) ? CurveRef{CURVE_REF_CUSTOM, (int8_t)(1 + i % 32)} : CurveRef{CURVE_REF_EXPO, 40};
    ed.swtch = (i % 5 == 0) ? SWSRC_SA0 + (i % 9) : 0;
  }

  // Two lines per channel: an input with a curve, slow and delay, then a channel or switch term.
  for (uint8_t i = 0; i < MAX_MIXERS; i++) {
    MixData &md = g_model.mixData[i];
    md.destCh = i / 2;
    md.weight = 80;
    md.offset = (i % 3) - 1;
    if (i & 1) {
      md.srcRaw = md.destCh > 0 ? MIXSRC_CH1 + md.destCh - 1 : MIXSRC_SA;
      md.mltpx = (i % 6 == 1) ? MLTPX_MUL : MLTPX_ADD;
      md.curve = {CURVE_REF_DIFF, 30};
      md.swtch = SWSRC_SW1 + (i % MAX_LOGICAL_SWITCHES);
      md.delayUp = 5;
    }
    else {
      md.srcRaw = MIXSRC_FIRST_INPUT + md.destCh;
      md.curve = {CURVE_REF_CUSTOM, (int8_t)(1 + (i / 2) % 32)};
      md.speedUp = 10;
      md.speedDown = 10;
      md.flightModes = 1u << (1 + i % 8);
    }
  }

  for (uint8_t ch = 0; ch < MAX_OUTPUT_CHANNELS; ch++) {
    LimitData &ld = g_model.limitData[ch];
    ld.offset = ch * 3;
    ld.min = 100;
    ld.max = -100;
    ld.curve = (ch % 4 == 0) ? (int8_t)(1 + ch % 32) : 0;
  }

  for (uint8_t i = 0; i < MAX_LOGICAL_SWITCHES; i++) {
    LogicalSwitchData &ls = g_model.logicalSw[i];
    ls.func = 1 + i % LS_FUNC_MAX;
    ls.v1 = (i % 4 == 3) ? SWSRC_SA2 : MIXSRC_Rud + (i % 9);
    ls.v2 = (int16_t)(i * 3 - 90);
    ls.delay = i % 3;
    ls.duration = i % 2;
  }

  for (uint8_t i = 0; i < MAX_SPECIAL_FUNCTIONS; i++) {
    CustomFunctionData &cf = g_model.customFn[i];
    cf.swtch = SWSRC_SW1 + i;
    cf.func = (i % 2) ? FUNC_ADJUST_GVAR : FUNC_OVERRIDE_CHANNEL;
    cf.all.param = i % MAX_GVARS;
    cf.all.val = 10;
    cf.active = 1;
  }

  for (uint8_t fm = 1; fm < MAX_FLIGHT_MODES; fm++) {
    FlightModeData &f = g_model.flightModeData[fm];
    f.swtch = SWSRC_SA2 + 3 * ((fm - 1) % 8);
    f.fadeIn = 255;
    f.fadeOut = 255;
    for (uint8_t t = 0; t < NUM_TRIMS; t++) f.trim[t].mode = 2 * fm + (fm & 1);
    for (uint8_t g = 0; g < MAX_GVARS; g++) f.gvars[g] = (int16_t)(GVAR_MAX + 1);
  }
  g_model.flightModeData[0].fadeIn = g_model.flightModeData[0].fadeOut = 255;

  g_model.swashR = {SWASH_TYPE_120, 90, MIXSRC_Thr, MIXSRC_Ail, MIXSRC_Ele, 60, 70, 80};
  for (uint8_t t = 0; t < MAX_TIMERS; t++) {
    g_model.timers[t].mode = TMRMODE_THR_REL;
    g_model.timers[t].start = 600;
  }
}

static void startMixer()
{
  for (uint8_t i = 0; i < BOARD_ANALOGS_COUNT; i++) simuSetAnalog(i, (int16_t)(i * 200 - 800));
  for (uint8_t i = 0; i < BOARD_SWITCHES_COUNT; i++) simuSetSwitch(i, (int8_t)((i % 3) - 1));
  s_mixer_first_run_done = false;
  lastFlightMode = 255;
  flightModesFade = 0;
  g_tmr10ms = 100;
  doMixerCalculations();
  doMixerPeriodicUpdates();
}

// One cycle per iteration, one 10 ms tick apart, the sticks moving.
static void runCycles(benchmark::State &state, bool fadeAllModes, bool flipFlightMode)
{
  // The counter must see an allocation made here, or a zero below would prove nothing.
  uint64_t probe = heapAllocations.load();
  void *p = malloc(16);
  benchmark::DoNotOptimize(p);
  free(p);
  int *q = new int(1);
  benchmark::DoNotOptimize(q);
  delete q;
  if (heapAllocations.load() - probe != 2) state.SkipWithError("allocation counter not in place");

  uint64_t allocationsBefore = heapAllocations.load();
  uint32_t n = 0;
  for (auto _ : state) {
    g_tmr10ms = g_tmr10ms + 1;
    simuSetAnalog(STICK1, (int16_t)((n * 37) % 2048 - 1024));
    if (flipFlightMode) simuSetSwitch(0, (n & 1) ? 1 : -1);
    if (fadeAllModes) {
      flightModesFade = (1u << MAX_FLIGHT_MODES) - 1;
      for (auto &w : fp_act) w = 7000;
    }
    doMixerCalculations();
    doMixerPeriodicUpdates();
    benchmark::DoNotOptimize(channelOutputs);
    n++;
  }
  uint64_t allocations = heapAllocations.load() - allocationsBefore;
  state.counters["heap_allocations"] = (double)allocations;
  if (allocations) state.SkipWithError("the mixer cycle allocated on the heap");
}

static void BM_MixerCycleDefaultModel(benchmark::State &state)
{
  defaultModel();
  startMixer();
  runCycles(state, false, false);
}
BENCHMARK(BM_MixerCycleDefaultModel);

// Full load, flight mode switched every cycle: a two-mode fade is always running.
static void BM_MixerCycleFullLoad(benchmark::State &state)
{
  fullLoadModel();
  startMixer();
  runCycles(state, false, true);
}
BENCHMARK(BM_MixerCycleFullLoad);

// Full load with all nine modes fading at once: nine evaluations per cycle.
static void BM_MixerCycleFullLoadNineModesFading(benchmark::State &state)
{
  fullLoadModel();
  startMixer();
  runCycles(state, true, false);
}
BENCHMARK(BM_MixerCycleFullLoadNineModesFading);
