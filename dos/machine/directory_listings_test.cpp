#include "dos/machine/directory_listings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dos/machine/files.h"
#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

using testing_support::ScratchDir;

std::vector<std::string> Matching(DirectoryListings& listings, const std::string& dir,
                                  const std::string& name) {
  std::vector<std::string> names;
  for (const Listing::Entry& entry : listings.Of(dir).Matching(name))
    names.emplace_back(entry.name);
  return names;
}

// Gives the directory a modification time it cannot have had when it was
// listed, as a change by another program an hour ago would.
void BackdateDirectory(const std::string& dir) {
  timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
}

TEST(DirectoryListings, CaseBlindMatchesInByteOrder) {
  ScratchDir dir;
  for (const char* name : {"a.txt", "A.TXT", "A.txt", "b.txt"}) dir.Write(name, "x");
  DirectoryListings listings;
  EXPECT_EQ(Matching(listings, dir.path(), "a.Txt"),
            (std::vector<std::string>{"A.TXT", "A.txt", "a.txt"}));
  EXPECT_EQ(Matching(listings, dir.path() + "/", "B.TXT"), std::vector<std::string>{"b.txt"});
  EXPECT_TRUE(Matching(listings, dir.path(), "C.TXT").empty());
  EXPECT_TRUE(Matching(listings, dir.path() + "/missing", "A.TXT").empty());
}

// Enough names to fill several pieces of the block and grow the index many
// times: every one is found by its exact name and without regard to case,
// a name added twice is one entry, and every entry is visited once.
TEST(Listing, ManyNamesAcrossPiecesAndGrowths) {
  Listing listing;
  const std::string padding(200, 'x');  // a few records fill a piece
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i)
    names.push_back("Note" + std::to_string(i) + (i % 7 ? ".txt" : padding));
  for (const std::string& name : names) listing.Add(name, Listing::Kind::kFile);
  listing.Add(names[5], Listing::Kind::kDirectory);
  listing.Add("NOTE5.TXT", Listing::Kind::kDirectory);
  for (const std::string& name : names) {
    ASSERT_TRUE(listing.Contains(name)) << name;
    EXPECT_EQ(listing.Matching(UpperAscii(name)).back().name, name);
    EXPECT_FALSE(listing.Contains(name + "."));
  }
  EXPECT_EQ(listing.Find(names[5])->kind, Listing::Kind::kFile);
  std::vector<std::string> matching;
  for (const Listing::Entry& entry : listing.Matching("note5.TXT"))
    matching.emplace_back(entry.name);
  EXPECT_EQ(matching, (std::vector<std::string>{"NOTE5.TXT", "Note5.txt"}));
  size_t visited = 0;
  listing.ForEach([&](const Listing::Entry& entry) {
    EXPECT_EQ(listing.Find(entry.name)->at, entry.at);
    return ++visited > 0;
  });
  EXPECT_EQ(visited, names.size() + 1);
  EXPECT_FALSE(listing.Contains("NOTE3000.TXT"));
}

// The exact name first, else the first in byte order of the names equal to
// it without regard to case.
TEST(Listing, FindFoldedPrefersTheExactName) {
  Listing listing;
  for (const char* name : {"a.txt", "A.txt", "A.TXT", "b.txt"})
    listing.Add(name, Listing::Kind::kFile);
  auto found = [&](const char* name) {
    const std::optional<Listing::Entry> entry = listing.FindFolded(name);
    return entry ? std::string(entry->name) : std::string("(none)");
  };
  EXPECT_EQ(found("a.txt"), "a.txt");
  EXPECT_EQ(found("A.txt"), "A.txt");
  EXPECT_EQ(found("a.TXT"), "A.TXT");
  EXPECT_EQ(found("B.TXT"), "b.txt");
  EXPECT_EQ(found("c.txt"), "(none)");
}

