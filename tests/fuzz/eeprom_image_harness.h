#pragma once
// Body of the EEPROM image fuzz target, shared with the replay test.
// First byte: bit 0 picks the decompressor (1) or the image loader (0); for the loader, bit 1
// forces a valid header so that the chains behind it get exercised.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "eeprom_driver.h"
#include "storage/eefs_test_helpers.h"
#include "storage/eeprom_rlc.h"

#define HARNESS_REQUIRE(cond) \
  do {                        \
    if (!(cond)) abort();     \
  } while (0)

inline void fuzzDecompressor(const uint8_t *data, size_t size)
{
  storageFormat();
  // The input becomes the stored bytes of file 1, chained over consecutive blocks.
  size = std::min<size_t>(size, EEFS_MAX_FILE_SIZE);
  uint16_t blocks = (uint16_t)((size + BLOCK_DATA - 1) / BLOCK_DATA);
  for (uint16_t b = 0; b < blocks; b++) {
    uint8_t block[BS] = {};
    uint16_t next = b + 1 < blocks ? b + 2 : 0;
    block[0] = (uint8_t)next;
    block[1] = (uint8_t)(next >> 8);
    size_t n = std::min<size_t>(BLOCK_DATA, size - b * BLOCK_DATA);
    memcpy(block + 2, data + b * BLOCK_DATA, n);
    eepromWriteBlock(block, RESV + b * BS, BS);
  }
  eeFs.files[1].startBlk = blocks ? 1 : 0;
  eeFs.files[1].size = (uint16_t)size;
  eeFs.freeList = blocks + 1;
  eepromWriteBlock((uint8_t *)&eeFs, 0, sizeof(eeFs));
  HARNESS_REQUIRE(eepromOpen());

  static uint8_t whole[6604], pieces[6604];
  memset(whole, 0, sizeof(whole));
  theFile.openRlc(1);
  uint16_t total = theFile.readRlc(whole, sizeof(whole));
  HARNESS_REQUIRE(total <= sizeof(whole));
  // Reading in pieces delivers the same bytes.
  memset(pieces, 0, sizeof(pieces));
  theFile.openRlc(1);
  uint16_t got = 0;
  for (uint16_t piece = 1; got < sizeof(pieces); piece = (uint16_t)(piece * 3 + 1)) {
    uint16_t want = std::min<uint16_t>(piece, sizeof(pieces) - got);
    uint16_t n = theFile.readRlc(pieces + got, want);
    HARNESS_REQUIRE(n <= want);
    got += n;
    if (n < want) break;
  }
  HARNESS_REQUIRE(got == total && memcmp(whole, pieces, total) == 0);
}

inline void fuzzImageLoader(const uint8_t *data, size_t size, bool forceHeader)
{
  memset(eeprom, 0, EEPROM_SIZE);
  memcpy(eeprom, data, std::min<size_t>(size, EEPROM_SIZE));
  if (forceHeader) {
    eeprom[0] = EEFS_VERS;
    eeprom[1] = 0;
    eeprom[2] = 1;
  }
  if (!eepromOpen()) {
    HARNESS_REQUIRE(!forceHeader);
    return;
  }
  HARNESS_REQUIRE(fileSystemFault().empty());
  static uint8_t record[6604];
  for (uint8_t f = 0; f < MAXFILES; f++) {
    theFile.openRlc(f);
    HARNESS_REQUIRE(theFile.readRlc(record, sizeof(record)) <= sizeof(record));
  }
  // The repaired image takes a new record and gives it back.
  for (size_t i = 0; i < sizeof(record); i++) record[i] = (uint8_t)(i % 7 == 0 ? i : 0);
  theFile.writeRlc(FILE_MODEL(0), FILE_TYP_MODEL, record, sizeof(record), true);
  HARNESS_REQUIRE(fileSystemFault().empty());
  if (write_errno() == 0) {
    static uint8_t back[6604];
    theFile.openRlc(FILE_MODEL(0));
    HARNESS_REQUIRE(theFile.readRlc(back, sizeof(back)) == sizeof(back));
    HARNESS_REQUIRE(memcmp(record, back, sizeof(back)) == 0);
  }
}

inline void fuzzEepromImage(const uint8_t *data, size_t size)
{
  if (size == 0) return;
  if (!eeprom) eepromOpenImage(nullptr);
  uint8_t mode = data[0];
  if (mode & 1)
    fuzzDecompressor(data + 1, size - 1);
  else
    fuzzImageLoader(data + 1, size - 1, mode & 2);
}
