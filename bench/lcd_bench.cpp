#include <benchmark/benchmark.h>

#include "morvex.h"

// Eight lines of 35 characters in the normal font: a full screen of text.
static void BM_LcdFullScreenText(benchmark::State &state)
{
  static const char line[] = "Mix CH1 +100% Ail 0123456789 Thrtl";
  for (auto _ : state) {
    lcdClear();
    for (coord_t y = 0; y < LCD_H; y += FH) lcdDrawText(0, y, line);
    benchmark::DoNotOptimize(displayBuf);
  }
  state.SetItemsProcessed(state.iterations() * 8 * (sizeof(line) - 1));
}
BENCHMARK(BM_LcdFullScreenText);

static void BM_LcdClearAndRefresh(benchmark::State &state)
{
  for (auto _ : state) {
    lcdClear();
    lcdRefresh();
    benchmark::DoNotOptimize(simuLcdBuf);
  }
}
BENCHMARK(BM_LcdClearAndRefresh);
