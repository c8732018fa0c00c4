// Power loss while records are written: a child process writing records into an image file is
// stopped with SIGKILL after a seeded number of device writes. Every image left behind must load
// without a format and hold, for each record, its previous or its new content.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "eeprom_driver.h"
#include "stubs/popup_state.h"
#include "storage/eefs_test_helpers.h"
#include "storage/eeprom_rlc.h"
#include "test_tmpdir.h"

namespace {

constexpr int RECORDS = 5;  // the radio settings and four models
constexpr int WRITES_PER_RUN = 3;

uint16_t recordSize(int file)
{
  return file == 0 ? 899 : 6604;
}

std::vector<uint8_t> recordContent(int file, int version)
{
  std::mt19937 rng((uint32_t)(file * 100003 + version));
  std::vector<uint8_t> record = modelLikeRecord(rng, recordSize(file));
  if (version % 4 == 3) std::fill(record.begin() + 40, record.end(), 0);  // shrinks: tails are freed
  record[0] = (uint8_t)version;
  return record;
}

// What the child has done, in memory shared with the parent.
struct Progress {
  int committed[RECORDS];
  int fileInProgress;  // -1: none
  int versionInProgress;
};

int writesLeft;

[[noreturn]] void runChild(const std::string &image, Progress *progress, uint32_t seed, int killAfter)
{
  eepromOpenImage(image.c_str());
  writesLeft = killAfter;
  eepromWriteObserver = [] {
    if (--writesLeft == 0) raise(SIGKILL);
  };
  if (!eepromOpen()) _exit(3);
  std::mt19937 rng(seed);
  for (int i = 0; i < WRITES_PER_RUN; i++) {
    int file = (int)(rng() % RECORDS);
    int version = progress->committed[file] + 1 + (int)(rng() % 3);
    std::vector<uint8_t> record = recordContent(file, version);
    progress->versionInProgress = version;
    progress->fileInProgress = file;
    bool sync = rng() % 2;
    theFile.writeRlc((uint8_t)file, file ? FILE_TYP_MODEL : FILE_TYP_GENERAL, record.data(), recordSize(file), sync);
    if (!sync) {
      int finishEarly = (int)(rng() % 400);
      for (int step = 0; eepromIsWriting(); step++) {
        if (step == finishEarly) eeFlush();
        else eepromWriteProcess();
      }
    }
    if (write_errno()) _exit(4);
    progress->committed[file] = version;
    progress->fileInProgress = -1;
  }
  _exit(0);
}

}  // namespace

TEST(EepromCrash, EveryInterruptedWriteLeavesOldOrNewRecords)
{
  TempDir dir;
  std::string image = dir / "eeprom.bin";
  auto *progress = static_cast<Progress *>(
    mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(progress, MAP_FAILED);

  eepromOpenImage(image.c_str());
  storageFormat();
  for (int file = 0; file < RECORDS; file++) {
    std::vector<uint8_t> record = recordContent(file, 0);
    theFile.writeRlc((uint8_t)file, file ? FILE_TYP_MODEL : FILE_TYP_GENERAL, record.data(), recordSize(file), true);
    progress->committed[file] = 0;
  }
  eepromCloseImage();
  fflush(stdout);

  std::mt19937 rng(20240607);
  int killed = 0, completed = 0;
  for (int run = 0; run < 300; run++) {
    progress->fileInProgress = -1;
    int killAfter = 1 + (int)(rng() % 800);
    uint32_t seed = rng();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) runChild(image, progress, seed, killAfter);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) {
      ASSERT_EQ(WTERMSIG(status), SIGKILL) << "run " << run;
      killed++;
    }
    else {
      ASSERT_EQ(WEXITSTATUS(status), 0) << "run " << run;
      completed++;
    }

    // Checked on a memory copy: the next child finds the image as the kill left it and repairs
    // it itself, so interrupted repairs are covered too.
    warningText = nullptr;
    std::string content = readHostFile(image);
    ASSERT_EQ(content.size(), (size_t)EEPROM_SIZE);
    eepromOpenImage(nullptr);
    memcpy(eeprom, content.data(), EEPROM_SIZE);
    ASSERT_TRUE(eepromOpen()) << "run " << run << ": image needs a format";
    EXPECT_EQ(warningText, nullptr) << "run " << run << ": a record was damaged";
    ASSERT_EQ(fileSystemFault(), "") << "run " << run;
    for (int file = 0; file < RECORDS; file++) {
      std::vector<uint8_t> stored = readRecord((uint8_t)file, recordSize(file));
      bool isOld = stored == recordContent(file, progress->committed[file]);
      bool isNew = file == progress->fileInProgress && stored == recordContent(file, progress->versionInProgress);
      ASSERT_TRUE(isOld || isNew) << "run " << run << " file " << file << " (killed after " << killAfter << " writes)";
      if (isNew) progress->committed[file] = progress->versionInProgress;
    }
    eepromCloseImage();
  }
  printf("%d runs killed, %d completed\n", killed, completed);
  EXPECT_GE(killed, 200);
  EXPECT_GT(completed, 0);
  munmap(progress, sizeof(Progress));
}
