/*
 * Exercises the SD card services on a temporary host directory used as the card: the name and
 * extension helpers, the sorted and filtered popup file list, pattern lookup, text file reading,
 * copying, directory creation and directory reading. Each SdServices test points the simulated
 * filesystem at its own TempDir in SetUp. TearDown restores the working directory and the card
 * root. The list tests read the popup globals that sdListFiles fills: popupMenuItems,
 * popupMenuItemsCount and popupMenuOffset, where the offset set before a call chooses which rows
 * are filled.
 */
#include "sdcard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "definitions.h"
#include "stubs/popup_state.h"
#include "test_tmpdir.h"

TEST(SdFileNames, Extensions)
{
  struct Case {
    const char *name;
    uint8_t extMaxLen;
    const char *ext;  // null: none
  };
  const Case cases[] = {
    {"track.wav", 0, ".wav"},     {"notes.text", 0, ".text"}, {"archive.tar.gz", 0, ".gz"},
    {"readme.markdown", 0, nullptr}, {"a.b.c.d", 0, ".d"},   {".profile", 0, nullptr},
    {".profile", 8, ".profile"},  {"README", 0, nullptr},     {"", 0, nullptr},
  };
  for (const Case &c : cases) {
    uint8_t fnlen = 0, extlen = 99;
    // extlen starts at 99, so the test proves it is written even when no extension is found, and
    // fnlen is always the whole name's length. With extMaxLen 0 a default limit applies that
    // admits the 5 characters of .text but not the 9 of .markdown or the 8 of .profile. A name
    // that is only an extension counts once the limit allows it.
    const char *ext = getFileExtension(c.name, 0, c.extMaxLen, &fnlen, &extlen);
    EXPECT_EQ(fnlen, strlen(c.name)) << c.name;
    if (c.ext) {
      ASSERT_NE(ext, nullptr) << c.name;
      EXPECT_STREQ(ext, c.ext);
      EXPECT_EQ(extlen, strlen(c.ext));
    }
    else {
      EXPECT_EQ(ext, nullptr) << c.name;
      EXPECT_EQ(extlen, 0) << c.name;
    }
  }
  char match[8] = "";
  // The comparison ignores case, and match receives the pattern entry that matched, not the file's
  // own extension.
  EXPECT_TRUE(isExtensionMatching(".LUAC", ".luac.lua", match));
  EXPECT_STREQ(match, ".lua");  // a prefix comparison, the preferred extension first
  EXPECT_TRUE(isExtensionMatching(".Wav", ".wav"));
  EXPECT_FALSE(isExtensionMatching(".bmp", ".luac.lua"));
  EXPECT_STREQ(getBasename("/SOUNDS/en/hello.wav"), "hello.wav");
  EXPECT_STREQ(getBasename("plain"), "plain");
}

// A card of its own per test; the file list's state is reset between tests.
class SdServices : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    // The working directory is saved because the tests change directory on the card, and TearDown
    // must return to it before repointing the card.
    ASSERT_NE(getcwd(savedCwd, sizeof(savedCwd)), nullptr);
    simuFatfsSetPaths(tmp.path().c_str(), nullptr);
    popupMenuOffset = 0;
    popupMenuItemsCount = 0;
    menuVerticalOffset = 0;
    warningText = nullptr;
  }
  void TearDown() override
  {
    ASSERT_EQ(chdir(savedCwd), 0);
    simuFatfsSetPaths(savedCwd, nullptr);
  }
  void files(const std::string &dir, std::initializer_list<const char *> names)
  {
    // mkdir's result is ignored, so calling files for an existing directory, or with no names,
    // just keeps the directory. Each file holds the single byte x.
    mkdir((tmp / dir).c_str(), 0777);
    for (const char *n : names) ASSERT_TRUE(writeHostFile(tmp / (dir + "/" + n), "x"));
  }
  std::vector<std::string> shown()
  {
    std::vector<std::string> rows;
    // Only the first MENU_MAX_DISPLAY_LINES rows are read, because that window is what sdListFiles
    // fills even when more files match.
    for (int i = 0; i < min_<int>(popupMenuItemsCount, MENU_MAX_DISPLAY_LINES); i++)
      rows.push_back(popupMenuItems[i]);
    return rows;
  }
  char savedCwd[PATH_MAX];
  TempDir tmp;
};

using Rows = std::vector<std::string>;

