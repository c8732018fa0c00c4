/*
 * The constructor makes a unique directory under /tmp, operator/ joins names onto it, and the
 * destructor deletes every entry of the tree. writeHostFile and readHostFile move whole file
 * contents in and out.
 */
#pragma once
// A fresh host directory per test, removed with everything in it at the end.

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class TempDir
{
 public:
  TempDir()
  {
    // mkdtemp rewrites the XXXXXX in place, so tmpl must be a writable array. On failure path_
    // stays empty and the destructor removes nothing.
    char tmpl[] = "/tmp/morvex_test_XXXXXX";
    const char *made = mkdtemp(tmpl);
    path_ = made ? made : "";
  }
  ~TempDir()
  {
    // FTW_DEPTH visits a directory's contents before the directory, so remove() finds it empty.
    // FTW_PHYS removes symlinks instead of following them.
    if (!path_.empty())
      nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::string &path() const { return path_; }
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }

 private:
  static int removeEntry(const char *path, const struct stat *, int, struct FTW *)
  {
    return ::remove(path);
  }
  std::string path_;
};

// Writes a whole host file; returns false when it cannot.
inline bool writeHostFile(const std::string &path, const std::string &content)
{
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(content.data(), 1, content.size(), f) == content.size();
  return fclose(f) == 0 && ok;
}

inline std::string readHostFile(const std::string &path)
{
  std::string content;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return content;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) content.append(buf, n);
  fclose(f);
  return content;
}
