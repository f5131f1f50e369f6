#include "dos/machine/dos_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_dir.h"
#include "tests/support/small_mount.h"

namespace platform {
namespace {

using testing_support::ScratchDir;

TEST(WildcardMatch, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "LETTER.TXT", true},  {"*.*", "README", true},     {"*.TXT", "letter.txt", true},
      {"*.TXT", "LETTER.WPM", false}, {"*.", "README", true},     {"*.", "LETTER.TXT", false},
      {"?.TXT", "A.TXT", true},     {"?.TXT", "AB.TXT", false},  {"A?C", "ABC", true},
      {"A?C", "AC", false},         {"L*", "LETTER.TXT", true},  {"*R.*", "LETTER", true},
      {"LETTER.TXT", "Letter.Txt", true}, {"*", "X.Y", true},    {"X*.WPM", "X.WPM", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(HostPath, FindsNamesWithoutRegardToCaseAndKeepsNewOnes) {
  ScratchDir dir;
  DirectoryListings listings;
  std::filesystem::create_directory(dir.path() + "/Sub");
  dir.Write("Sub/Letter.txt", "x");
  EXPECT_EQ(HostPath(dir.Dos() + "\\SUB\\LETTER.TXT", listings), dir.path() + "/Sub/Letter.txt");
  EXPECT_EQ(HostPath("sub\\letter.TXT", listings), dir.path() + "/Sub/Letter.txt");
  EXPECT_EQ(HostPath("SUB\\NEW.WPM", listings), dir.path() + "/Sub/NEW.WPM");
  EXPECT_EQ(HostPath("c:\\", listings), "/");
}

// A folder resolved once answers the look-ups of the files in it while it is
// the same directory as it was; a folder put in its place, or a change made
// inside it by another program, is looked up afresh.
TEST(HostPath, AResolvedFolderIsKeptWhileItStaysTheSame) {
  ScratchDir dir;
  DirectoryListings listings;
  std::filesystem::create_directory(dir.path() + "/Sub");
  dir.Write("Sub/one.txt", "x");
  const std::string folder = dir.Dos() + "\\SUB\\";
  EXPECT_EQ(HostPath(folder + "ONE.TXT", listings), dir.path() + "/Sub/one.txt");
  EXPECT_EQ(HostPath(folder + "NEW.WPM", listings), dir.path() + "/Sub/NEW.WPM");
  dir.Write("Sub/Two.txt", "x");
  EXPECT_EQ(HostPath(folder + "TWO.TXT", listings), dir.path() + "/Sub/Two.txt");
  std::filesystem::rename(dir.path() + "/Sub", dir.path() + "/Old");
  std::filesystem::create_directory(dir.path() + "/sub");
  dir.Write("sub/ONE.TXT", "y");
  EXPECT_EQ(HostPath(folder + "one.txt", listings), dir.path() + "/sub/ONE.TXT");
  EXPECT_EQ(HostPath("SUB\\ONE.TXT", listings), dir.path() + "/sub/ONE.TXT");
  // Moved away with its parent, the folder is no longer found by its old name.
  std::filesystem::create_directories(dir.path() + "/Top/In");
  dir.Write("Top/In/three.txt", "z");
  const std::string in = dir.Dos() + "\\TOP\\IN\\";
  EXPECT_EQ(HostPath(in + "THREE.TXT", listings), dir.path() + "/Top/In/three.txt");
  std::filesystem::rename(dir.path() + "/Top", dir.path() + "/Moved");
  EXPECT_EQ(HostPath(in + "THREE.TXT", listings), dir.path() + "/TOP/IN/THREE.TXT");
}

TEST(HostPath, ExactMatchWinsOverOtherCase) {
  ScratchDir dir;
  dir.Write("a.txt", "lower");
  dir.Write("A.TXT", "upper");
  dir.Write("A.txt", "mixed");
  DirectoryListings listings;
  EXPECT_EQ(HostPath("A.txt", listings), dir.path() + "/A.txt");
  EXPECT_EQ(HostPath("a.TXT", listings), dir.path() + "/A.TXT");  // first in byte order
}

// The current directory's DOS name leads back to it, and to the names below
// it, without a look into the folders above it: a folder beside it whose
// name differs only in case, first in byte order, is not taken for it.
TEST(HostPath, TheCurrentDirectorysNameLeadsBackToIt) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() + "/work/Sub");
  std::filesystem::create_directory(dir.path() + "/WORK");
  dir.Write("work/Sub/one.txt", "x");
  std::filesystem::current_path(dir.path() + "/work");
  DirectoryListings listings;
  const std::string work = dir.Dos() + "\\WORK";
  EXPECT_EQ(HostPath(work, listings), dir.path() + "/work");
  EXPECT_EQ(HostPath(work + "\\SUB\\ONE.TXT", listings), dir.path() + "/work/Sub/one.txt");
  EXPECT_EQ(HostPath(work + "\\NEW.WPM", listings), dir.path() + "/work/NEW.WPM");
  EXPECT_EQ(HostPath(work + "\\..\\WORK\\X", listings), dir.path() + "/work/../WORK/X");
  EXPECT_EQ(HostPath(work + "X\\Y", listings), dir.path() + "/WORKX/Y");
  EXPECT_EQ(HostPath(work + "\\", listings), dir.path() + "/work/");
  // From above the current directory, the folders are looked up as ever.
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(HostPath(work + "\\SUB", listings), dir.path() + "/WORK/SUB");
}

TEST(DosNames, CurrentDirectoryAndConversions) {
  ScratchDir dir;
  EXPECT_EQ("\\" + CurrentDirectory(), dir.Dos().substr(2));
  EXPECT_EQ(DosFromHost("/usr/local/bin/kl"), "C:\\USR\\LOCAL\\BIN\\KL");
  EXPECT_EQ(DosFromHost("/"), "C:\\");
  EXPECT_TRUE(DriveExists('c'));
  EXPECT_FALSE(DriveExists('A'));
  EXPECT_EQ(CurrentDrive(), 'C');
}

TEST(DirectorySearch, SortedUpperCaseRegularFilesOnly) {
  ScratchDir dir;
  for (const char* name : {"b.txt", "A.TXT", "c.wpm", "Z.txt"}) dir.Write(name, "x");
  std::filesystem::create_directory(dir.path() + "/D.TXT");
  // A link counts as what it leads to.
  std::filesystem::create_symlink("b.txt", dir.path() + "/L.TXT");
  std::filesystem::create_symlink("D.TXT", dir.path() + "/M.TXT");
  std::filesystem::create_symlink("none", dir.path() + "/N.TXT");
  DirectoryListings listings;
  DirectorySearch search;
  std::vector<std::string> names;
  for (bool more = search.First(dir.Dos() + "\\*.TXT", listings); more; more = search.Next())
    names.push_back(search.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "B.TXT", "L.TXT", "Z.TXT"}));
  EXPECT_FALSE(search.First("*.DOC", listings));
}