TEST_F(SdServices, ListSortsIgnoringCaseAndFiltersByExtensionAndLength)
{
  files("IMAGES", {"a.bmp", "B.bmp", "c.BMP", "notes.txt", "README", "elevenchars.bmp"});
  mkdir((tmp / "IMAGES/x").c_str(), 0777);
  // elevenchars.bmp is dropped because its 11-character base name exceeds the limit of 10,
  // notes.txt by extension and x because it is a directory. README is kept although it has no
  // extension, and c.BMP matches despite its case.
  ASSERT_TRUE(sdListFiles("/IMAGES", BITMAPS_EXT, 10, nullptr, 0));
  EXPECT_EQ(popupMenuItemsCount, 4);
  EXPECT_EQ(shown(), (Rows{"a", "B", "c", "README"}));
  EXPECT_EQ(popupMenuOffsetType, MENU_OFFSET_EXTERNAL);

  // The offset carries over between calls and picks the first row filled, so it is reset before
  // each fresh listing.
  popupMenuOffset = 0;
  EXPECT_FALSE(sdListFiles("/NOPE", BITMAPS_EXT, 10, nullptr, 0));
  EXPECT_EQ(popupMenuItemsCount, 0);
}

TEST_F(SdServices, ListPrefersTheLastPatternExtension)
{
  files("SCRIPTS", {});
  files("SCRIPTS/TELEMETRY", {"logo.lua", "logo.luac", "only.luac", "LOGO2.LUA"});
  ASSERT_TRUE(sdListFiles(SCRIPTS_TELEM_PATH, SCRIPTS_EXT, 6, nullptr, 0));
  // logo.lua and logo.luac collapse into one row, and logo sorts before LOGO2 because case is
  // ignored.
  EXPECT_EQ(shown(), (Rows{"logo", "LOGO2", "only"}));

  popupMenuOffset = 0;
  ASSERT_TRUE(sdListFiles(SCRIPTS_TELEM_PATH, SCRIPTS_EXT, 6, "logo.lua", LIST_SD_FILE_EXT));
  EXPECT_EQ(popupMenuItemsCount, 4);  // with extensions shown nothing is hidden
}

TEST_F(SdServices, ListWindowMovesAndStartsAtTheSelection)
{
  files("SOUNDS", {"f00.wav", "f01.wav", "f02.wav", "f03.wav", "f04.wav", "f05.wav", "f06.wav", "f07.wav", "f08.wav",
                   "f09.wav"});
  ASSERT_TRUE(sdListFiles("/SOUNDS", SOUNDS_EXT, 8, nullptr, 0));
  EXPECT_EQ(shown(), (Rows{"f00", "f01", "f02", "f03", "f04", "f05"}));
  popupMenuOffset = 1;
  ASSERT_TRUE(sdListFiles("/SOUNDS", SOUNDS_EXT, 8, nullptr, 0));
  EXPECT_EQ(shown(), (Rows{"f01", "f02", "f03", "f04", "f05", "f06"}));
  popupMenuOffset = 0;
  sdListFiles("/SOUNDS", SOUNDS_EXT, 8, nullptr, 0);
  // The list is first rebuilt with offset 0, so the jump to the end starts from a known window.
  // With 10 files and 6 rows, the last window begins at 4.
  popupMenuOffset = 4;  // count - 6: the popup jumped to the end
  ASSERT_TRUE(sdListFiles("/SOUNDS", SOUNDS_EXT, 8, nullptr, 0));
  EXPECT_EQ(shown(), (Rows{"f04", "f05", "f06", "f07", "f08", "f09"}));
  // Moving back by one from the end shifts the window up a single row.
  popupMenuOffset = 3;
  ASSERT_TRUE(sdListFiles("/SOUNDS", SOUNDS_EXT, 8, nullptr, 0));
  EXPECT_EQ(shown(), (Rows{"f03", "f04", "f05", "f06", "f07", "f08"}));

  files("SEL", {"a.wav", "b.wav", "c.wav", "d.wav"});
  popupMenuOffset = 0;
  // LIST_NONE_SD_FILE adds a --- row, giving 4 + 1 = 5 items. c sits at index 3 after ---, a and
  // b, so the offset becomes 3 and the window starts with the selection.
  ASSERT_TRUE(sdListFiles("/SEL", SOUNDS_EXT, 8, "c", LIST_NONE_SD_FILE));
  EXPECT_EQ(popupMenuItemsCount, 5);
  EXPECT_EQ(popupMenuOffset, 3);
  EXPECT_EQ(std::string(popupMenuItems[0]), "c");

  popupMenuOffset = 0;
  ASSERT_TRUE(sdListFiles("/SEL", SOUNDS_EXT, 8, nullptr, LIST_NONE_SD_FILE));
  EXPECT_EQ(shown(), (Rows{"---", "a", "b", "c", "d"}));
}

TEST_F(SdServices, PatternAvailability)
{
  files("SCRIPTS", {"tool.luac"});
  char match[8] = "";
  // match receives .luac, the SCRIPTS_EXT entry under which tool exists on the card.
  EXPECT_TRUE(isFilePatternAvailable("/SCRIPTS", "tool.lua", SCRIPTS_EXT, true, match));
  EXPECT_STREQ(match, ".luac");
  EXPECT_FALSE(isFilePatternAvailable("/SCRIPTS", "other", SCRIPTS_EXT));
  EXPECT_TRUE(isFilePatternAvailable("/SCRIPTS", "tool.luac"));
  EXPECT_FALSE(isFilePatternAvailable("/SCRIPTS", "", nullptr, true));  // the directory itself
  testing::internal::CaptureStdout();
  // The failure is reported on stdout, which is captured here so the message can be checked.
  EXPECT_FALSE(isFilePatternAvailable("/ABCDEFGHIJKLMNOPQRST", "tool.luac"));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("-E- isFilePatternAvailable(/ABCDEFGHIJKLMNOPQRST) = error: path too long."),
            std::string::npos);
}

