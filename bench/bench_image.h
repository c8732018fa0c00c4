#pragma once
// An EEPROM image for the storage benchmarks: the memory image or a temporary image file.

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "eeprom_driver.h"
#include "storage/eeprom_rlc.h"

// onFile: 0 = memory image, 1 = image file. Returns the file's path (empty for memory).
inline std::string openBenchImage(int onFile)
{
  std::string path;
  if (onFile) {
    char tmpl[] = "/tmp/morvex_bench_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    path = tmpl;
  }
  eepromOpenImage(onFile ? path.c_str() : nullptr);
  storageFormat();
  return path;
}

inline void closeBenchImage(const std::string &path)
{
  eepromCloseImage();
  if (!path.empty()) unlink(path.c_str());
}
