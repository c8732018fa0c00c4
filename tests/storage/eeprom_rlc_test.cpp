/*
 * Tests the EEPROM file system and its run-length compressed records against an image held in
 * memory. The EeFsTest fixture formats a fresh image before each test, and its write helper drives
 * stepped writes to the end through eepromWriteProcess, so each test sees a finished write. The
 * tests cover the formatted layout, the exact compressed bytes, round trips, overflow and too-big
 * refusals, copy, swap and delete, free space, and repairs of damaged images at open. Most of them
 * call fileSystemFault from the shared helpers after each step. EeBackupTest adds a temporary
 * directory as the simulated card for the backup and restore tests.
 */
#include "storage/eeprom_rlc.h"

#include <gtest/gtest.h>

#include <random>

#include "datastructs.h"
#include "eeprom_driver.h"
#include "ff.h"
#include <unistd.h>
#include <climits>
#include "gui/common/stdlcd/menus.h"
#include "gui/common/stdlcd/popups.h"
#include "storage/eefs_test_helpers.h"
#include "test_tmpdir.h"
#include <sys/stat.h>
#include <functional>

using Bytes = std::vector<uint8_t>;

// A freshly formatted in-memory image per test.
class EeFsTest : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    // nullptr gives an image held only in memory, the eeprom array that several tests read and
    // change directly.
    eepromOpenImage(nullptr);
    storageFormat();
    // EeFsGetFree takes the current model's stored size off the result, so every test starts from
    // the same model slot.
    g_eeGeneral.currModel = 0;
    // Cleared so that each test sees only the warnings its own calls raise.
    warningText = nullptr;
  }
  void TearDown() override { eepromCloseImage(); }

  // A synchronous write ends inside writeRlc. A stepped write is driven for at most 100000 steps,
  // and the assertion turns a writer that never finishes into a failed test instead of a hang.
  void write(uint8_t fileId, const Bytes &record, bool sync = true)
  {
    theFile.writeRlc(fileId, fileId ? FILE_TYP_MODEL : FILE_TYP_GENERAL, record.data(), (uint16_t)record.size(), sync);
    if (!sync) {
      for (int steps = 0; eepromIsWriting() && steps < 100000; steps++) eepromWriteProcess();
      ASSERT_FALSE(eepromIsWriting());
    }
  }
};

TEST_F(EeFsTest, FormattedImageLayout)
{
  uint8_t header[8];
  eepromReadBlock(header, 0, 8);
  // The first three bytes hold the version 5 and the size 256 in little-endian order, which
  // matches the messages checked in ForeignHeaderIsNotAFileSystem.
  const uint8_t expected[8] = {0x05, 0x00, 0x01, 0x01, 0x00, 0x40, 0x00, 0x00};
  EXPECT_EQ(memcmp(header, expected, 8), 0);
  // The reserved area past the header is all zero, so no file exists after a format.
  for (int i = 8; i < RESV; i++) EXPECT_EQ(eeprom[i], 0) << i;
  // A format links blocks 1 to 508 in ascending order into one free chain, and link 0 ends it at
  // block 508.
  for (uint16_t b = 1; b < 508; b++) ASSERT_EQ(imageLink(b), b + 1);
  EXPECT_EQ(imageLink(508), 0);
  // Each free block counts 62 data bytes, so 508 blocks give 31496 bytes.
  EXPECT_EQ(EeFsGetFree(), 508 * 62);
  EXPECT_EQ(fileSystemFault(), "");
  EXPECT_TRUE(eepromOpen());
  EXPECT_EQ(fileSystemFault(), "");
}

