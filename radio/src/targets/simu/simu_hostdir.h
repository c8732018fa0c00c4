#pragma once
// Host directory listing, kept apart from the card API whose DIR type shares the host's name.

#include <string>

struct HostDirEntry {
  std::string name;
  bool isDir;      // a directory, or a link to one
  bool isRegular;  // a regular file, or a link to one
};

void *hostOpenDir(const char *path);
// Next entry other than "." and ".."; false at the end of the directory.
bool hostReadDir(void *handle, HostDirEntry &entry);
void hostCloseDir(void *handle);
