/*
 * Tests the simulator's FatFs calls, which map card paths onto a host directory. The fixture
 * builds a fresh card tree, a settings directory and an outside directory, plus symbolic links
 * that lead out of the card and one that stays in. It then points the layer at them with
 * simuFatfsSetPaths. The tests check that no name or link reaches outside the card and that
 * relative names follow the card's current directory. They also check that file names match in any
 * case while directory names must match exactly, where model files under MODELS land, and the
 * results of reads, writes, listings, stat and timestamps.
 */
#include "ff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "test_tmpdir.h"

// A card tree, a settings directory and a directory outside both, per test.
class SdCard : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    // The host working directory is saved because a test changes it and TearDown must restore it.
    ASSERT_NE(getcwd(savedCwd, sizeof(savedCwd)), nullptr);
    card = tmp / "card";
    settings = tmp / "settings";
    outside = tmp / "outside";
    for (auto &d : {card, settings, outside, card + "/SOUNDS", card + "/SOUNDS/en", card + "/MODELS"})
      ASSERT_EQ(mkdir(d.c_str(), 0777), 0);
    ASSERT_TRUE(writeHostFile(card + "/readme.txt", "inside"));
    ASSERT_TRUE(writeHostFile(card + "/SOUNDS/en/hello.wav", "wav"));
    ASSERT_TRUE(writeHostFile(outside + "/secret.txt", "secret"));
    // link_out leads from the card to the outside directory, and link_file points at a file
    // outside. dangling points at an outside file that does not exist yet, so creating through it
    // would make a file outside. link_in resolves to SOUNDS inside the card.
    ASSERT_EQ(symlink("../outside", (card + "/link_out").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/secret.txt").c_str(), (card + "/link_file").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/created.txt").c_str(), (card + "/dangling").c_str()), 0);
    ASSERT_EQ(symlink("SOUNDS", (card + "/link_in").c_str()), 0);
    simuFatfsSetPaths(card.c_str(), settings.c_str());
  }
  void TearDown() override
  {
    // The settings directory is cleared before the paths are reset, since simuFatfsSetPaths keeps
    // the previous settings directory when given null.
    ASSERT_EQ(chdir(savedCwd), 0);
    simuSettingsDirectory.clear();
    simuFatfsSetPaths(savedCwd, nullptr);
  }

  // Opens and closes at once, returning only the open result; f_close runs even when the open
  // failed.
  FRESULT openRead(const char *name)
  {
    FIL f;
    FRESULT res = f_open(&f, name, FA_READ);
    f_close(&f);
    return res;
  }
  FRESULT openCreate(const char *name)
  {
    FIL f;
    FRESULT res = f_open(&f, name, FA_WRITE | FA_CREATE_ALWAYS);
    f_close(&f);
    return res;
  }
  // lstat does not follow links, so a link counts as present whatever its target.
  bool exists(const std::string &path)
  {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
  }

  char savedCwd[PATH_MAX];
  TempDir tmp;
  std::string card, settings, outside;
};