TEST_F(EeFsTest, CompressedForm)
{
  struct Case {
    const char *what;
    Bytes record;
    Bytes stored;
  };
  // 100 literals need two control bytes because a plain literal run holds at most 63: 0x3F covers
  // the first 63 and 0x25 the last 37.
  Bytes literal100(100);
  for (int i = 0; i < 100; i++) literal100[i] = (uint8_t)(i + 1);
  Bytes stored100 = {0x3F};
  stored100.insert(stored100.end(), literal100.begin(), literal100.begin() + 63);
  stored100.push_back(0x25);
  stored100.insert(stored100.end(), literal100.begin() + 63, literal100.end());
  Bytes prefixed = {0, 0};
  prefixed.insert(prefixed.end(), literal100.begin(), literal100.begin() + 20);
  // A single control byte can carry two zeros and 15 literals (0xAF). The 5 literals that are left
  // follow under their own byte 0x05.
  Bytes prefixedStored = {0xAF};
  prefixedStored.insert(prefixedStored.end(), literal100.begin(), literal100.begin() + 15);
  prefixedStored.push_back(0x05);
  prefixedStored.insert(prefixedStored.end(), literal100.begin() + 15, literal100.begin() + 20);

  // 899 zeros are stored as 14 runs of 63 (0x7F), which make 882, and one byte 0x51 for the last
  // 17.
  Bytes zeros899Stored(14, 0x7F);
  zeros899Stored.push_back(0x51);
  const Case cases[] = {
    {"example", {0, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, {0xB2, 0x05, 0x06, 0x4A, 0x01, 0x07}},
    {"899 zeros", Bytes(899, 0), zeros899Stored},
    {"seven zeros ride on a literal", {0, 0, 0, 0, 0, 0, 0, 9}, {0xF1, 0x09}},
    {"eight zeros stand alone", {0, 0, 0, 0, 0, 0, 0, 0, 9}, {0x48, 0x01, 0x09}},
    {"short zero run at the end", {9, 0, 0}, {0x01, 0x09, 0x42}},
    {"100 literals", literal100, stored100},
    {"literals after a prefix are cut at 15", prefixed, prefixedStored},
  };
  // Every case overwrites file 1, so each case also replaces the record the case before it left
  // there.
  for (const Case &c : cases) {
    write(1, c.record);
    EXPECT_EQ(readStored(1), c.stored) << c.what;
    // The directory size is the stored, compressed length, not the record length.
    EXPECT_EQ(eeFs.files[1].size, c.stored.size()) << c.what;
    EXPECT_EQ(readRecord(1, (uint16_t)c.record.size()), c.record) << c.what;
  }
  EXPECT_EQ(fileSystemFault(), "");
}

// Even rounds write the model in one call and the general record in steps, and odd rounds do the
// reverse. The model slot cycles through 0 to 4, so some slots are overwritten several times.
TEST_F(EeFsTest, RoundTripsInOneCallAndInSteps)
{
  std::mt19937 rng(1234);
  for (int round = 0; round < 20; round++) {
    Bytes model = modelLikeRecord(rng, 6604);
    Bytes general = modelLikeRecord(rng, 899);
    bool sync = round % 2 == 0;
    write(FILE_MODEL(round % 5), model, sync);
    write(FILE_GENERAL, general, !sync);
    ASSERT_EQ(write_errno(), 0);
    EXPECT_EQ(readRecord(FILE_MODEL(round % 5), 6604), model) << round;
    EXPECT_EQ(readRecord(FILE_GENERAL, 899), general) << round;
    EXPECT_EQ(eeFs.files[FILE_GENERAL].typ, FILE_TYP_GENERAL);
    EXPECT_EQ(eeFs.files[FILE_MODEL(round % 5)].typ, FILE_TYP_MODEL);
    ASSERT_EQ(fileSystemFault(), "") << round;
  }
  // The header can be read alone, in pieces, each time after a fresh open.
  Bytes model = readRecord(FILE_MODEL(0), 6604);
  // Each read opens the file again and asks for fewer bytes, so decompression must stop partway
  // through the stream.
  for (uint16_t len : {3, 12, 24}) EXPECT_EQ(readRecord(FILE_MODEL(0), len), Bytes(model.begin(), model.begin() + len));
  // Reloading from the device gives the same file system, without repairs.
  EXPECT_TRUE(eepromOpen());
  // A null warning after the reload shows that the loader found nothing to repair.
  EXPECT_EQ(warningText, nullptr);
  EXPECT_EQ(readRecord(FILE_MODEL(0), 6604), model);
}

TEST_F(EeFsTest, StepWriteCanBeFinishedByFlush)
{
  std::mt19937 rng(7);
  Bytes model = modelLikeRecord(rng, 6604);
  theFile.writeRlc(FILE_MODEL(3), FILE_TYP_MODEL, model.data(), 6604, false);
  // 37 steps leave this write unfinished. eeFlush must then complete the rest in one call.
  for (int i = 0; i < 37; i++) eepromWriteProcess();
  EXPECT_TRUE(eepromIsWriting());
  EXPECT_FALSE(EFile::exists(FILE_MODEL(3)));  // nothing is visible before the commit
  eeFlush();
  EXPECT_FALSE(eepromIsWriting());
  EXPECT_EQ(readRecord(FILE_MODEL(3), 6604), model);
  EXPECT_EQ(fileSystemFault(), "");
}

TEST_F(EeFsTest, ShrinkingARecordReturnsBlocks)
{
  std::mt19937 rng(99);
  Bytes big = modelLikeRecord(rng, 6604);
  write(1, big);
  write(2, big);  // file 1's old chain is now the temporary file
  write(1, big);  // reuses it; the old chain of file 1 goes to the temporary file
  // This free count is taken before the small record is written.
  uint16_t before = freeBlocks;
  // 6604 zeros compress to about 105 control bytes, far fewer blocks than the large chain this
  // write reuses, so the surplus blocks go back to the free list.
  write(3, Bytes(6604, 0));
  EXPECT_GT(freeBlocks, before);
  EXPECT_EQ(fileSystemFault(), "");
  EXPECT_EQ(readRecord(1, 6604), big);
  EXPECT_EQ(readRecord(3, 6604), Bytes(6604, 0));
}

TEST_F(EeFsTest, FillingTheImageOverflowsWithoutTouchingTheTarget)
{
  std::mt19937 rng(5);
  std::vector<Bytes> stored(MAX_MODELS);
  int written = 0;
  // Slots are filled in turn until a write fails. The slot whose write failed must not show up as
  // a file.
  for (int slot = 0; slot < MAX_MODELS; slot++) {
    Bytes model = modelLikeRecord(rng, 6604);
    write(FILE_MODEL(slot), model);
    if (write_errno()) {
      EXPECT_EQ(write_errno(), ERR_FULL);
      EXPECT_STREQ(warningText, "EEPROM overflow");
      EXPECT_FALSE(EFile::exists(FILE_MODEL(slot)));
      break;
    }
    stored[slot] = model;
    written++;
  }
  // These bounds make sure that several models fit but the image filled before every slot was
  // used.
  ASSERT_GT(written, 5);
  ASSERT_LT(written, MAX_MODELS);
  EXPECT_EQ(fileSystemFault(), "");
  // Overwriting an existing record that no longer fits keeps the old one.
  warningText = nullptr;
  // Random nonzero bytes do not compress, so 3000 of them need more space than is left, and the
  // overwrite must fail.
  Bytes noisy(6604);
  for (auto &b : noisy) b = (uint8_t)(1 + rng() % 255);
  noisy.resize(3000);
  write(FILE_MODEL(0), noisy);
  EXPECT_STREQ(warningText, "EEPROM overflow");
  EXPECT_EQ(fileSystemFault(), "");
  EXPECT_EQ(readRecord(FILE_MODEL(0), 6604), stored[0]);
  for (int slot = 0; slot < written; slot++) ASSERT_EQ(readRecord(FILE_MODEL(slot), 6604), stored[slot]) << slot;
  // After a restart everything is still there, the abandoned blocks go back to the free list.
  EXPECT_TRUE(eepromOpen());
  EXPECT_EQ(fileSystemFault(), "");
  for (int slot = 0; slot < written; slot++) ASSERT_EQ(readRecord(FILE_MODEL(slot), 6604), stored[slot]) << slot;
}

TEST_F(EeFsTest, RecordTooBigForTheDirectoryIsRefused)
{
  Bytes old(6604, 0);
  old[10] = 1;
  write(FILE_MODEL(0), old);
  std::mt19937 rng(3);
  Bytes noisy(6604);
  // With no zeros, each literal run costs an extra control byte, so the stored form is longer than
  // the record itself.
  for (auto &b : noisy) b = (uint8_t)(1 + rng() % 255);  // stores as more than 6604 bytes
  write(FILE_MODEL(0), noisy);
  EXPECT_EQ(write_errno(), ERR_TOO_BIG);
  EXPECT_STREQ(warningText, "EEPROM overflow");
  EXPECT_EQ(readRecord(FILE_MODEL(0), 6604), old);
  EXPECT_EQ(fileSystemFault(), "");
  // The stepped path must report the same error and must not create the file.
  theFile.writeRlc(FILE_MODEL(1), FILE_TYP_MODEL, noisy.data(), 6604, false);
  for (int steps = 0; eepromIsWriting() && steps < 100000; steps++) eepromWriteProcess();
  EXPECT_EQ(write_errno(), ERR_TOO_BIG);
  EXPECT_FALSE(EFile::exists(FILE_MODEL(1)));
}

TEST_F(EeFsTest, CopySwapDelete)
{
  std::mt19937 rng(11);
  Bytes a = modelLikeRecord(rng, 6604), b = modelLikeRecord(rng, 6604);
  write(FILE_MODEL(0), a);
  write(FILE_MODEL(1), b);
  EXPECT_TRUE(theFile.copy(FILE_MODEL(5), FILE_MODEL(0)));
  EXPECT_EQ(readRecord(FILE_MODEL(5), 6604), a);
  EXPECT_EQ(readStored(FILE_MODEL(5)), readStored(FILE_MODEL(0)));
  EXPECT_EQ(fileSystemFault(), "");
  // Model 7 was never written, so the copy fails and no target is created.
  EXPECT_FALSE(theFile.copy(FILE_MODEL(6), FILE_MODEL(7)));  // no source: nothing changes
  EXPECT_FALSE(EFile::exists(FILE_MODEL(6)));

  EFile::swap(FILE_MODEL(0), FILE_MODEL(1));
  EXPECT_EQ(readRecord(FILE_MODEL(0), 6604), b);
  EXPECT_EQ(readRecord(FILE_MODEL(1), 6604), a);
  EXPECT_EQ(fileSystemFault(), "");

  // The free count before removing the file, to show that removal returns blocks.
  uint16_t before = freeBlocks;
  EFile::rm(FILE_MODEL(1));
  EXPECT_FALSE(EFile::exists(FILE_MODEL(1)));
  EXPECT_GT(freeBlocks, before);
  EXPECT_EQ(fileSystemFault(), "");
  EXPECT_TRUE(eepromOpen());
  EXPECT_EQ(readRecord(FILE_MODEL(5), 6604), a);
}

TEST_F(EeFsTest, FreeSpaceCountsTheTemporaryFileAndTheCurrentModel)
{
  Bytes model(6604, 0);
  model[0] = 1;
  write(FILE_MODEL(2), model);
  uint16_t stored = eeFs.files[FILE_MODEL(2)].size;
  g_eeGeneral.currModel = 2;
  // Worked case: the free bytes are freeBlocks times 62, plus the temporary file's stored size,
  // minus the stored size of model 2, because currModel selects that slot.
  EXPECT_EQ(EeFsGetFree(), freeBlocks * 62 + eeFs.files[FILE_TMP].size - stored);
  g_eeGeneral.currModel = 99;  // out of range: no model to take off
  EXPECT_EQ(EeFsGetFree(), freeBlocks * 62 + eeFs.files[FILE_TMP].size);
}

TEST_F(EeFsTest, DamagedStreamStopsAtTheBadControlByte)
{
  // Stored as 0x03, 1, 2, 3, then 0x48 for the eight zeros, then 0x01, 4.
  write(FILE_MODEL(0), {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 4});
  // Overwrite the second control byte (the zero run) with an invalid one.
  uint16_t blk = eeFs.files[FILE_MODEL(0)].startBlk;
  uint8_t bad = 0x80;
  // Two bytes of link plus four bytes of control byte and literals put the write on the 0x48. The
  // value 0x80 carries zero zeros and zero literals, and the reader stops there with 1, 2, 3.
  eepromWriteBlock(&bad, RESV + (blk - 1) * BS + 2 + 4, 1);
  EXPECT_EQ(readRecord(FILE_MODEL(0), 12), (Bytes{1, 2, 3}));
}

// Damaged images: each is repaired at open, the file system is sound afterwards and usable.
TEST_F(EeFsTest, DamagedImagesAreRepaired)
{
  struct Case {
    const char *what;
    std::function<void()> damage;
    // told is the expected state of warningText after the open that repairs the image.
    bool told;  // the user is warned (a record lost data)
    std::function<void()> check;
  };
  std::mt19937 rng(42);
  Bytes a = modelLikeRecord(rng, 6604), b = modelLikeRecord(rng, 6604);
  // Damage to a file's chain or its directory entry costs that record data and raises a warning.
  // Damage only to the free list, the temporary entry or the count of lost blocks is repaired
  // without a warning.
  const Case cases[] = {
    {"link beyond the last block", [&] { imageSetLink(imageSecondBlock(1), 600); }, true,
     [&] { EXPECT_LT(readRecord(1, 6604).size(), 6604u); }},
    {"loop in a chain", [&] { imageSetLink(imageSecondBlock(1), eeFs.files[1].startBlk); }, true, [] {}},
    {"two files share a block", [&] { imageSetLink(imageSecondBlock(2), imageSecondBlock(1)); }, true,
     [&] { EXPECT_EQ(readRecord(1, 6604), a); }},
    {"free list into a file", [&] { eeFs.freeList = eeFs.files[2].startBlk; imageWriteHeader(); }, false,
     [&] { EXPECT_EQ(readRecord(2, 6604), b); }},
    {"free list out of range", [&] { eeFs.freeList = 4000; imageWriteHeader(); }, false, [] {}},
    {"start block out of range", [&] { eeFs.files[1].startBlk = 509; imageWriteHeader(); }, true,
     [] { EXPECT_FALSE(EFile::exists(1)); }},
    {"size past the end of the chain", [&] { eeFs.files[2].size = 4095; imageWriteHeader(); }, true,
     [&] { EXPECT_EQ(readRecord(2, 6604), b); }},
    {"lost blocks", [&] { eeFs.freeList = 0; imageWriteHeader(); }, false,
     [] { EXPECT_EQ(imageLink(eeFs.freeList) < eeFs.freeList, true); }},
    {"temporary file shares the target", [&] { eeFs.files[FILE_TMP] = eeFs.files[1]; imageWriteHeader(); }, false,
     [&] { EXPECT_EQ(readRecord(1, 6604), a); EXPECT_FALSE(EFile::exists(FILE_TMP)); }},
  };
  // Each case starts from a fresh format holding files 1 and 2. Link damage is written straight to
  // the device, and header damage is stored with imageWriteHeader, so eepromOpen reloads and
  // repairs the damaged state.
  for (const Case &c : cases) {
    storageFormat();
    write(1, a);
    write(2, b);
    c.damage();
    warningText = nullptr;
    ASSERT_TRUE(eepromOpen()) << c.what;
    EXPECT_EQ(fileSystemFault(), "") << c.what;
    EXPECT_EQ(warningText != nullptr, c.told) << c.what;
    c.check();
    // Usable afterwards.
    write(3, a);
    EXPECT_EQ(write_errno(), 0) << c.what;
    EXPECT_EQ(readRecord(3, 6604), a) << c.what;
    EXPECT_EQ(fileSystemFault(), "") << c.what;
  }
}

// Clearing the free list leaves every formatted block unowned, so the repair at open must collect
// all 508 of them.
TEST_F(EeFsTest, LostBlocksJoinTheFreeListHighestFirst)
{
  eeFs.freeList = 0;
  imageWriteHeader();
  ASSERT_TRUE(eepromOpen());
  // Lost blocks are linked from the highest number down: 508 heads the list, links to 507, and
  // block 1 ends it.
  EXPECT_EQ(eeFs.freeList, 508);
  EXPECT_EQ(imageLink(508), 507);
  EXPECT_EQ(imageLink(1), 0);
  EXPECT_EQ(freeBlocks, 508);
}

TEST_F(EeFsTest, ForeignHeaderIsNotAFileSystem)
{
  // Bytes 1 and 2 make the size 512 in little-endian order, where 256 is expected.
  eeprom[0] = 4;
  eeprom[1] = 0;
  eeprom[2] = 2;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(eepromOpen());
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("bad eeFs.version (4 instead of 5)"), std::string::npos);
  EXPECT_NE(out.find("bad eeFs.mySize (512 instead of 256)"), std::string::npos);
  // A refused open writes nothing, so the foreign content stays as it was.
  EXPECT_EQ(eeprom[0], 4);  // nothing written
}

