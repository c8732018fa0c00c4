/*
 * Implements the FatFs calls the firmware uses on top of the host file system. The SD card is
 * rooted at simuSdDirectory, and paths under /MODELS ending in ".bin" go to simuSettingsDirectory
 * when that is set. Each name-taking call except f_getcwd passes through mapCardName, which turns
 * backslashes into slashes, joins relative names to the card directory the process stands in, and
 * folds dot components. It then adds the host root, optionally matches the name
 * case-insensitively, and refuses the path unless it stays inside the root. Open files and
 * directories keep their host handle in obj.fs. fileMap caches case-insensitive matches under
 * fileMapMutex and is emptied whenever the roots change.
 */
#include "ff.h"

#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <utime.h>

#include <map>
#include <mutex>

#include "debug.h"
#include "simu_hostdir.h"

std::string simuSdDirectory;
std::string simuSettingsDirectory;

typedef std::map<std::string, std::string> filemap_t;
static filemap_t fileMap;
static std::mutex fileMapMutex;

static FILE *hostFile(FIL *fil)
{
  // obj.fs holds the host FILE pointer rather than a FATFS. Null means not open, and the file
  // calls then do nothing.
  return reinterpret_cast<FILE *>(fil->obj.fs);
}

// For example, "C:\card\" becomes "C:/card". A lone "/" becomes empty, and prefixing an empty root
// to "/X" yields "/X" itself.
static std::string slashPath(const char *path)
{
  std::string result(path);
  for (char &c : result)
    if (c == '\\') c = '/';
  while (!result.empty() && result.back() == '/') result.pop_back();
  return result;
}

void simuFatfsSetPaths(const char *sdPath, const char *settingsPath)
{
  if (sdPath) {
    simuSdDirectory = slashPath(sdPath);
  }
  else {
    char buf[PATH_MAX];
    // With an empty root, convertFromSimuPath returns the whole host path.
    simuSdDirectory.clear();  // so that the current directory comes back unchanged
    if (f_getcwd(buf, sizeof(buf)) == FR_OK) simuSdDirectory = slashPath(buf);
  }
  if (settingsPath) simuSettingsDirectory = slashPath(settingsPath);
  // Cached names point under the old roots.
  simuFatfsClearFileMap();
  TRACE("simuFatfsSetPaths(): simuSdDirectory: \"%s\"", simuSdDirectory.c_str());
  TRACE("simuFatfsSetPaths(): simuSettingsDirectory: \"%s\"", simuSettingsDirectory.c_str());
}

void simuFatfsClearFileMap()
{
  std::lock_guard<std::mutex> lock(fileMapMutex);
  fileMap.clear();
}

static bool isRedirected(const std::string &path)
{
  // The test is a plain prefix match, so any path starting with "/MODELS" and ending in ".bin" is
  // redirected, including "/MODELS/model1.bin".
  return !simuSettingsDirectory.empty() && path.rfind("/MODELS", 0) == 0 && path.size() >= 4 &&
         path.compare(path.size() - 4, 4, ".bin") == 0;
}

std::string convertToSimuPath(const char *path)
{
  std::string result;
  // Only absolute card paths get a root; relative ones are returned as given. path must not be
  // null.
  if (path[0] == '/')
    result = (isRedirected(path) ? simuSettingsDirectory : simuSdDirectory) + path;
  else
    result = path;
  TRACE("convertToSimuPath(): %s -> %s", path, result.c_str());
  return result;
}

