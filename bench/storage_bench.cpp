// Saving the current model through the storage layer, and the start-up load of the settings,
// the header table and the current model, on the memory image and on an image file.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <cstring>
#include <unistd.h>

#include "bench_image.h"
#include "morvex.h"

// The storage layer prints a debug line per save or load: keep it out of the report.
class QuietStdout
{
 public:
  QuietStdout()
  {
    fflush(stdout);
    saved_ = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout()
  {
    fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_;
};

// A model as a user leaves it: the default one with names, mixes, curves and sensors filled in.
static void editBenchModel(uint8_t slot)
{
  setModelDefaults(slot);
  for (int i = 0; i < 16; i++) {
    MixData &mix = g_model.mixData[i];
    mix.destCh = i;
    mix.srcRaw = MIXSRC_FIRST_INPUT + i % 4;
    mix.weight = 50 + i;
    snprintf(mix.name, sizeof(mix.name), "mix%d", i);
  }
  for (int i = 0; i < 8; i++) g_model.limitData[i].offset = 10 * i;
  for (int i = 0; i < 9; i++) g_model.points[i] = (int8_t)(i * 10 - 40);
  for (int i = 0; i < 10; i++) {
    TelemetrySensor &sensor = g_model.telemetrySensors[i];
    sensor.id = 0x0200 + i;
    memcpy(sensor.label, "Sens", 4);
    sensor.unit = UNIT_VOLTS;
  }
  g_model.moduleData[EXTERNAL_MODULE].type = MODULE_TYPE_PPM;
}

static void BM_StorageSaveModel(benchmark::State &state)
{
  std::string path = openBenchImage((int)state.range(0));
  generalDefault();
  editBenchModel(0);
  {
    QuietStdout quiet;
    for (auto _ : state) {
      g_model.mixData[0].weight++;
      storageDirty(EE_MODEL);
      storageCheck(true);
    }
  }
  state.counters["stored_bytes"] = eeFs.files[FILE_MODEL(0)].size;
  closeBenchImage(path);
}
BENCHMARK(BM_StorageSaveModel)->Arg(0)->Arg(1)->ArgName("file")->Unit(benchmark::kMicrosecond);

// range(1): models stored besides the current one.
static void BM_StorageStartUpLoad(benchmark::State &state)
{
  std::string path = openBenchImage((int)state.range(0));
  {
    QuietStdout quiet;
    generalDefault();
    for (uint8_t slot = 0; slot < state.range(1); slot++) {
      g_eeGeneral.currModel = slot;
      editBenchModel(slot);
      storageDirty(EE_GENERAL | EE_MODEL);
      storageCheck(true);
    }
    for (auto _ : state) {
      memset(&g_eeGeneral, 0, sizeof(g_eeGeneral));
      memset(&g_model, 0, sizeof(g_model));
      benchmark::DoNotOptimize(storageReadRadioSettings(false));
      storageReadCurrentModel();
    }
  }
  state.counters["free_bytes"] = EeFsGetFree();
  closeBenchImage(path);
}
BENCHMARK(BM_StorageStartUpLoad)
  ->ArgsProduct({{0, 1}, {1, 30}})
  ->ArgNames({"file", "models"})
  ->Unit(benchmark::kMicrosecond);