TEST_F(EeFsTest, RandomImagesNeverBreakTheLoader)
{
  std::mt19937 rng(2024);
  for (int round = 0; round < 200; round++) {
    for (int i = 0; i < EEPROM_SIZE; i++) eeprom[i] = (uint8_t)rng();
    // Every fourth round keeps a random header, which the loader must refuse. The other rounds get
    // a valid header over random blocks.
    if (round % 4 != 0) {
      // A valid header over random contents; sometimes links kept in range.
      eeprom[0] = EEFS_VERS;
      eeprom[1] = 0;
      eeprom[2] = 1;
      if (round % 2)
        for (uint16_t blk = 1; blk < BLOCKS; blk++) {
          // Values up to 519 include links past the last block 508, so both the range check and
          // the chain checks are exercised.
          uint16_t link = (uint16_t)(rng() % 520);
          eeprom[RESV + (blk - 1) * BS] = (uint8_t)link;
          eeprom[RESV + (blk - 1) * BS + 1] = (uint8_t)(link >> 8);
        }
    }
    // An image the loader refuses is formatted, just as the radio would do, before the write
    // checks below.
    if (!eepromOpen()) {
      storageFormat();
    }
    ASSERT_EQ(fileSystemFault(), "") << round;
    for (uint8_t f = 0; f < MAXFILES; f++) readRecord(f, 6604);
    Bytes record = modelLikeRecord(rng, 6604);
    write(FILE_MODEL(round % MAX_MODELS), record, round % 3 == 0);
    // A write may fail when the repaired image leaves too little space, so the record is compared
    // only after a write that succeeded.
    if (write_errno() == 0) EXPECT_EQ(readRecord(FILE_MODEL(round % MAX_MODELS), 6604), record) << round;
    ASSERT_EQ(fileSystemFault(), "") << round;
  }
}

