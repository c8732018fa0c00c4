/*
 * Lists host directories for the card emulation through POSIX opendir and readdir. The handle is
 * passed as an untyped pointer, so callers never see the host DIR type.
 */
#include "simu_hostdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

void *hostOpenDir(const char *path)
{
  return opendir(path);
}

bool hostReadDir(void *handle, HostDirEntry &entry)
{
  DIR *dir = static_cast<DIR *>(handle);
  while (struct dirent *ent = readdir(dir)) {
    if (ent->d_name[0] == '.' && (!ent->d_name[1] || (ent->d_name[1] == '.' && !ent->d_name[2])))
      continue;
    entry.name = ent->d_name;
    entry.isDir = ent->d_type == DT_DIR;
    entry.isRegular = ent->d_type == DT_REG;
    // fstatat with flags 0 follows the link. If the stat fails, the entry keeps the d_type result,
    // which is neither a directory nor a regular file.
    if (ent->d_type == DT_UNKNOWN || ent->d_type == DT_LNK) {
      // What a link or an unknown entry is, is known only by following it.
      struct stat st;
      if (fstatat(dirfd(dir), ent->d_name, &st, 0) == 0) {
        entry.isDir = S_ISDIR(st.st_mode);
        entry.isRegular = S_ISREG(st.st_mode);
      }
    }
    return true;
  }
  return false;
}

void hostCloseDir(void *handle)
{
  closedir(static_cast<DIR *>(handle));
}
