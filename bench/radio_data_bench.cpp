/*
 * Times one generalDefault call per iteration, keeping g_eeGeneral observable.
 */
#include <benchmark/benchmark.h>

#include "morvex.h"

static void BM_GeneralDefault(benchmark::State &state)
{
  for (auto _ : state) {
    generalDefault();
    benchmark::DoNotOptimize(g_eeGeneral);
  }
}
BENCHMARK(BM_GeneralDefault);
