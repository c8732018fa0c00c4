#pragma once
// The EEPROM file system: 64-byte blocks chained by links, 62 files, a free list, and records
// stored with run-length compression by a write engine that can run in small steps.

#include <cstdint>
#include <ctime>

#include "definitions.h"
#include "storage/eeprom_common.h"

#define EEFS_VERS 5
#define MAXFILES 62
#define BS 64
#define EESIZE 32768
#define RESV 256               // the header
#define FIRSTBLK 1
#define BLOCKS (1 + (EESIZE - RESV) / BS)  // block numbers 0..508, 0 = none
#define BLOCK_DATA (BS - 2)
#define EEFS_MAX_FILE_SIZE 4095  // the directory keeps 12 bits of size

#define FILE_GENERAL 0
#define FILE_MODEL(n) (1 + (n))
#define FILE_TMP (1 + MAX_MODELS)

#define FILE_TYP_GENERAL 1
#define FILE_TYP_MODEL 2

// s_write_err values
#define ERR_NONE 0
#define ERR_FULL 1
#define ERR_TOO_BIG 2

#define MODEL_BACKUP_HEADER_SIZE 8
#define MODEL_BACKUP_CHUNK 15

struct PACKED DirEnt {
  uint16_t startBlk;
  uint16_t size : 12;
  uint16_t typ : 4;
};
static_assert(sizeof(DirEnt) == 4);

struct PACKED EeFs {
  uint8_t version;
  uint16_t mySize;
  uint16_t freeList;
  uint8_t bs;
  uint16_t spare;
  DirEnt files[MAXFILES];
};
static_assert(sizeof(EeFs) == RESV);

extern EeFs eeFs;
extern uint16_t freeBlocks;
extern uint8_t s_sync_write;
extern uint8_t s_write_err;

// A position in one stored file.
class EFile
{
 public:
  static bool exists(uint8_t i_fileId);
  static void swap(uint8_t i_fileId1, uint8_t i_fileId2);
  static void rm(uint8_t i_fileId);

  void openRd(uint8_t i_fileId);
  uint8_t read(uint8_t *buf, uint8_t i_len);

  uint8_t m_fileId = 0;
  uint16_t m_pos = 0;
  uint16_t m_currBlk = 0;
  uint8_t m_ofs = 0;
};

// A file read and written as run-length compressed records.
class RlcFile : public EFile
{
 public:
  void openRlc(uint8_t i_fileId);
  uint16_t readRlc(uint8_t *buf, uint16_t i_len);

  void create(uint8_t i_fileId, uint8_t typ, uint8_t sync_write);
  void writeRlc(uint8_t i_fileId, uint8_t typ, const uint8_t *buf, uint16_t i_len, uint8_t sync_write);
  void write(const uint8_t *buf, uint8_t i_len);
  void write1(uint8_t b);
  bool copy(uint8_t i_fileDst, uint8_t i_fileSrc);

  bool isWriting() const { return m_write_step != 0; }
  void nextWriteStep();
  void nextRlcWriteStep();
  void flush();

  uint8_t m_bRlc = 0;
  uint8_t m_zeroes = 0;
  uint8_t m_write_step = 0;
  uint16_t m_rlc_len = 0;
  const uint8_t *m_rlc_buf = nullptr;
  uint8_t m_cur_rlc_len = 0;
  uint8_t m_write1_byte = 0;
  uint8_t m_write_len = 0;
  const uint8_t *m_write_buf = nullptr;
};

extern RlcFile theFile;

bool eepromOpen();
// Repairs the chains; returns the number of records found damaged (0 after a mere power loss).
uint8_t eepromCheck();
void storageFormat();
uint16_t EeFsGetFree();
uint8_t write_errno();
void eeFlush();
bool eepromIsWriting();
void eepromWriteProcess();

// Model backups on the SD card. Error texts are null on success.
const char *eeBackupModel(uint8_t i_fileSrc);
// The backup file of a model slot, dated from the radio clock.
void getModelBackupFileName(char *path, uint8_t slot, const char name[12]);
// The file-system half of a restore; `version` receives the backup's record version.
const char *eeRestoreModelData(uint8_t i_fileDst, const char *model_name, uint8_t &version);

// Whole-image copy to a file; `progress` (may be null) is told each 1024 bytes and stops the copy
// by returning false.
typedef bool (*BackupProgress)(uint32_t done, uint32_t total);
const char *eepromWriteImageFile(const char *path, BackupProgress progress);
void getEepromBackupFileName(char *path);