TEST_F(SdCard, NamesThatWouldLeaveTheCardAreRefused)
{
  struct Case {
    const char *what;
    std::function<FRESULT()> call;
    FRESULT expected;
  };
  FILINFO info;
  DIR dir;
  // Names that are not found give FR_INVALID_NAME, names or links leaving the card give FR_DENIED,
  // and opendir or chdir out of the card give FR_NO_PATH. A host path is read as a path below the
  // card root, where it does not exist.
  const Case cases[] = {
    {"dot-dot above the root", [&] { return openRead("/../outside/secret.txt"); }, FR_DENIED},
    {"dot-dot from a subdirectory", [&] { return openRead("/SOUNDS/../../outside/secret.txt"); }, FR_DENIED},
    {"dot-dot that stays inside", [&] { return openRead("/SOUNDS/../readme.txt"); }, FR_OK},
    {"backslashes", [&] { return openRead("\\..\\outside\\secret.txt"); }, FR_DENIED},
    {"directory link out", [&] { return openRead("/link_out/secret.txt"); }, FR_DENIED},
    {"file link out", [&] { return openRead("/link_file"); }, FR_DENIED},
    {"create through a dangling link", [&] { return openCreate("/dangling"); }, FR_DENIED},
    {"create below a link out", [&] { return openCreate("/link_out/new.txt"); }, FR_DENIED},
    {"link that stays inside", [&] { return openRead("/link_in/en/hello.wav"); }, FR_OK},
    {"mixed case file name", [&] { return openRead("/README.Txt"); }, FR_OK},
    {"host path is a card path", [&] { return openRead(("/" + outside + "/secret.txt").c_str()); }, FR_INVALID_NAME},
    {"stat", [&] { return f_stat("/../outside/secret.txt", &info); }, FR_DENIED},
    {"stat through a link", [&] { return f_stat("/link_out", &info); }, FR_DENIED},
    {"mkdir", [&] { return f_mkdir("/../outside/made"); }, FR_DENIED},
    {"mkdir below a link", [&] { return f_mkdir("/link_out/made"); }, FR_DENIED},
    {"unlink through a link", [&] { return f_unlink("/link_out/secret.txt"); }, FR_DENIED},
    {"rename out", [&] { return f_rename("/readme.txt", "/../outside/moved.txt"); }, FR_DENIED},
    {"rename in", [&] { return f_rename("/link_file", "/stolen.txt"); }, FR_DENIED},
    {"utime", [&] { return f_utime("/link_file", &info); }, FR_DENIED},
    {"opendir", [&] { return f_opendir(&dir, "/.."); }, FR_NO_PATH},
    {"opendir through a link", [&] { return f_opendir(&dir, "/link_out"); }, FR_NO_PATH},
    {"chdir", [&] { return f_chdir("/../outside"); }, FR_NO_PATH},
    {"chdir through a link", [&] { return f_chdir("/link_out"); }, FR_NO_PATH},
  };
  for (const Case &c : cases) {
    // info is reset before each call so a value left by one case cannot make another pass.
    info = FILINFO{};
    EXPECT_EQ(c.call(), c.expected) << c.what;
  }
  // After all cases nothing outside has been changed, created, made or moved, and the refused
  // rename left readme.txt in place.
  EXPECT_EQ(readHostFile(outside + "/secret.txt"), "secret");
  EXPECT_FALSE(exists(outside + "/created.txt"));
  EXPECT_FALSE(exists(outside + "/made"));
  EXPECT_FALSE(exists(outside + "/moved.txt"));
  EXPECT_TRUE(exists(card + "/readme.txt"));
}

TEST_F(SdCard, RelativeNamesFollowTheCardDirectoryAndStayInside)
{
  // Standing outside the card, relative names start at its root.
  ASSERT_EQ(chdir(outside.c_str()), 0);
  // A name relative to the card root finds readme.txt though the host directory is elsewhere;
  // secret.txt exists only there, so it is not found.
  EXPECT_EQ(openRead("readme.txt"), FR_OK);
  EXPECT_EQ(openRead("secret.txt"), FR_INVALID_NAME);

  // f_chdir sets the card's current directory, which later relative names start from.
  ASSERT_EQ(f_chdir("/SOUNDS"), FR_OK);
  char cwd[64];
  ASSERT_EQ(f_getcwd(cwd, sizeof(cwd)), FR_OK);
  EXPECT_STREQ(cwd, "/SOUNDS");
  EXPECT_EQ(openRead("en/HELLO.wav"), FR_OK);
  EXPECT_EQ(openRead("../readme.txt"), FR_OK);
  // Going two levels up from /SOUNDS would leave the card, so the name is refused rather than
  // reported as not found.
  EXPECT_EQ(openRead("../../outside/secret.txt"), FR_DENIED);
  EXPECT_EQ(f_chdir(".."), FR_OK);
  // The card root has no parent, so the second step up fails and the current directory stays at
  // the root.
  EXPECT_EQ(f_chdir(".."), FR_NO_PATH);
  ASSERT_EQ(f_getcwd(cwd, sizeof(cwd)), FR_OK);
  EXPECT_STREQ(cwd, "/");
}

TEST_F(SdCard, PathSetup)
{
  simuFatfsSetPaths("C:\\sd\\", nullptr);
  EXPECT_EQ(simuSdDirectory, "C:/sd");
  EXPECT_EQ(simuSettingsDirectory, settings);  // kept when not given
  // "/" gives an empty card directory, so card paths convert unchanged.
  simuFatfsSetPaths("/", nullptr);
  EXPECT_EQ(simuSdDirectory, "");
  EXPECT_EQ(convertToSimuPath("/LOGS/a.csv"), "/LOGS/a.csv");
  EXPECT_EQ(convertToSimuPath("rel"), "rel");
}

