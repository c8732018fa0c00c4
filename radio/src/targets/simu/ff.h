/*
 * Declares the FatFs-style SD card interface the firmware calls: result codes, open modes,
 * attribute bits, file, directory and info structs, and the f_ functions, all served on the
 * desktop from host directories. Only obj.fs carries live state, the host handle, while the
 * remaining fields keep the FatFs shapes. simuFatfsSetPaths picks the SD and settings directories,
 * the convert functions map paths between firmware and host form, and findTrueFileName resolves
 * names, with results cached until simuFatfsClearFileMap.
 */
#pragma once
// The SD card file API of the firmware, served by a host directory tree on the desktop.

#include <cstdint>
#include <string>

typedef unsigned int UINT;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef char TCHAR;
// A 32-bit size type limits file sizes and offsets to 4 GiB minus one byte.
typedef DWORD FSIZE_t;

typedef enum {
  FR_OK = 0,
  FR_DISK_ERR,
  FR_INT_ERR,
  FR_NOT_READY,
  FR_NO_FILE,
  FR_NO_PATH,
  FR_INVALID_NAME,
  FR_DENIED,
  FR_EXIST,
  FR_INVALID_OBJECT,
  FR_WRITE_PROTECTED,
  FR_INVALID_DRIVE,
  FR_NOT_ENABLED,
  FR_NO_FILESYSTEM,
  FR_MKFS_ABORTED,
  FR_TIMEOUT,
  FR_LOCKED,
  FR_NOT_ENOUGH_CORE,
  FR_TOO_MANY_OPEN_FILES,
  FR_INVALID_PARAMETER
} FRESULT;

// FA_READ and FA_WRITE combine with one creation mode; FA_OPEN_APPEND (0x30) includes the
// FA_OPEN_ALWAYS bit 0x10.
#define FA_READ 0x01
#define FA_WRITE 0x02
#define FA_OPEN_EXISTING 0x00
#define FA_CREATE_NEW 0x04
#define FA_CREATE_ALWAYS 0x08
#define FA_OPEN_ALWAYS 0x10
#define FA_OPEN_APPEND 0x30

// Attribute bits for FILINFO.fattrib; AM_DIR marks a directory.
#define AM_RDO 0x01
#define AM_HID 0x02
#define AM_SYS 0x04
#define AM_DIR 0x10
#define AM_ARC 0x20

struct FATFS {
  BYTE fs_type;
};

// On the desktop `fs` carries the host handle (a stream for files, a directory handle for
// directories); null means not open.
typedef struct {
  FATFS *fs;
  WORD id;
  BYTE attr;
  BYTE stat;
  DWORD sclust;
  FSIZE_t objsize;
} FFOBJID;

typedef struct {
  FFOBJID obj;
  BYTE flag;
  BYTE err;
  FSIZE_t fptr;
  DWORD clust;
  DWORD sect;
  DWORD dir_sect;
  BYTE *dir_ptr;
  BYTE buf[512];
} FIL;

typedef struct {
  FFOBJID obj;
  DWORD dptr;
  DWORD clust;
  DWORD sect;
  BYTE *dir;
  BYTE fn[12];
  DWORD blk_ofs;
} DIR;

typedef struct {
  FSIZE_t fsize;
  WORD fdate;
  WORD ftime;
  BYTE fattrib;
  // 13 bytes hold an 8.3 name: eight characters, a dot, three characters and the terminator.
  TCHAR altname[13];
  // 256 bytes hold a name of up to 255 characters plus the terminator.
  TCHAR fname[256];
} FILINFO;

FRESULT f_mount(FATFS *fs, const TCHAR *path, BYTE opt);
FRESULT f_open(FIL *fil, const TCHAR *name, BYTE mode);
FRESULT f_read(FIL *fil, void *buf, UINT size, UINT *read);
FRESULT f_write(FIL *fil, const void *buf, UINT size, UINT *written);
FRESULT f_lseek(FIL *fil, FSIZE_t ofs);
FSIZE_t f_size(FIL *fil);
FRESULT f_close(FIL *fil);
TCHAR *f_gets(TCHAR *buf, int len, FIL *fil);
int f_putc(TCHAR c, FIL *fil);
int f_puts(const TCHAR *str, FIL *fil);
// The format attribute lets the compiler check the arguments against the format string in argument
// 2, with the variadic arguments starting at 3.
int f_printf(FIL *fil, const TCHAR *format, ...) __attribute__((format(printf, 2, 3)));
FRESULT f_stat(const TCHAR *name, FILINFO *fno);
FRESULT f_utime(const TCHAR *name, const FILINFO *fno);
FRESULT f_mkdir(const TCHAR *name);
FRESULT f_unlink(const TCHAR *name);
FRESULT f_rename(const TCHAR *oldname, const TCHAR *newname);
FRESULT f_chdir(const TCHAR *name);
FRESULT f_getcwd(TCHAR *buf, UINT len);
FRESULT f_opendir(DIR *dir, const TCHAR *name);
FRESULT f_readdir(DIR *dir, FILINFO *fno);
FRESULT f_closedir(DIR *dir);
FRESULT f_getfree(const TCHAR *path, DWORD *nclst, FATFS **fs);
FRESULT f_mkfs(const TCHAR *path, BYTE opt, DWORD au, void *work, UINT len);

// Host side of the card.
extern std::string simuSdDirectory;
extern std::string simuSettingsDirectory;
void simuFatfsSetPaths(const char *sdPath, const char *settingsPath);
std::string convertToSimuPath(const char *path);
std::string convertFromSimuPath(const char *path);
std::string findTrueFileName(const std::string &path);
// Forgets every resolved name (a new card, or a test starting over).
void simuFatfsClearFileMap();