TEST_F(SdServices, TextFileEscapesAndWindow)
{
  // The first line mixes backslash escapes, a tilde, a tab and a CRLF ending, which the reader
  // turns into the characters of the expected text. The last line is 40 characters long.
  ASSERT_TRUE(writeHostFile(tmp / "t.txt", "a\\201b\\199c\\\\d\\up\\dn~\tx\r\nline2\n"
                                           "l3\nl4\nl5\nl6\nl7\nl8\n0123456789012345678901234567890123456789"));
  // Only 7 rows of 36 bytes are filled, yet count reports all 9 lines of the file.
  char lines[7][36];
  int count = 0;
  sdReadTextFile("/t.txt", lines, count);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(std::string(lines[0]), std::string("a\x81") + "b9c\\d\x82\x83{\x1dx");
  EXPECT_STREQ(lines[1], "line2");
  EXPECT_STREQ(lines[6], "l7");

  // menuVerticalOffset skips that many lines, so the window now starts at l3 and ends with the
  // long line, cut to fit its row.
  menuVerticalOffset = 2;
  sdReadTextFile("/t.txt", lines, count);
  EXPECT_EQ(count, 9);
  EXPECT_STREQ(lines[0], "l3");
  EXPECT_EQ(strlen(lines[6]), 35u);  // columns beyond 34 are dropped

  int none = 0;
  // A missing file leaves count at 0 and empties the first row.
  sdReadTextFile("/missing.txt", lines, none);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(lines[0][0], '\0');
}

TEST_F(SdServices, CopyDirectoriesErrorsAndNavigation)
{
  // The file is 700 bytes with a distinct last byte, so a copy that loses or misplaces its tail
  // does not compare equal.
  std::string big(700, 'q');
  big[699] = 'z';
  ASSERT_TRUE(writeHostFile(tmp / "src.bin", big));
  EXPECT_EQ(sdCopyFile("/src.bin", "/dst.bin"), nullptr);
  EXPECT_EQ(readHostFile(tmp / "dst.bin"), big);
  // The four-argument form takes separate name and directory pairs. With empty directories, the
  // names are found where the full paths above found them.
  EXPECT_EQ(sdCopyFile("src.bin", "", "dst2.bin", ""), nullptr);
  EXPECT_EQ(readHostFile(tmp / "dst2.bin"), big);
  EXPECT_STREQ(sdCopyFile("/none.bin", "/dst.bin"), "SD card error");

  // Creating an existing directory succeeds again, so the call can be repeated. A path whose
  // parent is missing fails with the generic card error text.
  EXPECT_EQ(sdCheckAndCreateDirectory("/EEPROM"), nullptr);
  EXPECT_EQ(sdCheckAndCreateDirectory("/EEPROM"), nullptr);
  struct stat st;
  EXPECT_EQ(stat((tmp / "EEPROM").c_str(), &st), 0);
  EXPECT_STREQ(sdCheckAndCreateDirectory("/missing/deeper"), "SD card error");
  EXPECT_STREQ(SDCARD_ERROR(FR_NOT_READY), "No SD card");
  EXPECT_STREQ(SDCARD_ERROR(FR_DISK_ERR), "SD card error");
  EXPECT_TRUE(sdCardFormat());

  ASSERT_EQ(f_chdir("/"), FR_OK);
  EXPECT_TRUE(isCwdAtRoot());
  DIR dir;
  FILINFO fno;
  bool first = true;
  ASSERT_EQ(f_opendir(&dir, "/EEPROM"), FR_OK);
  // Although /EEPROM is the directory opened, the current directory is the root, so no .. entry is
  // produced and the empty listing ends at once.
  EXPECT_EQ(sdReadDir(&dir, &fno, first), FR_NO_FILE);  // at the root: no way up
  f_closedir(&dir);
  ASSERT_EQ(f_chdir("/EEPROM"), FR_OK);
  EXPECT_FALSE(isCwdAtRoot());
  // first is passed by reference and must be reset before each listing. After the first read
  // yields .., the next read no longer repeats it.
  first = true;
  ASSERT_EQ(f_opendir(&dir, "."), FR_OK);
  ASSERT_EQ(sdReadDir(&dir, &fno, first), FR_OK);
  EXPECT_STREQ(fno.fname, "..");
  EXPECT_EQ(fno.fattrib, AM_DIR);
  EXPECT_EQ(sdReadDir(&dir, &fno, first), FR_NO_FILE);
  f_closedir(&dir);
}