TEST_F(SdCard, FileNamesIgnoreCaseButDirectoriesDoNot)
{
  ASSERT_TRUE(writeHostFile(card + "/SOUNDS/en/Mixed.WAV", "x"));
  std::string asked = card + "/SOUNDS/en/mixed.wav";
  // The asked name comes back with the case found on disk.
  EXPECT_EQ(findTrueFileName(asked), card + "/SOUNDS/en/Mixed.WAV");
  // Answered from the cache even after the file has gone.
  ASSERT_EQ(unlink((card + "/SOUNDS/en/Mixed.WAV").c_str()), 0);
  EXPECT_EQ(findTrueFileName(asked), card + "/SOUNDS/en/Mixed.WAV");
  EXPECT_EQ(openRead("/SOUNDS/en/Hello.WAV"), FR_OK);
  // Only the file part may differ in case; a directory part spelled in another case is not found.
  EXPECT_EQ(openRead("/sounds/en/hello.wav"), FR_INVALID_NAME);
  // Directories are never matched as files.
  EXPECT_EQ(findTrueFileName(card + "/sounds"), card + "/sounds");
}

TEST_F(SdCard, ModelBackupsGoToTheSettingsDirectory)
{
  // The settings MODELS directory must exist before a model file can be created in it.
  ASSERT_EQ(mkdir((settings + "/MODELS").c_str(), 0777), 0);
  // model01.bin under /MODELS is stored in the settings directory, while notes.txt under /MODELS
  // stays on the card.
  EXPECT_EQ(openCreate("/MODELS/model01.bin"), FR_OK);
  EXPECT_TRUE(exists(settings + "/MODELS/model01.bin"));
  EXPECT_EQ(openCreate("/MODELS/notes.txt"), FR_OK);
  EXPECT_TRUE(exists(card + "/MODELS/notes.txt"));
  EXPECT_FALSE(exists(card + "/MODELS/model01.bin"));
}

TEST_F(SdCard, ReadWriteSeekAndSizes)
{
  FIL f;
  UINT n = 0;
  ASSERT_EQ(f_open(&f, "/log.txt", FA_WRITE | FA_CREATE_ALWAYS), FR_OK);
  EXPECT_EQ(f_write(&f, "abc", 3, &n), FR_OK);
  EXPECT_EQ(n, 3u);
  // f_puts returns the number of characters written, 3 here.
  EXPECT_EQ(f_puts("de\n", &f), 3);
  f_printf(&f, "%d\n", 42);
  f_close(&f);
  EXPECT_EQ(readHostFile(card + "/log.txt"), "abcde\n42\n");

  // Opening for writing without truncation appends, whatever the position.
  ASSERT_EQ(f_open(&f, "/log.txt", FA_WRITE | FA_OPEN_ALWAYS), FR_OK);
  f_lseek(&f, 0);
  f_write(&f, "Z", 1, &n);
  f_close(&f);
  EXPECT_EQ(readHostFile(card + "/log.txt"), "abcde\n42\nZ");

  FIL r;
  ASSERT_EQ(f_open(&r, "/LOG.TXT", FA_READ), FR_OK);
  // objsize is taken at open; "abcde\n42\nZ" is 10 bytes.
  EXPECT_EQ(r.obj.objsize, 10u);
  char line[16];
  EXPECT_EQ(f_gets(line, sizeof(line), &r), line);
  EXPECT_STREQ(line, "abcde\n");
  // After one line has been read, the position is 6.
  EXPECT_EQ(r.fptr, 6u);
  ASSERT_TRUE(writeHostFile(card + "/log.txt", "a much longer content"));
  // f_size asks the host for the current size, 21 bytes after the rewrite, while objsize keeps the
  // size seen at open.
  EXPECT_EQ(f_size(&r), 21u);
  EXPECT_EQ(r.obj.objsize, 10u);
  f_close(&r);

  // A closed file does nothing and reports success.
  n = 77;
  EXPECT_EQ(f_read(&r, line, 4, &n), FR_OK);
  // n is left at its old value rather than set to zero.
  EXPECT_EQ(n, 77u);
  EXPECT_EQ(f_size(&r), 0u);
}