// Backups on a card of their own.
class EeBackupTest : public EeFsTest
{
 protected:
  void SetUp() override
  {
    EeFsTest::SetUp();
    // Backups are written under the temporary card directory, which is removed with the fixture.
    simuFatfsSetPaths(card.path().c_str(), nullptr);
    // Backup files carry this version byte, and restore compares against it.
    g_eeGeneral.version = 220;
  }
  void TearDown() override
  {
    char cwd[PATH_MAX];
    // Points the simulated file system back at the working directory for the tests that follow.
    simuFatfsSetPaths(getcwd(cwd, sizeof(cwd)), nullptr);
    EeFsTest::TearDown();
  }
  std::string backupName(uint8_t slot, const char *name)
  {
    char path[64];
    char padded[12] = {};
    strncpy(padded, name, sizeof(padded));
    getModelBackupFileName(path, slot, padded);
    return path;
  }
  TempDir card;
};

TEST_F(EeBackupTest, FileNamesAreDatedFromTheRadioClock)
{
  g_rtcTime = 1797145509;  // 2026-12-13 07:05:09
  char path[64];
  const char unnamed[12] = {};
  // A slot without a name gets MODEL followed by the slot number plus one in two digits, so slot 4
  // gives MODEL05.
  getModelBackupFileName(path, 4, unnamed);
  EXPECT_STREQ(path, "/MODELS/MODEL05-2026-12-13.bin");
  const char ab[12] = {'A', 'B'};
  getModelBackupFileName(path, 0, ab);
  EXPECT_STREQ(path, "/MODELS/AB-2026-12-13.bin");
  // A zero inside the name becomes an underscore, and trailing zeros are dropped.
  const char gap[12] = {'A', 0, 'B'};
  getModelBackupFileName(path, 0, gap);
  EXPECT_STREQ(path, "/MODELS/A_B-2026-12-13.bin");
  // All 12 bytes are used with no terminator, and the name still stops after 12 characters.
  const char full[12] = {'T', 'W', 'E', 'L', 'V', 'E', 'C', 'H', 'A', 'R', 'S', '!'};
  getModelBackupFileName(path, 0, full);
  EXPECT_STREQ(path, "/MODELS/TWELVECHARS!-2026-12-13.bin");
  // The whole-image backup also adds the time of day to the date.
  getEepromBackupFileName(path);
  EXPECT_STREQ(path, "/EEPROM/eeprom-2026-12-13-070509.bin");
}

