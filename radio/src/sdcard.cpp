/*
 * SD card services built on FatFs: extension parsing and pattern matching, existence checks, a
 * sorted and paged file list for the popup menu, a text reader for the viewer, copying, directory
 * creation and formatting. A pattern is a run of extensions such as ".luac.lua", and
 * forEachPatternExtension tries them from the last to the first, so the last one wins. sdListFiles
 * never holds a whole directory in memory. On each call it rescans the directory to fill a window
 * of sdListRows. It keeps static state between calls and writes the popup globals, so calls must
 * follow one another for a single list.
 */
#include "sdcard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "debug.h"
#include "definitions.h"
#include "stubs/popup_state.h"

const char STR_MODELS_PATH[] = MODELS_PATH;
const char STR_LOGS_PATH[] = LOGS_PATH;
const char STR_NO_SDCARD[] = "No SD card";
const char STR_SDCARD_ERROR[] = "SD card error";

// Each row holds at most 23 characters plus its terminator, because setRow truncates to that
// length.
char sdListRows[12][24];

// Scans backward from the end through at most extMaxLen characters for a dot. It returns a pointer
// to that dot, with extlen counting the dot. For "model.bin", the result is ".bin" with fnlen 9
// and extlen 4. For "x.backup", the dot lies 7 characters from the end, which is beyond 5, so the
// result is nullptr with extlen 0.
const char *getFileExtension(const char *filename, uint8_t size, uint8_t extMaxLen, uint8_t *fnlen,
                             uint8_t *extlen)
{
  // A size of 0 measures the string (at most 255 characters). A non-zero size looks only at that
  // prefix, and this is how earlier extensions of a pattern are peeled off.
  int len = size ? size : (int)strnlen(filename, 255);
  if (!extMaxLen) extMaxLen = LEN_FILE_EXTENSION_MAX;
  if (fnlen) *fnlen = (uint8_t)len;
  for (int i = len - 1; i >= 0 && len - i <= extMaxLen; --i) {
    if (filename[i] == '.') {
      if (extlen) *extlen = (uint8_t)(len - i);
      return &filename[i];
    }
  }
  if (extlen) *extlen = 0;
  return nullptr;
}

// Calls `found` with each extension of `pattern`, from the last to the first, until it returns true.
template <class F>
static bool forEachPatternExtension(const char *pattern, F found)
{
  uint8_t fnlen = 0, extlen = 0;
  const char *ext = getFileExtension(pattern, 0, 0, &fnlen, &extlen);
  int plen = fnlen;
  while (plen > 0 && ext) {
    if (found(ext, extlen)) return true;
    plen -= extlen;
    if (plen > 0) ext = getFileExtension(pattern, (uint8_t)plen, 0, nullptr, &extlen);
  }
  return false;
}

// When match is non-null, it needs room for extlen + 1 bytes.
static void copyExtension(char *match, const char *ext, uint8_t extlen)
{
  if (!match) return;
  memcpy(match, ext, extlen);
  match[extlen] = '\0';
}

// Only the first extlen characters of extension are compared, and the comparison ignores case.
bool isExtensionMatching(const char *extension, const char *pattern, char *match)
{
  return forEachPatternExtension(pattern, [&](const char *ext, uint8_t extlen) {
    if (strncasecmp(extension, ext, extlen) != 0) return false;
    copyExtension(match, ext, extlen);
    return true;
  });
}

