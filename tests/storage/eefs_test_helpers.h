#pragma once
// Shared checks of the EEPROM file system image for the storage tests, the fuzz harness and
// the crash test.

#include <cstring>
#include <string>
#include <vector>

#include "eeprom_driver.h"
#include "storage/eeprom_rlc.h"

inline uint16_t imageLink(uint16_t blk)
{
  uint8_t link[2] = {};
  eepromReadBlock(link, RESV + (blk - 1) * BS, 2);
  return (uint16_t)(link[0] | link[1] << 8);
}

// Damage helpers: they write straight to the device, as a fault of the chip or a killed writer would.
inline void imageSetLink(uint16_t blk, uint16_t val)
{
  uint8_t link[2] = {(uint8_t)val, (uint8_t)(val >> 8)};
  eepromWriteBlock(link, RESV + (blk - 1) * BS, 2);
}

// Stores the in-memory header (after a test changed it) on the device.
inline void imageWriteHeader() { eepromWriteBlock((uint8_t *)&eeFs, 0, sizeof(eeFs)); }

// The second block of a file's chain.
inline uint16_t imageSecondBlock(uint8_t file) { return imageLink(eeFs.files[file].startBlk); }

// Every block in exactly one chain, the header on the device equal to the one in memory, and
// the free count right. Returns a description of the first fault, empty when sound.
inline std::string fileSystemFault()
{
  EeFs stored;
  eepromReadBlock((uint8_t *)&stored, 0, sizeof(stored));
  // The temporary entry is written only at a commit; an abandoned write leaves it in memory only.
  stored.files[FILE_TMP] = eeFs.files[FILE_TMP];
  if (memcmp(&stored, &eeFs, sizeof(stored)) != 0) return "header on the device differs";
  std::vector<int> owner(BLOCKS, -1);
  uint16_t freeCount = 0;
  for (int chain = 0; chain <= MAXFILES; chain++) {
    uint16_t blk = chain == MAXFILES ? eeFs.freeList : eeFs.files[chain].startBlk;
    while (blk) {
      if (blk >= BLOCKS) return "chain " + std::to_string(chain) + " links to " + std::to_string(blk);
      if (owner[blk] >= 0)
        return "block " + std::to_string(blk) + " in chains " + std::to_string(owner[blk]) + " and " +
               std::to_string(chain);
      owner[blk] = chain;
      if (chain == MAXFILES) freeCount++;
      blk = imageLink(blk);
    }
  }
  for (int blk = FIRSTBLK; blk < BLOCKS; blk++)
    if (owner[blk] < 0) return "block " + std::to_string(blk) + " lost";
  if (freeCount != freeBlocks) return "free count " + std::to_string(freeBlocks) + " vs " + std::to_string(freeCount);
  return "";
}

inline std::vector<uint8_t> readRecord(uint8_t fileId, uint16_t size)
{
  std::vector<uint8_t> record(size, 0);
  theFile.openRlc(fileId);
  record.resize(theFile.readRlc(record.data(), size));
  return record;
}

inline std::vector<uint8_t> readStored(uint8_t fileId)
{
  std::vector<uint8_t> stored(EEFS_MAX_FILE_SIZE + 1);
  theFile.openRd(fileId);
  size_t n = 0;
  while (uint8_t len = theFile.read(stored.data() + n, 255)) n += len;
  stored.resize(n);
  return stored;
}

// A record that looks like a model: runs of zeros and values, a few long stretches of data.
template <class Rng>
std::vector<uint8_t> modelLikeRecord(Rng &rng, size_t size)
{
  std::vector<uint8_t> record(size, 0);
  size_t i = 0;
  while (i < size) {
    size_t run = 1 + rng() % 40;
    bool data = rng() % 3 == 0;
    for (size_t k = 0; k < run && i < size; k++, i++) record[i] = data ? (uint8_t)(1 + rng() % 255) : 0;
  }
  return record;
}