// True when `path` is `root` or lies below it (whole components only).
static bool isBelow(const std::string &path, const std::string &root)
{
  // An empty or "/" root contains every path. With root "/sd", "/sd" and "/sd/a" are below it, but
  // "/sdx" is not.
  if (root.empty() || root == "/") return true;
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

std::string convertFromSimuPath(const char *path)
{
  std::string result(path);
  char realRoot[PATH_MAX];
  std::string root = simuSdDirectory;
  // getcwd yields a resolved path, so the root is resolved too when the plain root does not match,
  // for a root that passes through a link.
  if (!isBelow(result, root) && realpath(root.empty() ? "/" : root.c_str(), realRoot)) root = realRoot;
  // An empty root keeps the leading slash when it is stripped below.
  if (root == "/") root.clear();
  if (isBelow(result, root)) {
    // With root "/home/u/sd", "/home/u/sd/MODELS" becomes "/MODELS", and the root itself becomes
    // "/".
    result = result.substr(root.size());
    if (result.empty()) result = "/";
  }
  else if (result.empty() || result[0] != '/') {
    result = "/" + result;
  }
  TRACE("convertFromSimuPath(): %s -> %s", path, result.c_str());
  return result;
}

std::string findTrueFileName(const std::string &path)
{
  TRACE("findTrueFileName(%s)", path.c_str());
  std::lock_guard<std::mutex> lock(fileMapMutex);
  auto it = fileMap.find(path);
  if (it != fileMap.end()) {
    TRACE_NOCRLF("\tfound in map: %s\r\n", it->second.c_str());
    return it->second;
  }
  size_t slash = path.rfind('/');
  // The prefix keeps its slash. "/sd/MODELS/Model1.BIN" gives "/sd/MODELS/", and a name with no
  // slash is searched in ".".
  std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  if (void *dir = hostOpenDir(prefix.empty() ? "." : prefix.c_str())) {
    HostDirEntry entry;
    while (hostReadDir(dir, entry)) {
      // Directories are skipped; links to regular files count as regular.
      if (!entry.isRegular) continue;
      std::string full = prefix + entry.name;
      // The prefix is identical on both sides, so only the entry name can differ in case. The
      // first match in readdir order wins.
      if (strcasecmp(full.c_str(), path.c_str()) == 0) {
        hostCloseDir(dir);
        fileMap[path] = full;
        TRACE_NOCRLF("\tfound: %s\r\n", full.c_str());
        return full;
      }
    }
    hostCloseDir(dir);
  }
  TRACE_NOCRLF("\tnot found\r\n");
  // With no match, the name is returned as given and not cached, so a new file keeps the
  // firmware's spelling.
  return path;
}

// The card directory the process stands in, or the card root when it stands elsewhere.
static std::string currentCardDirectory()
{
  char cwd[PATH_MAX];
  char realRoot[PATH_MAX];
  if (!getcwd(cwd, sizeof(cwd))) return "/";
  const char *root = simuSdDirectory.empty() ? "/" : simuSdDirectory.c_str();
  // getcwd returns resolved paths, so the root is resolved to compare like with like. If that
  // fails, the root is used as written.
  std::string rootPath = realpath(root, realRoot) ? realRoot : root;
  if (rootPath == "/") rootPath.clear();
  std::string here(cwd);
  if (!isBelow(here, rootPath)) return "/";
  here = here.substr(rootPath.size());
  return here.empty() ? "/" : here;
}

// Folds "." and ".." into an absolute card path; false when ".." climbs above the root.
static bool normaliseCardPath(const std::string &path, std::string &result)
{
  std::string normal;
  size_t pos = 0;
  // The condition uses <= so the part after the last slash is still read. For example,
  // "/a/./b/../c" gives "/a/c", and "/.." is refused.
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string part = path.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (normal.empty()) return false;
      // normal always starts with "/", so rfind finds a slash to cut at.
      normal.erase(normal.rfind('/'));
      continue;
    }
    normal += "/" + part;
  }
  result = normal.empty() ? "/" : normal;
  return true;
}

// The host path must stay inside `root` once every link on it is followed. A link that
// cannot be followed (dangling, or a loop) is refused, since creating through it could
// place a file anywhere.
static bool isConfined(const std::string &hostPath, const std::string &root)
{
  char realRoot[PATH_MAX];
  // A root that does not exist confines nothing, so every path is refused.
  if (!realpath(root.empty() ? "/" : root.c_str(), realRoot)) return false;
  std::string probe = hostPath;
  while (true) {
    char real[PATH_MAX];
    struct stat st;
    // realpath fails when any part is missing, as with a file about to be created, so the search
    // climbs to the nearest existing ancestor. For "/sd/NEW/f.txt" with NEW missing, it tests
    // "/sd/NEW/f.txt", "/sd/NEW", then "/sd".
    if (realpath(probe.c_str(), real)) return isBelow(real, realRoot);
    // The entry exists but cannot be resolved, which here means a dangling link or a loop.
    if (lstat(probe.c_str(), &st) == 0) return false;
    size_t slash = probe.rfind('/');
    if (slash == std::string::npos || probe.size() <= 1) return false;
    // A slash at index 0 leaves "/" as the last probe, and that probe always resolves.
    probe = slash == 0 ? "/" : probe.substr(0, slash);
  }
}

