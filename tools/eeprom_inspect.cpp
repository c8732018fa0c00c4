// Reads what the scripted tests check in an EEPROM image or in a running program's records,
// with the firmware's own record layouts and loaders.
//
//   eeprom_inspect layout        where the checked fields lie in g_model / g_eeGeneral:
//                                  "trims OFFSET SIZE"  (flight mode 0, all trims)
//                                  "unexpectedShutdown BYTE MASK"
//   eeprom_inspect trims HEX     the trim values stored in SIZE bytes read at the trims offset
//   eeprom_inspect image FILE    "version", "variant", "currModel", "unexpectedShutdown",
//                                "modelBytes" and "trims" lines of the image's records
//
// The image is read into memory first: the file system check may repair chains, and a tool
// must never write to the image of a running program.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "eeprom_driver.h"
#include "morvex.h"
#include "record_bits.h"
#include "storage/eeprom_rlc.h"

namespace {

constexpr size_t TRIMS_SIZE = sizeof(FlightModeData::trim);

size_t trimsOffset()
{
  return size_t(reinterpret_cast<const char *>(&g_model.flightModeData[0].trim[0]) -
                reinterpret_cast<const char *>(&g_model));
}

void printTrims(FILE *out, const trim_t (&trims)[NUM_TRIMS])
{
  fprintf(out, "trims");
  for (const trim_t &t : trims) fprintf(out, " %d", int(t.value));
  fprintf(out, "\n");
}

int printLayout(FILE *out)
{
  BitSpan shutdown = spanOf<RadioData>([](RadioData &r) { r.unexpectedShutdown = 1; });
  fprintf(out, "trims %zu %zu\n", trimsOffset(), TRIMS_SIZE);
  fprintf(out, "unexpectedShutdown %d %d\n", shutdown.first / 8, 1 << (shutdown.first % 8));
  return 0;
}

int decodeTrims(FILE *out, const char *hex)
{
  if (strlen(hex) != 2 * TRIMS_SIZE) {
    fprintf(stderr, "eeprom_inspect: %zu hex bytes expected\n", TRIMS_SIZE);
    return 2;
  }
  uint8_t bytes[TRIMS_SIZE];
  for (size_t i = 0; i < TRIMS_SIZE; i++) {
    char pair[3] = {hex[2 * i], hex[2 * i + 1], 0};
    char *end = nullptr;
    bytes[i] = uint8_t(strtoul(pair, &end, 16));
    if (*end) {
      fprintf(stderr, "eeprom_inspect: bad hex %s\n", hex);
      return 2;
    }
  }
  trim_t values[NUM_TRIMS];
  memcpy(values, bytes, sizeof(values));
  printTrims(out, values);
  return 0;
}

int readImage(FILE *out, const char *path)
{
  FILE *f = fopen(path, "rb");
  if (!f) {
    perror(path);
    return 1;
  }
  eepromOpenImage(nullptr);
  size_t n = fread(eeprom, 1, EEPROM_SIZE, f);
  fclose(f);
  if (n != EEPROM_SIZE) {
    fprintf(stderr, "eeprom_inspect: %s holds %zu bytes, not %d\n", path, n, EEPROM_SIZE);
    return 1;
  }
  if (!eepromOpen()) {
    fprintf(stderr, "eeprom_inspect: %s holds no file system\n", path);
    return 1;
  }
  if (eeLoadGeneralSettingsData() != sizeof(RadioData)) {
    fprintf(stderr, "eeprom_inspect: no radio settings in %s\n", path);
    return 1;
  }
  fprintf(out, "version %d\nvariant %d\ncurrModel %d\nunexpectedShutdown %d\n",
          int(g_eeGeneral.version), int(g_eeGeneral.variant), int(g_eeGeneral.currModel),
          int(g_eeGeneral.unexpectedShutdown));
  fprintf(out, "modelBytes %d\n", int(eeLoadModelData(uint8_t(g_eeGeneral.currModel))));
  printTrims(out, g_model.flightModeData[0].trim);
  return 0;
}

}  // namespace

int main(int argc, char **argv)
{
  // The firmware's debug lines go to standard error; standard output carries the results only.
  FILE *out = fdopen(dup(STDOUT_FILENO), "w");
  if (!out || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;

  std::string command = argc > 1 ? argv[1] : "";
  int status;
  if (command == "layout" && argc == 2)
    status = printLayout(out);
  else if (command == "trims" && argc == 3)
    status = decodeTrims(out, argv[2]);
  else if (command == "image" && argc == 3)
    status = readImage(out, argv[2]);
  else {
    fprintf(stderr, "usage: eeprom_inspect layout | trims HEX | image FILE\n");
    status = 2;
  }
  fclose(out);
  return status;
}
