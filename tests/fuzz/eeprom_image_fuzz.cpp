// libFuzzer target: the EEPROM image loader with its repair, and the record decompressor.

#include <cstdio>

#include "fuzz/eeprom_image_harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
  // The repairs are reported on standard output; keep the fuzzer quick and quiet.
  if (!freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  fuzzEepromImage(data, size);
  return 0;
}
