/*
 * Exercises the simulated EEPROM, which keeps its image in a host file. Most tests start the
 * device thread on a file in a per-test temporary directory, and TearDown stops it. The last test
 * opens an image on the calling thread with eepromOpenImage and closes it with eepromCloseImage.
 * The checks cover file creation and growth, in-place writes, reads at and past the end,
 * restarting, and the fallback to a memory image when the file cannot be opened.
 */
#include "eeprom_driver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_tmpdir.h"

// Returns the host file's size in bytes, or -1 when stat fails, so a missing file is told apart
// from an empty one.
static long fileSize(const std::string &path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

// These tests run the real device thread.
class EepromDeviceIntegration : public ::testing::Test
{
 protected:
  // Stopping here ends the thread even when a failed assertion cuts a test short; a test that
  // already stopped it is stopped a second time.
  void TearDown() override { stopEepromThread(); }
  TempDir dir;
};

TEST_F(EepromDeviceIntegration, NewFileIsCreatedEmptyAndGrowsToFullSizeOnLastByte)
{
  std::string image = dir / "eeprom.bin";
  startEepromThread(image.c_str());
  EXPECT_EQ(fileSize(image), 0);
  uint8_t zero = 0;
  // Writing only the last byte, at EEPROM_SIZE - 1, is enough to extend the new file to the full
  // size.
  eepromWriteBlock(&zero, EEPROM_SIZE - 1, 1);
  // Written through at once: the size shows before the device is stopped.
  EXPECT_EQ(fileSize(image), EEPROM_SIZE);
  stopEepromThread();
  EXPECT_EQ(fileSize(image), EEPROM_SIZE);
}

TEST_F(EepromDeviceIntegration, ExistingImageIsKeptAndWritesLandInPlace)
{
  std::string image = dir / "eeprom.bin";
  std::string content(EEPROM_SIZE, '\0');
  // Byte i holds the low eight bits of i * 7; byte 1000, for example, holds 7000 mod 256 = 88,
  // which the read below checks.
  for (size_t i = 0; i < content.size(); i++) content[i] = (char)(i * 7);
  ASSERT_TRUE(writeHostFile(image, content));

  startEepromThread(image.c_str());
  uint8_t buf[4] = {};
  eepromReadBlock(buf, 1000, 4);
  for (int i = 0; i < 4; i++) EXPECT_EQ(buf[i], (uint8_t)((1000 + i) * 7));

  uint8_t data[3] = {0xAA, 0xBB, 0xCC};
  // The loop waits for eepromIsTransferComplete before stopping, so the three bytes are in the
  // file when it is compared.
  eepromStartWrite(data, 5, 3);
  while (!eepromIsTransferComplete()) usleep(1000);
  stopEepromThread();

  content[5] = (char)0xAA;
  content[6] = (char)0xBB;
  content[7] = (char)0xCC;
  EXPECT_EQ(readHostFile(image), content);
}

TEST_F(EepromDeviceIntegration, ReadsAtAndPastTheEnd)
{
  std::string image = dir / "eeprom.bin";
  std::string content(EEPROM_SIZE, '\x11');
  content[EEPROM_SIZE - 2] = '\x22';
  content[EEPROM_SIZE - 1] = '\x33';
  ASSERT_TRUE(writeHostFile(image, content));
  startEepromThread(image.c_str());

  uint8_t last[2] = {};
  testing::internal::CaptureStderr();
  eepromReadBlock(last, EEPROM_SIZE - 2, 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(last[0], 0x22);
  EXPECT_EQ(last[1], 0x33);

  uint8_t past[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  testing::internal::CaptureStderr();
  // Asks for 4 bytes starting at the last one, where only 1 byte exists.
  eepromReadBlock(past, EEPROM_SIZE - 1, 4);
  // The end of the file is no host error: no misleading "Success" text.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error in fread: end of file\n");
  EXPECT_EQ(past[0], 0x33);  // what the file had
  EXPECT_EQ(past[1], 0xEE);  // the rest unchanged
  EXPECT_EQ(past[3], 0xEE);
}

TEST_F(EepromDeviceIntegration, StopWhileIdleJoinsAndAllowsRestart)
{
  std::string image = dir / "eeprom.bin";
  for (int round = 0; round < 3; round++) {
    startEepromThread(image.c_str());
    stopEepromThread();
  }
  EXPECT_EQ(fileSize(image), 0);
}

TEST_F(EepromDeviceIntegration, UnopenableFileFallsBackToMemoryImage)
{
  // The parent directory does not exist, so the file cannot be opened.
  std::string image = dir / "missing-dir/eeprom.bin";
  testing::internal::CaptureStderr();
  startEepromThread(image.c_str());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("error in fopen"), std::string::npos);
  ASSERT_NE(eeprom, nullptr);
  uint8_t data[2] = {1, 2}, back[2] = {};
  eepromWriteBlock(data, 100, 2);
  eepromReadBlock(back, 100, 2);
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[1], 2);
}

TEST(EepromDevice, WithoutThreadTransfersRunOnTheCaller)
{
  // A null name opens an image with no file behind it; with no thread running, each start call has
  // finished by the time it returns.
  eepromOpenImage(nullptr);
  uint8_t data[3] = {9, 8, 7}, back[3] = {};
  eepromStartWrite(data, EEPROM_SIZE - 3, 3);
  EXPECT_TRUE(eepromIsTransferComplete());
  eepromStartRead(back, EEPROM_SIZE - 3, 3);
  EXPECT_TRUE(eepromIsTransferComplete());
  EXPECT_EQ(back[2], 7);
  // A request reaching past the memory image is cut at its end.
  uint8_t past[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  testing::internal::CaptureStderr();
  eepromReadBlock(past, EEPROM_SIZE - 1, 4);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("error in fread"), std::string::npos);
  EXPECT_EQ(past[0], 7);
  EXPECT_EQ(past[1], 0xEE);
  eepromCloseImage();
}