TEST_F(SdCard, DirectoriesAndErrors)
{
  ASSERT_EQ(f_mkdir("/LOGS"), FR_OK);
  // Creating a directory that already exists fails with FR_INVALID_NAME.
  EXPECT_EQ(f_mkdir("/LOGS"), FR_INVALID_NAME);
  ASSERT_TRUE(writeHostFile(card + "/LOGS/a.csv", "1"));
  ASSERT_TRUE(writeHostFile(card + "/LOGS/b.csv", "2"));
  DIR dir;
  FILINFO info;
  ASSERT_EQ(f_opendir(&dir, "/LOGS"), FR_OK);
  EXPECT_EQ(f_readdir(&dir, &info), FR_OK);
  EXPECT_EQ(f_readdir(&dir, &info), FR_OK);
  // Two files are listed, then FR_NO_FILE; after f_closedir, reading again also gives FR_NO_FILE.
  EXPECT_EQ(f_readdir(&dir, &info), FR_NO_FILE);
  f_closedir(&dir);
  EXPECT_EQ(f_readdir(&dir, &info), FR_NO_FILE);

  ASSERT_EQ(f_opendir(&dir, "/"), FR_OK);
  int dirs = 0, files = 0;
  while (f_readdir(&dir, &info) == FR_OK) (info.fattrib & AM_DIR ? dirs : files)++;
  f_closedir(&dir);
  EXPECT_EQ(dirs, 5);  // SOUNDS, MODELS, LOGS, link_in, and link_out: listed, never entered
  (void)files;

  ASSERT_EQ(f_stat("/LOGS/A.CSV", &info), FR_OK);
  EXPECT_EQ(info.fsize, 1u);
  // A plain file has no attribute bits, and a directory has only AM_DIR.
  EXPECT_EQ(info.fattrib, 0);
  ASSERT_EQ(f_stat("/LOGS", &info), FR_OK);
  EXPECT_EQ(info.fattrib, AM_DIR);

  // The FAT date packs year minus 1980 from bit 9, the month from bit 5 and the day in the low
  // bits: 2021-06-15 gives 20992 + 192 + 15 = 21199.
  info.fdate = (WORD)(((2021 - 1980) << 9) | (6 << 5) | 15);
  // The FAT time packs hours from bit 11, minutes from bit 5 and halved seconds: 10:20:30 gives
  // 20480 + 640 + 15 = 21135.
  info.ftime = (WORD)((10 << 11) | (20 << 5) | (30 / 2));
  ASSERT_EQ(f_utime("/LOGS/a.csv", &info), FR_OK);
  FILINFO back;
  ASSERT_EQ(f_stat("/LOGS/a.csv", &back), FR_OK);
  EXPECT_EQ(back.fdate, info.fdate);
  EXPECT_EQ(back.ftime, info.ftime);
  EXPECT_EQ(f_utime("/LOGS/a.csv", nullptr), FR_INVALID_PARAMETER);

  EXPECT_EQ(f_rename("/LOGS/a.csv", "/LOGS/c.csv"), FR_OK);
  EXPECT_EQ(f_unlink("/LOGS/c.csv"), FR_OK);
  // Unlinking a file that is gone, or a directory, gives FR_INVALID_NAME.
  EXPECT_EQ(f_unlink("/LOGS/c.csv"), FR_INVALID_NAME);
  EXPECT_EQ(f_unlink("/LOGS"), FR_INVALID_NAME);
  EXPECT_EQ(openRead("/LOGS/none.csv"), FR_INVALID_NAME);

  char small[4] = "xyz";
  ASSERT_EQ(f_chdir("/SOUNDS"), FR_OK);
  // "/SOUNDS" needs 8 bytes with its terminator but the buffer has 4, so the call fails and leaves
  // the buffer untouched.
  EXPECT_EQ(f_getcwd(small, sizeof(small)), FR_NOT_ENOUGH_CORE);
  EXPECT_STREQ(small, "xyz");
  DWORD clusters = 0;
  EXPECT_EQ(f_getfree("", &clusters, nullptr), FR_OK);
  // The card reports 10 free clusters.
  EXPECT_EQ(clusters, 10u);
}