TEST_F(EeBackupTest, ModelBackupAndRestore)
{
  std::mt19937 rng(8);
  Bytes model = modelLikeRecord(rng, 6604);
  memcpy(model.data(), "Plane\0\0\0\0\0\0\0", 12);
  write(FILE_MODEL(0), model);
  // The radio's clock, not the computer's, dates the file.
  g_rtcTime = 951782400;  // 2000-02-29 00:00:00
  ASSERT_EQ(eeBackupModel(0), nullptr);
  std::string path = backupName(0, "Plane");
  EXPECT_EQ(path, "/MODELS/Plane-2000-02-29.bin");
  std::string content = readHostFile(card.path() + path);
  ASSERT_GE(content.size(), 8u);
  // The layout is a 4-byte tag, the version byte, the kind 'M', the stored size in little-endian
  // order, then the compressed stream unchanged.
  EXPECT_EQ(content.substr(0, 4), "mvx3");
  EXPECT_EQ((uint8_t)content[4], 220);
  EXPECT_EQ(content[5], 'M');
  uint16_t size = eeFs.files[FILE_MODEL(0)].size;
  EXPECT_EQ((uint8_t)content[6] | (uint8_t)content[7] << 8, size);
  Bytes stored = readStored(FILE_MODEL(0));
  EXPECT_EQ(content.substr(8), std::string(stored.begin(), stored.end()));

  // Into an occupied slot: the slot's model is replaced.
  write(FILE_MODEL(7), Bytes(6604, 0));
  // Restore takes the bare name, so the folder and the .bin ending are cut off.
  std::string name = path.substr(strlen("/MODELS/"));
  name.resize(name.size() - 4);
  uint8_t version = 0;
  ASSERT_EQ(eeRestoreModelData(7, name.c_str(), version), nullptr);
  EXPECT_EQ(version, 220);
  EXPECT_EQ(readRecord(FILE_MODEL(7), 6604), model);
  EXPECT_EQ(fileSystemFault(), "");
}