// Maps a firmware name to its host path, confined to the card (or the settings directory).
static bool mapCardName(const char *call, const TCHAR *name, bool findFile, std::string &hostPath)
{
  if (!name) return false;
  std::string cardPath(name);
  for (char &c : cardPath)
    if (c == '\\') c = '/';
  // An empty or relative name is joined to the card directory of the process, which f_chdir sets.
  if (cardPath.empty() || cardPath[0] != '/') cardPath = currentCardDirectory() + "/" + cardPath;
  std::string normal;
  if (!normaliseCardPath(cardPath, normal)) {
    TRACE("%s(%s) = refused: outside the SD card", call, name);
    return false;
  }
  hostPath = convertToSimuPath(normal.c_str());
  // Calls that name an existing entry ask for the case-insensitive lookup; f_mkdir, f_chdir and
  // f_opendir use the name exactly.
  if (findFile) hostPath = findTrueFileName(hostPath);
  // The root is chosen from the card path, matching the choice convertToSimuPath made.
  const std::string &root = isRedirected(normal) ? simuSettingsDirectory : simuSdDirectory;
  if (!isConfined(hostPath, root)) {
    TRACE("%s(%s) = refused: %s is outside the SD card", call, name, hostPath.c_str());
    return false;
  }
  return true;
}

FRESULT f_mount(FATFS *, const TCHAR *, BYTE)
{
  return FR_OK;
}

FRESULT f_open(FIL *fil, const TCHAR *name, BYTE mode)
{
  // fs is cleared first, so a failed open leaves a FIL that the other calls treat as closed.
  fil->obj.fs = nullptr;
  std::string path;
  if (!mapCardName("f_open", name, true, path)) return FR_DENIED;
  // A read-only open needs an existing file. objsize is set only on this path.
  if (!(mode & FA_WRITE)) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      TRACE("f_open(%s) = INVALID_NAME (FIL %p)", path.c_str(), (void *)fil);
      return FR_INVALID_NAME;
    }
    fil->obj.objsize = (FSIZE_t)st.st_size;
  }
  // Without FA_WRITE the mode is "rb+". FA_WRITE with FA_CREATE_ALWAYS gives "wb+", which
  // truncates or creates. Any other write gives "ab+", which creates a missing file and writes at
  // its end.
  const char *hostMode = !(mode & FA_WRITE) ? "rb+" : (mode & FA_CREATE_ALWAYS) ? "wb+" : "ab+";
  FILE *f = fopen(path.c_str(), hostMode);
  if (!f) {
    TRACE("f_open(%s) = error %d (%s) (FIL %p)", path.c_str(), errno, strerror(errno), (void *)fil);
    return FR_INVALID_NAME;
  }
  fil->obj.fs = reinterpret_cast<FATFS *>(f);
  // A new open always starts at offset 0.
  fil->fptr = 0;
  TRACE("f_open(%s, %x) = %p (FIL %p)", path.c_str(), mode, (void *)f, (void *)fil);
  return FR_OK;
}

FRESULT f_read(FIL *fil, void *buf, UINT size, UINT *read)
{
  if (FILE *f = hostFile(fil)) {
    *read = (UINT)fread(buf, 1, size, f);
    // fptr advances by the bytes actually read, so it stays 0 at end of file.
    fil->fptr += *read;
  }
  return FR_OK;
}

FRESULT f_write(FIL *fil, const void *buf, UINT size, UINT *written)
{
  if (FILE *f = hostFile(fil)) {
    *written = (UINT)fwrite(buf, 1, size, f);
    fil->fptr += size;
  }
  return FR_OK;
}

FRESULT f_lseek(FIL *fil, FSIZE_t ofs)
{
  if (FILE *f = hostFile(fil)) {
    fseek(f, (long)ofs, SEEK_SET);
    fil->fptr = ofs;
  }
  return FR_OK;
}

FSIZE_t f_size(FIL *fil)
{
  FILE *f = hostFile(fil);
  if (!f) return 0;
  // The position is saved and restored, so asking for the size does not move the next read or
  // write.
  long pos = ftell(f);
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fseek(f, pos, SEEK_SET);
  TRACE("f_size(%p) %u", (void *)f, (unsigned)size);
  return (FSIZE_t)size;
}