// Names without wildcards are found through the listing's case-blind index;
// they must match exactly what a search over every entry would.
TEST(AnyFileMatches, NamesWithAndWithoutWildcards) {
  ScratchDir dir;
  for (const char* name : {"c.wpm", "Readme", "e.Txt", "E.TXT"}) dir.Write(name, "x");
  std::filesystem::create_directory(dir.path() + "/D.TXT");
  const std::pair<const char*, bool> cases[] = {
      {"C.WPM", true},    {"c.Wpm", true},      {"D.TXT", false},  // a directory never matches
      {"README", true},   {"README.", true},    {"C.WPM.", false},  // "." ends a name without one
      {"C.*", true},      {"README.*", true},   {"E.TXT", true},   {"NONE", false},
      {"SUB\\C.WPM", false},
  };
  DirectoryListings listings;
  for (const auto& [fileSpec, matches] : cases)
    EXPECT_EQ(AnyFileMatches(fileSpec, listings), matches) << fileSpec;
}

TEST(DirectorySearch, KeepsItsEntriesWhileFilesAreCreated) {
  ScratchDir dir;
  dir.Write("A.TXT", "x");
  DirectoryListings listings;
  DirectorySearch search;
  ASSERT_TRUE(search.First("*.*", listings));
  dir.Write("B.WPM", "x");
  EXPECT_FALSE(search.Next());
}

TEST(CountSubdirectories, CountsDirectoriesButNotDotNames) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.path() + "/Macros");
  std::filesystem::create_directory(dir.path() + "/.hidden");
  dir.Write("FILE", "x");
  DirectoryListings listings;
  EXPECT_EQ(CountSubdirectories(dir.Dos() + "\\MACROS", listings), 1);
  EXPECT_EQ(CountSubdirectories(dir.Dos() + "\\*", listings), 1);
  EXPECT_EQ(CountSubdirectories(dir.Dos() + "\\FILE", listings), 0);
  EXPECT_EQ(CountSubdirectories(dir.Dos() + "\\NONE", listings), 0);
  EXPECT_EQ(CountSubdirectories("C:\\" + std::string(70, 'X'), listings), 0);
}

TEST(CountSubdirectories, CountsDirectoriesOnTheNamedDrive) {
  testing_support::ScratchDir dir;
  std::filesystem::path scratch = dir.path();
  for (const char* dir : {"ONE", "two", "TWO.X", ".DOT"}) std::filesystem::create_directory(scratch / dir);
  std::ofstream(scratch / "TWIN") << "a file";
  std::string dos = DosFromHost(scratch.string());  // "C:\TMP\KLAB12CD"
  std::string longest(64 - dos.size() - 1, 'A');    // makes a name of 64
  std::filesystem::create_directory(scratch / longest);
  std::filesystem::create_directory(scratch / (longest + "A"));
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
  DirectoryListings listings;
  for (const auto& [fileSpec, count] : cases)
    EXPECT_EQ(CountSubdirectories(fileSpec, listings), count) << fileSpec;
}

// Another drive letter is of unknown kind; a file system in memory is fixed,
// also for a name not yet made in a folder not yet made.
TEST(MediumIsRemovable, UnknownDrivesAndMemoryFileSystems) {
  EXPECT_TRUE(MediumIsRemovable("A:\\OUT.WPM"));
  EXPECT_TRUE(MediumIsRemovable("d:\\OUT.WPM"));
  ScratchDir dir;
  testing_support::SmallMount memory(dir.path() + "/M", 64 * 1024);
  if (!memory.Mounted()) GTEST_SKIP() << memory.Error();
  EXPECT_FALSE(MediumIsRemovable(dir.Dos() + "\\M\\OUT.WPM"));
  EXPECT_FALSE(MediumIsRemovable(dir.Dos() + "\\m\\NEW\\OUT.WPM"));
}

}  // namespace
}  // namespace platform