TEST_F(EeBackupTest, IncompatibleBackupsAreRefused)
{
  mkdir((card.path() + "/MODELS").c_str(), 0777);
  struct Case {
    const char *what;
    std::string content;
    const char *error;
  };
  // Version 219 is accepted, while 218 and 221 are refused. Its trailing bytes 0x01, 0x07 form one
  // literal 7, so the restored record reads back as {7}.
  const Case cases[] = {
    {"seven bytes", std::string("mvx3\xdcM", 6) + "x", "Incompatible"},
    {"version 218", std::string("mvx3\xdaM\0\0", 8), "Incompatible"},
    {"version 221", std::string("mvx3\xddM\0\0", 8), "Incompatible"},
    {"wrong tag", std::string("abcd\xdcM\0\0", 8), "Incompatible"},
    {"wrong kind", std::string("mvx3\xdcG\0\0", 8), "Incompatible"},
    {"version 219", std::string("mvx3\xdbM\0\0\x01\x07", 10), nullptr},
  };
  Bytes kept(6604, 0);
  kept[100] = 1;
  write(FILE_MODEL(2), kept);
  for (const Case &c : cases) {
    ASSERT_TRUE(writeHostFile(card.path() + "/MODELS/b.bin", c.content));
    uint8_t version = 0;
    const char *error = eeRestoreModelData(2, "b", version);
    // Every refusal must leave the record that was in slot 2 untouched.
    if (c.error) {
      EXPECT_STREQ(error, c.error) << c.what;
      EXPECT_EQ(readRecord(FILE_MODEL(2), 6604), kept) << c.what;
    }
    else {
      EXPECT_EQ(error, nullptr) << c.what;
      EXPECT_EQ(version, 219);
      EXPECT_EQ(readRecord(FILE_MODEL(2), 6604), (Bytes{7}));
    }
  }
  uint8_t version;
  // A backup file that does not exist is reported as a card error, not as an incompatible one.
  EXPECT_STREQ(eeRestoreModelData(2, "missing", version), "SD card error");
}

TEST_F(EeBackupTest, WholeImageCopy)
{
  write(FILE_MODEL(0), Bytes(6604, 3));
  mkdir((card.path() + "/EEPROM").c_str(), 0777);
  int calls = 0;
  // A lambda that captures nothing converts to a plain function pointer, so the counter is reached
  // through a static pointer instead of a capture.
  static int *counter;
  counter = &calls;
  ASSERT_EQ(eepromWriteImageFile("/EEPROM/copy.bin", [](uint32_t done, uint32_t total) {
              (*counter)++;
              // The callback returns true while data remains, so the copy runs to the end.
              return done < total;
            }),
            nullptr);
  EXPECT_EQ(calls, 32);
  EXPECT_EQ(readHostFile(card.path() + "/EEPROM/copy.bin"), std::string((char *)eeprom, EEPROM_SIZE));
  // The folder does not exist, so the file cannot be opened and a card error is returned.
  EXPECT_STREQ(eepromWriteImageFile("/NOPE/copy.bin", nullptr), "SD card error");
}