FRESULT f_close(FIL *fil)
{
  TRACE("f_close(%p) (FIL:%p)", (void *)fil->obj.fs, (void *)fil);
  if (FILE *f = hostFile(fil)) {
    fclose(f);
    fil->obj.fs = nullptr;
  }
  return FR_OK;
}

TCHAR *f_gets(TCHAR *buf, int len, FIL *fil)
{
  FILE *f = hostFile(fil);
  if (!f) return buf;
  long before = ftell(f);
  // A null return from fgets, at end of file or on an error, is passed on. Otherwise fptr advances
  // by the bytes consumed, measured with ftell.
  if (!fgets(buf, len, f)) return nullptr;
  fil->fptr += (FSIZE_t)(ftell(f) - before);
  return buf;
}

int f_putc(TCHAR c, FIL *fil)
{
  if (FILE *f = hostFile(fil)) fputc(c, f);
  return 0;
}

int f_puts(const TCHAR *str, FIL *fil)
{
  int n = 0;
  // Returns the number of characters handed to f_putc, not the number written.
  for (; str[n]; n++) f_putc(str[n], fil);
  return n;
}

int f_printf(FIL *fil, const TCHAR *format, ...)
{
  if (FILE *f = hostFile(fil)) {
    va_list args;
    va_start(args, format);
    vfprintf(f, format, args);
    va_end(args);
  }
  return 0;
}

