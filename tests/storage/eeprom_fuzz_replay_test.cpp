// Runs the fuzz target's body over the committed seed inputs, so that every build exercises it.

#include <dirent.h>
#include <gtest/gtest.h>

#include <string>

#include "fuzz/eeprom_image_harness.h"
#include "stubs/popup_state.h"
#include "test_tmpdir.h"

TEST(EepromFuzzReplay, SeedInputs)
{
  std::string self = __FILE__;  // the seeds sit beside the fuzz target in the source tree
  std::string dir = self.substr(0, self.rfind("/storage/")) + "/fuzz/corpus/eeprom_image";
  DIR *d = opendir(dir.c_str());
  ASSERT_NE(d, nullptr) << dir;
  int inputs = 0;
  eepromOpenImage(nullptr);
  while (struct dirent *ent = readdir(d)) {
    if (ent->d_name[0] == '.') continue;
    std::string input = readHostFile(dir + "/" + ent->d_name);
    SCOPED_TRACE(ent->d_name);
    fuzzEepromImage(reinterpret_cast<const uint8_t *>(input.data()), input.size());
    inputs++;
  }
  closedir(d);
  eepromCloseImage();
  warningText = nullptr;
  EXPECT_GE(inputs, 5);
}
