/*
 * Fixes the card's directory layout, file extensions and size limits, and declares the SD
 * services. Pattern arguments are runs of these extensions joined together, and the last one is
 * preferred.
 */
#pragma once
// SD card conventions and the services shared by pages and subsystems.

#include <cstdint>

#include "ff.h"

#define ROOT_PATH "/"
#define MODELS_PATH "/MODELS"
#define EEPROMS_PATH "/EEPROM"
#define LOGS_PATH "/LOGS"
#define SCREENSHOTS_PATH "/SCREENSHOTS"
#define IMAGES_PATH "/IMAGES"
#define SOUNDS_PATH "/SOUNDS/en"
// Evaluates to 8, the index where the language part ("en") of SOUNDS_PATH begins.
#define SOUNDS_PATH_LNG_OFS (sizeof("/SOUNDS/") - 1)
#define SYSTEM_SUBDIR "SYSTEM"
#define SCRIPTS_PATH "/SCRIPTS"
#define SCRIPTS_MIXES_PATH SCRIPTS_PATH "/MIXES"
#define SCRIPTS_FUNCS_PATH SCRIPTS_PATH "/FUNCTIONS"
#define SCRIPTS_TELEM_PATH SCRIPTS_PATH "/TELEMETRY"
#define SCRIPTS_TOOLS_PATH SCRIPTS_PATH "/TOOLS"
#define WIZARD_PATH SCRIPTS_PATH "/WIZARD"
#define WIZARD_NAME "wizard.lua"
#define SDCARD_VERSION_FILE "/sorbix.sdcard.version"
#define SDCARD_VERSION "2.4V0037"

#define SOUNDS_EXT ".wav"
#define BITMAPS_EXT ".bmp"
#define MODELS_EXT ".bin"
#define LOGS_EXT ".csv"
#define TEXT_EXT ".txt"
#define SCRIPT_EXT ".lua"
#define SCRIPT_BIN_EXT ".luac"
// String literal joining gives ".luac.lua", so isFilePatternAvailable tries ".lua" before ".luac".
#define SCRIPTS_EXT SCRIPT_BIN_EXT SCRIPT_EXT  // the last one is the preferred one

// This count includes the dot, as in ".luac".
#define LEN_FILE_EXTENSION_MAX 5
// Directory paths longer than this are refused by isFilePatternAvailable; "/SCRIPTS/TELEMETRY" has
// 18 characters.
#define LEN_FILE_PATH_MAX 20
#define TEXT_FILE_MAXSIZE 2048
#define TEXT_VIEWER_LINES 7
// This width includes the terminator, so a line shows 35 characters.
#define TEXT_VIEWER_COLUMNS 36

// sdListFiles flags
#define LIST_NONE_SD_FILE 1
// Keeps extensions in the listed names, and the selection must then include its extension.
#define LIST_SD_FILE_EXT 2

extern const char STR_MODELS_PATH[];
extern const char STR_LOGS_PATH[];
extern const char STR_NO_SDCARD[];
extern const char STR_SDCARD_ERROR[];

// The visible rows of the file list (6 names of up to 23 characters).
extern char sdListRows[12][24];

const char *getFileExtension(const char *filename, uint8_t size = 0, uint8_t extMaxLen = 0,
                             uint8_t *fnlen = nullptr, uint8_t *extlen = nullptr);
bool isExtensionMatching(const char *extension, const char *pattern, char *match = nullptr);
const char *getBasename(const char *path);

bool isFileAvailable(const char *path, bool exclDir = false);
bool isFilePatternAvailable(const char *path, const char *file, const char *pattern = nullptr,
                            bool exclDir = false, char *match = nullptr);

// A non-null selection opens the list at that file and sets the flags for the following calls.
bool sdListFiles(const char *path, const char *extension, uint8_t maxlen, const char *selection,
                 uint8_t flags = 0);
void sdReadTextFile(const char *filename, char lines[TEXT_VIEWER_LINES][TEXT_VIEWER_COLUMNS],
                    int &lines_count);

const char *sdCopyFile(const char *srcPath, const char *destPath);
const char *sdCopyFile(const char *srcFilename, const char *srcDir, const char *destFilename,
                       const char *destDir);
const char *sdCheckAndCreateDirectory(const char *path);
const char *SDCARD_ERROR(FRESULT result);
bool sdCardFormat();
bool isCwdAtRoot();
FRESULT sdReadDir(DIR *dir, FILINFO *fno, bool &firstTime);

uint32_t sdGetNoSectors();
uint32_t sdGetSize();
uint32_t sdGetFreeSectors();
