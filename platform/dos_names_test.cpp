/*
 * Builds a scratch directory under /tmp and counts the directories that exact and wildcard DOS
 * specs match, including the length limit of 64 characters.
 */
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(CountSubdirectories, CountsDirectoriesOnTheNamedDrive) {
  char tmpl[] = "/tmp/cs.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  fs::path scratch = tmpl;
  for (const char* dir : {"ONE", "two", "TWO.X", ".DOT"}) fs::create_directory(scratch / dir);
  std::ofstream(scratch / "TWIN") << "a file";
  std::string dos = DosFromHost(scratch.string());  // "C:\TMP\CS.AB12CD"
  // The 1 is the backslash between the two parts: a dos of 17 characters leaves 46 for the name.
  std::string longest(64 - dos.size() - 1, 'A');    // makes a spec of 64
  fs::create_directory(scratch / longest);
  fs::create_directory(scratch / (longest + "A"));
  // The 5 for *.* are ONE, two, TWO.X and both long names; the longer one is refused only when
  // spelled out in full.
  const std::pair<std::string, int> cases[] = {
      {dos + "\\ONE", 1},
      {dos + "\\one", 1},
      {dos + "\\TW*", 2},  // the file TWIN does not count
      {dos + "\\*.*", 5},  // nor does .DOT
      {dos + "\\TWIN", 0},
      {dos + "\\MISSING", 0},
      {dos + "\\MISSING\\ONE", 0},
      {"D" + dos.substr(1) + "\\ONE", 0},  // only drive C: exists
      {dos + "\\" + longest, 1},
      {dos + "\\" + longest + "A", 0},  // 65 characters
  };
  for (const auto& [spec, count] : cases) EXPECT_EQ(CountSubdirectories(spec), count) << spec;
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace platform