// Returns a pointer into path just past the last '/', or path itself when it has no slash.
const char *getBasename(const char *path)
{
  const char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Any f_stat failure, such as a missing file or card, counts as not available. With exclDir set, a
// directory does not count either.
bool isFileAvailable(const char *path, bool exclDir)
{
  FILINFO info;
  if (f_stat(path, &info) != FR_OK) return false;
  return !exclDir || !(info.fattrib & AM_DIR);
}

// With a pattern, the extension of file is replaced by each pattern extension in turn. For path
// "/SCRIPTS", file "a.lua" and pattern ".luac.lua", it tries "/SCRIPTS/a.lua" and then
// "/SCRIPTS/a.luac". It stops at the first file that exists and copies that extension into match.
bool isFilePatternAvailable(const char *path, const char *file, const char *pattern, bool exclDir,
                            char *match)
{
  size_t fplen = strlen(path);
  // The buffer below allows only LEN_FILE_PATH_MAX characters for the directory, so longer paths
  // are refused.
  if (fplen > LEN_FILE_PATH_MAX) {
    TRACE_NOCRLF("-E- isFilePatternAvailable(%s) = error: path too long.\r\n", path);
    return false;
  }
  // Room for the directory, a slash, a name of up to 255 characters, a replacement extension and
  // the terminator.
  char fqfp[LEN_FILE_PATH_MAX + 1 + 256 + LEN_FILE_EXTENSION_MAX + 1];
  snprintf(fqfp, sizeof(fqfp), "%s/%.255s", path, file);
  if (!pattern) return isFileAvailable(fqfp, exclDir);

  uint8_t fnlen = 0, extlen = 0;
  getFileExtension(file, 0, 0, &fnlen, &extlen);
  // Offset where the file's own extension starts, or the end of the name when it has none; each
  // tried extension is written from here.
  size_t base = fplen + 1 + fnlen - extlen;
  return forEachPatternExtension(pattern, [&](const char *ext, uint8_t len) {
    memcpy(fqfp + base, ext, len);
    fqfp[base + len] = '\0';
    if (!isFileAvailable(fqfp, exclDir)) return false;
    copyExtension(match, ext, len);
    return true;
  });
}

// Clears the whole row first so the copied name is always terminated, even when it is cut at 23
// characters.
static void setRow(char *row, const char *name)
{
  memset(row, 0, sizeof(sdListRows[0]));
  memcpy(row, name, strnlen(name, sizeof(sdListRows[0]) - 1));
}

static void pointAtRows()
{
  for (int i = 0; i < min_<int>(popupMenuItemsCount, MENU_MAX_DISPLAY_LINES); i++) popupMenuItems[i] = sdListRows[i];
}

// lastpopupMenuOffset remembers which offset the rows currently show, and 0xFFFF marks a window
// built from the end. Offset 0 rebuilds the rows from the top, keeping the smallest names, and the
// last page rebuilds them from the bottom. A one-step scroll shifts the rows and rescans for the
// single name that enters the window. An unchanged offset returns at once.
bool sdListFiles(const char *path, const char *extension, uint8_t maxlen, const char *selection, uint8_t flags)
{
  static uint16_t lastpopupMenuOffset = 0;
  static uint8_t s_last_flags;
  const size_t rowSize = sizeof(sdListRows[0]);
  const int last = MENU_MAX_DISPLAY_LINES - 1;

  popupMenuOffsetType = MENU_OFFSET_EXTERNAL;

  if (selection) {
    s_last_flags = flags;
    // Without LIST_SD_FILE_EXT, the selection is a base name and the extension pattern completes
    // it. With the flag, the selection is checked exactly as given. An unknown selection is
    // dropped.
    if (!isFilePatternAvailable(path, selection, (flags & LIST_SD_FILE_EXT) ? nullptr : extension, true))
      selection = nullptr;
  }
  else {
    // A call with no selection ignores its flags argument and reuses the flags of the last call
    // that had one.
    flags = s_last_flags;
  }

  if (popupMenuOffset == 0) {
    lastpopupMenuOffset = 0;
    memset(sdListRows, 0, sizeof(sdListRows));
  }
  else if (popupMenuOffset == popupMenuItemsCount - MENU_MAX_DISPLAY_LINES) {
    lastpopupMenuOffset = 0xFFFF;
    memset(sdListRows, 0, sizeof(sdListRows));
  }
  else if (popupMenuOffset == lastpopupMenuOffset) {
    return true;
  }
  else if (popupMenuOffset > lastpopupMenuOffset) {
    // Scrolling down shifts the rows up one place. The empty last row is filled with the smallest
    // name that sorts after row last - 1.
    memmove(sdListRows[0], sdListRows[1], last * rowSize);
    memset(sdListRows[last], 0xFF, rowSize - 1);  // greater than any name
    sdListRows[last][rowSize - 1] = '\0';
  }
  else {
    // Scrolling up shifts the rows down. The empty first row is filled with the largest name that
    // sorts before row 1.
    memmove(sdListRows[1], sdListRows[0], last * rowSize);
    memset(sdListRows[0], 0, rowSize);
  }

  popupMenuItemsCount = 0;
  DIR dir;
  if (f_opendir(&dir, path) == FR_OK) {
    if (flags & LIST_NONE_SD_FILE) {
      popupMenuItemsCount++;
      if (selection) {
        // The "---" entry sits ahead of every name, so it also adds one to the selection's
        // position.
        lastpopupMenuOffset++;
      }
      else if (popupMenuOffset == 0 || popupMenuOffset < lastpopupMenuOffset) {
        setRow(sdListRows[0], "---");
        popupMenuItems[0] = sdListRows[0];
      }
    }

    FILINFO fno;
    while (f_readdir(&dir, &fno) == FR_OK && fno.fname[0]) {
      if (fno.fattrib & (AM_DIR | AM_HID | AM_SYS)) continue;
      uint8_t fnLen = 0, extLen = 0;
      const char *fnExt = getFileExtension(fno.fname, 0, 0, &fnLen, &extLen);
      // fnLen now counts the base name only. A name with an empty base or a base longer than
      // maxlen is skipped.
      fnLen -= extLen;
      if (!fnLen || fnLen > maxlen) continue;
      if (extension && fnExt) {
        if (!isExtensionMatching(fnExt, extension)) continue;
        // When extensions are hidden, files that share a base name would show the same name twice.
        // Only the one with the preferred extension is kept. With ".luac.lua", "x.luac" is skipped
        // because "x.lua" exists, while "x.lua" is listed.
        if (!(flags & LIST_SD_FILE_EXT) && strcasecmp(fnExt, getFileExtension(extension)) != 0) {
          // A file with a more preferred extension and the same base name hides this one.
          char found[LEN_FILE_EXTENSION_MAX + 1] = "";
          if (isFilePatternAvailable(path, fno.fname, extension, true, found) &&
              strncasecmp(found, fnExt, LEN_FILE_EXTENSION_MAX) != 0)
            continue;
        }
      }

      popupMenuItemsCount++;
      // The name is cut in place at its base once extensions are hidden, so the sorting below
      // compares base names.
      if (!(flags & LIST_SD_FILE_EXT)) fno.fname[fnLen] = '\0';

      if (popupMenuOffset == 0) {
        // Names that sort before the selection are counted into the offset instead of stored, so
        // the window starts at the selection.
        if (selection && strncasecmp(fno.fname, selection, maxlen) < 0) {
          lastpopupMenuOffset++;
        }
        else {
          // Insertion sort: the name goes before the first larger or empty row, and the last row
          // drops out, so the smallest names stay.
          for (int i = 0; i <= last; i++) {
            if (sdListRows[i][0] == '\0' || strcasecmp(fno.fname, sdListRows[i]) < 0) {
              if (i < last) memmove(sdListRows[i + 1], sdListRows[i], (last - i) * rowSize);
              setRow(sdListRows[i], fno.fname);
              break;
            }
          }
        }
        pointAtRows();
      }
      else if (lastpopupMenuOffset == 0xFFFF) {
        // This mirrors the insertion from the top: the name goes after the last smaller or empty
        // row, row 0 drops out, and the largest names stay.
        for (int i = last; i >= 0; i--) {
          if (sdListRows[i][0] == '\0' || strcasecmp(fno.fname, sdListRows[i]) > 0) {
            if (i > 0) memmove(sdListRows[0], sdListRows[1], i * rowSize);
            setRow(sdListRows[i], fno.fname);
            break;
          }
        }
        pointAtRows();
      }
      else if (popupMenuOffset > lastpopupMenuOffset) {
        if (strcasecmp(fno.fname, sdListRows[last - 1]) > 0 && strcasecmp(fno.fname, sdListRows[last]) < 0)
          setRow(sdListRows[last], fno.fname);
      }
      else {
        if (strcasecmp(fno.fname, sdListRows[1]) < 0 && strcasecmp(fno.fname, sdListRows[0]) > 0)
          setRow(sdListRows[0], fno.fname);
      }
    }
    f_closedir(&dir);
  }

  // After a scroll, the new offset is remembered. After a rebuild from the top, the menu jumps to
  // the counted position of the selection, or stays at 0.
  if (popupMenuOffset > 0)
    lastpopupMenuOffset = popupMenuOffset;
  else
    popupMenuOffset = lastpopupMenuOffset;

  // Returns false when the directory cannot be opened or nothing is listed.
  return popupMenuItemsCount > 0;
}

// Reads byte by byte, up to TEXT_FILE_MAXSIZE bytes. It keeps lines menuVerticalOffset to
// menuVerticalOffset + 6, each with up to 35 characters, and drops the rest of a longer line. When
// lines_count is 0, the whole file is read so that the lines can be counted.
void sdReadTextFile(const char *filename, char lines[TEXT_VIEWER_LINES][TEXT_VIEWER_COLUMNS], int &lines_count)
{
  memset(lines, 0, TEXT_VIEWER_LINES * TEXT_VIEWER_COLUMNS);
  FIL file;
  if (f_open(&file, filename, FA_OPEN_EXISTING | FA_READ) != FR_OK) return;

  int current_line = 0;
  int line_length = 0;
  uint8_t escape = 0;
  char escape_chars[4] = {0};
  char c = 0;
  UINT sz = 0;
  for (int i = 0; i < TEXT_FILE_MAXSIZE; i++) {
    if (lines_count && current_line - menuVerticalOffset >= TEXT_VIEWER_LINES) break;
    if (f_read(&file, &c, 1, &sz) != FR_OK || sz != 1) break;
    if (c == '\n') {
      ++current_line;
      line_length = 0;
      escape = 0;
      continue;
    }
    if (c == '\r' || current_line < menuVerticalOffset ||
        current_line - menuVerticalOffset >= TEXT_VIEWER_LINES || line_length >= TEXT_VIEWER_COLUMNS - 1)
      continue;
    if (c == '\\' && escape == 0) {
      escape = 1;
      continue;
    }
    if (c != '\\' && escape > 0 && escape < 4) {
      escape_chars[escape - 1] = c;
      if (escape == 2 && !strncmp(escape_chars, "up", 2)) {
        c = '\x82';
      }
      else if (escape == 2 && !strncmp(escape_chars, "dn", 2)) {
        c = '\x83';
      }
      else if (escape == 3) {
        int val = atoi(escape_chars);
        if (val >= 200 && val < 225) c = (char)(val - 72);
      }
      else {
        escape++;
        continue;
      }
    }
    else if (c == '~') {
      c = 'z' + 1;
    }
    else if (c == '\t') {
      c = 0x1D;
    }
    escape = 0;
    lines[current_line - menuVerticalOffset][line_length++] = c;
  }
  // A last line without a trailing newline still counts: "a\nb" gives 2 lines, and "a\n" gives 1.
  if (c != '\n') current_line += 1;
  f_close(&file);
  if (lines_count == 0) lines_count = current_line;
}

// FR_NOT_READY reads as a missing card, and every other code gets the generic message.
const char *SDCARD_ERROR(FRESULT result)
{
  return result == FR_NOT_READY ? STR_NO_SDCARD : STR_SDCARD_ERROR;
}

// Copies in 256-byte chunks and returns nullptr on success or an error message. The destination is
// created or truncated. The loop ends on an error, on a short read at the end of the file, or on a
// short write.
const char *sdCopyFile(const char *srcPath, const char *destPath)
{
  FIL srcFile, dstFile;
  uint8_t buf[256];
  UINT read = sizeof(buf), written = sizeof(buf);

  FRESULT result = f_open(&srcFile, srcPath, FA_OPEN_EXISTING | FA_READ);
  if (result != FR_OK) return SDCARD_ERROR(result);
  result = f_open(&dstFile, destPath, FA_CREATE_ALWAYS | FA_WRITE);
  if (result != FR_OK) {
    f_close(&srcFile);
    return SDCARD_ERROR(result);
  }
  while (result == FR_OK && read == sizeof(buf) && written == sizeof(buf)) {
    result = f_read(&srcFile, buf, sizeof(buf), &read);
    if (result == FR_OK) result = f_write(&dstFile, buf, read, &written);
  }
  f_close(&dstFile);
  f_close(&srcFile);
  return result == FR_OK ? nullptr : SDCARD_ERROR(result);
}

// Each part is cut at 1024 characters before it is joined with a slash.
const char *sdCopyFile(const char *srcFilename, const char *srcDir, const char *destFilename, const char *destDir)
{
  char srcPath[2 * 1024 + 2];
  char destPath[2 * 1024 + 2];
  snprintf(srcPath, sizeof(srcPath), "%.1024s/%.1024s", srcDir, srcFilename);
  snprintf(destPath, sizeof(destPath), "%.1024s/%.1024s", destDir, destFilename);
  return sdCopyFile(srcPath, destPath);
}

const char *sdCheckAndCreateDirectory(const char *path)
{
  DIR folder;
  FRESULT result = f_opendir(&folder, path);
  if (result == FR_OK) {
    f_closedir(&folder);
    return nullptr;
  }
  // Only a missing directory is created. Any other failure to open it is returned as a message.
  if (result == FR_NO_PATH) result = f_mkdir(path);
  return result == FR_OK ? nullptr : SDCARD_ERROR(result);
}

bool sdCardFormat()
{
  // Formats with the library's default arguments; on failure, a warning popup names the reason.
  FRESULT result = f_mkfs(nullptr, 0, 0, nullptr, 0);
  switch (result) {
    case FR_OK:
      return true;
    case FR_DISK_ERR:
      POPUP_WARNING("Format error");
      break;
    case FR_NOT_READY:
      POPUP_WARNING("SDCard not ready");
      break;
    case FR_WRITE_PROTECTED:
      POPUP_WARNING("SDCard write protected");
      break;
    case FR_INVALID_DRIVE:
      POPUP_WARNING("Invalid drive");
      break;
    case FR_MKFS_ABORTED:
      POPUP_WARNING("Format aborted");
      break;
    case FR_INVALID_PARAMETER:
      POPUP_WARNING("Format param invalid");
      break;
    default:
      POPUP_WARNING(STR_SDCARD_ERROR);
      break;
  }
  return false;
}

bool isCwdAtRoot()
{
  char path[10];
  // A path that does not fit the 10-byte buffer makes f_getcwd fail, so that directory counts as
  // not the root.
  if (f_getcwd(path, sizeof(path)) != FR_OK) return false;
  return strcasecmp("/", path) == 0;
}

FRESULT sdReadDir(DIR *dir, FILINFO *fno, bool &firstTime)
{
  FRESULT res;
  // The caller must set firstTime to true before each listing, because every call clears it.
  if (firstTime && !isCwdAtRoot()) {
    // The way up, which a card directory does not list by itself.
    memset(fno, 0, sizeof(*fno));
    strcpy(fno->fname, "..");
    fno->fattrib = AM_DIR;
    res = FR_OK;
  }
  else {
    res = f_readdir(dir, fno);
  }
  firstTime = false;
  return res;
}

// These three report fixed values that do not depend on the card.
uint32_t sdGetNoSectors()
{
  return 0;
}

uint32_t sdGetSize()
{
  return 0;
}

uint32_t sdGetFreeSectors()
{
  return 10;
}