FRESULT f_stat(const TCHAR *name, FILINFO *fno)
{
  std::string path;
  if (!mapCardName("f_stat", name, true, path)) return FR_DENIED;
  struct stat st;
  // stat follows links, so a link reports its target's type and size.
  if (stat(path.c_str(), &st) != 0) {
    TRACE("f_stat(%s) = error %d (%s)", path.c_str(), errno, strerror(errno));
    return FR_INVALID_NAME;
  }
  TRACE("f_stat(%s) = OK", path.c_str());
  if (fno) {
    struct tm tm;
    localtime_r(&st.st_mtime, &tm);
    fno->fattrib = S_ISDIR(st.st_mode) ? AM_DIR : 0;
    // FAT packs the date as years since 1980 in bits 9 to 15, month 1 to 12 in bits 5 to 8, and
    // day in bits 0 to 4.
    fno->fdate = (WORD)(((tm.tm_year + 1900 - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    // Seconds are stored halved. 13:45:30 becomes (13 << 11) | (45 << 5) | 15.
    fno->ftime = (WORD)((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    fno->fsize = (FSIZE_t)st.st_size;
  }
  return FR_OK;
}

FRESULT f_utime(const TCHAR *name, const FILINFO *fno)
{
  if (!fno) return FR_INVALID_PARAMETER;
  std::string path;
  if (!mapCardName("f_utime", name, true, path)) return FR_DENIED;
  struct tm tm = {};
  // This reverses f_stat's packing into local time.
  tm.tm_year = (fno->fdate >> 9) + 1980 - 1900;
  tm.tm_mon = ((fno->fdate >> 5) & 15) - 1;
  tm.tm_mday = fno->fdate & 31;
  tm.tm_hour = fno->ftime >> 11;
  tm.tm_min = (fno->ftime >> 5) & 63;
  tm.tm_sec = (fno->ftime & 31) * 2;
  // -1 lets mktime decide whether daylight saving applies.
  tm.tm_isdst = -1;
  struct utimbuf times;
  // The access and modification times are set to the same value.
  times.actime = times.modtime = mktime(&tm);
  if (utime(path.c_str(), &times) != 0) {
    TRACE("f_utime(%s) = error %d (%s)", path.c_str(), errno, strerror(errno));
    return FR_DENIED;
  }
  char text[32];
  ctime_r(&times.modtime, text);
  // ctime_r ends its text with a newline, which is cut for the trace.
  text[strcspn(text, "\n")] = '\0';
  TRACE("f_utime(%s) set mtime = %s", path.c_str(), text);
  return FR_OK;
}

FRESULT f_mkdir(const TCHAR *name)
{
  std::string path;
  if (!mapCardName("f_mkdir", name, false, path)) return FR_DENIED;
  // The process umask still narrows the 0777 mode.
  if (mkdir(path.c_str(), 0777) != 0) {
    TRACE("mkdir(%s) = error %d (%s)", path.c_str(), errno, strerror(errno));
    return FR_INVALID_NAME;
  }
  TRACE("mkdir(%s) = OK", path.c_str());
  return FR_OK;
}

FRESULT f_unlink(const TCHAR *name)
{
  std::string path;
  if (!mapCardName("f_unlink", name, true, path)) return FR_DENIED;
  if (unlink(path.c_str()) != 0) {
    TRACE("f_unlink(%s) = error %d (%s)", path.c_str(), errno, strerror(errno));
    return FR_INVALID_NAME;
  }
  TRACE("f_unlink(%s) = OK", path.c_str());
  return FR_OK;
}

FRESULT f_rename(const TCHAR *oldname, const TCHAR *newname)
{
  std::string from, to;
  // Both names must pass the confinement check before anything moves.
  if (!mapCardName("f_rename", oldname, true, from) || !mapCardName("f_rename", newname, true, to))
    return FR_DENIED;
  if (rename(from.c_str(), to.c_str()) != 0) {
    TRACE("f_rename(%s, %s) = error %d (%s)", from.c_str(), to.c_str(), errno, strerror(errno));
    return FR_INVALID_NAME;
  }
  TRACE("f_rename(%s, %s) = OK", from.c_str(), to.c_str());
  return FR_OK;
}

FRESULT f_chdir(const TCHAR *name)
{
  std::string path;
  if (!mapCardName("f_chdir", name, false, path)) return FR_NO_PATH;
  // This changes the directory of the whole process, which later relative names are joined to.
  if (chdir(path.c_str()) != 0) {
    TRACE("f_chdir(%s) = error %d (%s)", path.c_str(), errno, strerror(errno));
    return FR_NO_PATH;
  }
  TRACE("f_chdir(%s)", path.c_str());
  return FR_OK;
}

FRESULT f_getcwd(TCHAR *buf, UINT len)
{
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof(cwd))) {
    TRACE("f_getcwd() = getcwd() error %d (%s)", errno, strerror(errno));
    strcpy(buf, ".");
    return FR_NO_PATH;
  }
  // Backslashes become slashes before the root is stripped.
  for (char *p = cwd; *p; p++)
    if (*p == '\\') *p = '/';
  std::string result = convertFromSimuPath(cwd);
  // len must include the terminator, so "/MODELS" needs 8 bytes.
  if (result.size() + 1 > len) return FR_NOT_ENOUGH_CORE;
  memcpy(buf, result.c_str(), result.size() + 1);
  TRACE("f_getcwd() = %s", buf);
  return FR_OK;
}

FRESULT f_opendir(DIR *dir, const TCHAR *name)
{
  dir->obj.fs = nullptr;
  std::string path;
  if (!mapCardName("f_opendir", name, false, path)) return FR_NO_PATH;
  void *handle = hostOpenDir(path.c_str());
  if (!handle) {
    TRACE("f_opendir(%s) = error %d (%s)", path.c_str(), errno, strerror(errno));
    return FR_NO_PATH;
  }
  // The host directory handle lives in obj.fs until f_closedir.
  dir->obj.fs = reinterpret_cast<FATFS *>(handle);
  TRACE("f_opendir(%s) = OK", path.c_str());
  return FR_OK;
}

FRESULT f_readdir(DIR *dir, FILINFO *fno)
{
  // An unopened or closed DIR reads as already at its end.
  if (!dir->obj.fs) return FR_NO_FILE;
  HostDirEntry entry;
  // Only fattrib and fname are filled; the end of the directory returns FR_NO_FILE.
  if (!hostReadDir(dir->obj.fs, entry)) return FR_NO_FILE;
  fno->fattrib = entry.isDir ? AM_DIR : 0;
  memset(fno->fname, 0, sizeof(fno->fname) - 1);
  // Names longer than fname are cut so the last byte can stay a terminator.
  strncpy(fno->fname, entry.name.c_str(), sizeof(fno->fname) - 1);
  return FR_OK;
}

FRESULT f_closedir(DIR *dir)
{
  TRACE("f_closedir(%p)", (void *)dir);
  if (dir->obj.fs) {
    hostCloseDir(dir->obj.fs);
    dir->obj.fs = nullptr;
  }
  return FR_OK;
}

FRESULT f_getfree(const TCHAR *, DWORD *nclst, FATFS **)
{
  *nclst = 10;
  return FR_OK;
}

FRESULT f_mkfs(const TCHAR *, BYTE, DWORD, void *, UINT)
{
  // Only traced: nothing is erased on the host.
  TRACE("Format SD...");
  return FR_OK;
}