// Case is folded for 'a' to 'z' alone, at every place of a name and for every
// pair of bytes: the letters' neighbours ('@', '[', '`', '{') and the bytes
// above 127 compare as they are.
TEST(FoldedEqual, FoldsTheAsciiLettersAlone) {
  for (size_t length : {1, 7, 8, 9, 16, 17}) {
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        const bool expected = UpperAscii(char(x)) == UpperAscii(char(y));
        std::string a(length, 'q'), b(length, 'Q');
        a[length - 1 - size_t(x + y) % length] = char(x);
        b[length - 1 - size_t(x + y) % length] = char(y);
        ASSERT_EQ(FoldedEqual(a, b), expected) << length << " " << x << " " << y;
      }
    }
  }
  EXPECT_FALSE(FoldedEqual("abc", "abcd"));
}

// A directory changed by someone else is read again; one unchanged is not.
TEST(DirectoryListings, ReadAgainOnceTheDirectoryHasChanged) {
  ScratchDir dir;
  dir.Write("one.txt", "x");
  DirectoryListings listings;
  EXPECT_TRUE(Matching(listings, dir.path(), "TWO.TXT").empty());
  EXPECT_NE(listings.Current(dir.path()), nullptr);
  dir.Write("Two.txt", "x");
  BackdateDirectory(dir.path());
  EXPECT_EQ(listings.Current(dir.path()), nullptr);
  EXPECT_EQ(Matching(listings, dir.path(), "TWO.TXT"), std::vector<std::string>{"Two.txt"});
  EXPECT_NE(listings.Current(dir.path()), nullptr);
}

// What the run creates itself joins the kept listing, which stays current;
// a deletion drops it, and a listing that was out of date is not patched.
TEST(DirectoryListings, FollowTheRunsOwnCreatesAndDeletes) {
  ScratchDir dir;
  dir.Write("src.txt", "x");
  ErrorState error;
  Files files(error);
  DirectoryListings& listings = files.Listings();
  ASSERT_TRUE(files.Create(Files::kDestination, "NEW.WPM"));
  files.Close(Files::kDestination);
  EXPECT_NE(listings.Current(dir.path()), nullptr);
  EXPECT_EQ(Matching(listings, dir.path(), "new.wpm"), std::vector<std::string>{"NEW.WPM"});

  ASSERT_TRUE(files.Create(Files::kDestination, "SRC.TXT"));  // the existing src.txt
  files.Close(Files::kDestination);
  EXPECT_FALSE(dir.Exists("SRC.TXT"));
  EXPECT_NE(listings.Current(dir.path()), nullptr);

  ASSERT_TRUE(files.Delete("NEW.WPM"));
  EXPECT_EQ(listings.Current(dir.path()), nullptr);
  EXPECT_TRUE(Matching(listings, dir.path(), "NEW.WPM").empty());

  dir.Write("Late.txt", "x");
  BackdateDirectory(dir.path());
  listings.Created(dir.path(), "OTHER.WPM", false);
  EXPECT_EQ(Matching(listings, dir.path(), "LATE.TXT"), std::vector<std::string>{"Late.txt"});
  EXPECT_TRUE(Matching(listings, dir.path(), "OTHER.WPM").empty());
  EXPECT_EQ(error.Raw(), 0);
}

// Each kept listing holds its directory open; a run that looks into many
// folders keeps a bounded number of them, and reaches every file.
TEST(DirectoryListings, KeepABoundedNumberOfDirectoriesOpen) {
  ScratchDir dir;
  auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  const auto before = openDescriptors();
  ErrorState error;
  Files files(error);
  for (int i = 0; i < 200; ++i) {
    const std::string folder = "f" + std::to_string(i);
    std::filesystem::create_directory(dir.path() + "/" + folder);
    dir.Write(folder + "/src.txt", "x");
    ASSERT_TRUE(files.OpenRead(Files::kSource, UpperAscii(folder) + "\\SRC.TXT")) << folder;
    files.Close(Files::kSource);
  }
  EXPECT_LE(openDescriptors() - before, 80);
  EXPECT_EQ(error.Raw(), 0);
}

}  // namespace
}  // namespace platform
