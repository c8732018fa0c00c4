// Storing one model record through the write engine, and loading and checking the image at
// start-up, on the memory image and on an image file.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "datastructs.h"
#include "eeprom_driver.h"
#include "storage/eeprom_rlc.h"
#include "bench_image.h"

// The seed is fixed at 1, so every run stores the same 6604 bytes. The record is built from runs
// of 1 to 40 bytes; about a third of the runs hold random nonzero bytes (1 to 255) and the rest
// are all zero.
static std::vector<uint8_t> benchModel()
{
  std::mt19937 rng(1);
  std::vector<uint8_t> record(6604, 0);
  for (size_t i = 0; i < record.size();) {
    size_t run = 1 + rng() % 40;
    bool data = rng() % 3 == 0;
    // The i < size() test cuts the last run short at the end of the record.
    for (size_t k = 0; k < run && i < record.size(); k++, i++) record[i] = data ? (uint8_t)(1 + rng() % 255) : 0;
  }
  return record;
}

static void BM_WriteModelRecord(benchmark::State &state)
{
  std::string path = openBenchImage((int)state.range(0));
  std::vector<uint8_t> model = benchModel();
  bool steps = state.range(1);
  for (auto _ : state) {
    // Changing the first byte makes every iteration store different content.
    model[0]++;
    theFile.writeRlc(FILE_MODEL(0), FILE_TYP_MODEL, model.data(), (uint16_t)model.size(), !steps);
    while (eepromIsWriting()) eepromWriteProcess();
  }
  // The stored size of slot 0 is read once, after the last iteration.
  state.counters["stored_bytes"] = eeFs.files[FILE_MODEL(0)].size;
  closeBenchImage(path);
}
BENCHMARK(BM_WriteModelRecord)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"file", "steps"})->Unit(benchmark::kMicrosecond);

static void BM_OpenAndCheckImage(benchmark::State &state)
{
  std::string path = openBenchImage((int)state.range(0));
  std::vector<uint8_t> model = benchModel();
  // All eight slots are filled before timing, so each eepromOpen checks a populated image.
  for (int slot = 0; slot < 8; slot++) {
    model[0] = (uint8_t)slot;
    theFile.writeRlc(FILE_MODEL(slot), FILE_TYP_MODEL, model.data(), (uint16_t)model.size(), true);
  }
  for (auto _ : state) benchmark::DoNotOptimize(eepromOpen());
  closeBenchImage(path);
}
BENCHMARK(BM_OpenAndCheckImage)->Arg(0)->Arg(1)->ArgName("file")->Unit(benchmark::kMicrosecond);
