/*
 * Checks the file slots against real files in a scratch directory: what an open, read, write,
 * close or delete returns, what number lands in the ErrorState, and what the host's folder holds
 * afterwards. A test sets up its files through the scratch helper or host calls, acts through
 * Files with DOS names, then compares the results. The table-driven cases that go through Files
 * build a new ErrorState and Files each time, because an earlier failure would otherwise keep its
 * number. Closing matters too: bytes for the destination slot reach their name at Close, while
 * CloseAll drops them.
 */
#include "dos/machine/files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "dos/machine/dos_names.h"
#include "tests/support/file_faults.h"
#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

using testing_support::ScratchDir;

TEST(Files, ErrorNumbersOfFailedOpens) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.path() + "/SUB");
  dir.Write("RO.TXT", "keep");
  chmod((dir.path() + "/RO.TXT").c_str(), 0444);
  struct Case {
    const char* what;
    // True goes through Create on the destination slot, false through OpenRead on the source slot.
    bool write;
    std::string name;
    uint16_t error;
  } cases[] = {
      {"missing file", false, "NOSUCH.TXT", 2},
      {"missing directory", false, "NODIR\\X.TXT", 3},
      {"directory opened as a file", false, "SUB", 5},
      {"directory created as a file", true, "SUB", 5},
      {"read-only file opened for writing", true, "RO.TXT", 5},
  };
  for (const Case& c : cases) {
    ErrorState error;
    // files reports into error, so error is declared first and outlives it.
    Files files(error);
    bool ok = c.write ? files.Create(Files::kDestination, c.name) : files.OpenRead(Files::kSource, c.name);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(error.Raw(), c.error) << c.what;
  }
  // A refused Create must fail before it empties anything, so the old bytes are still there.
  EXPECT_EQ(dir.Read("RO.TXT"), "keep");
}

TEST(Files, ShortWriteToAFullDiskRecords61) {
  ScratchDir dir;
  testing_support::FullDiskOrFault disk("OUT.WPM");
  ErrorState error;
  Files files(error);
  disk.Serve(files);
  ASSERT_TRUE(files.Create(Files::kDestination, disk.DosName()));
  char block[100] = {};
  // Any count below 100 will do: the caller learns of the full disk from the short count, and the
  // error number tells why.
  EXPECT_LT(files.Write(Files::kDestination, block, sizeof block), sizeof block);
  EXPECT_EQ(error.Raw(), ErrorState::kShortWrite);
}

// A fault stands for the host's own failure: the same error numbers, and a
// device failure returns as if the operation had finished.
TEST(Files, FaultsAreAnsweredLikeTheHostsFailures) {
  using testing_support::FileFault;
  struct Case {
    const char* what;
    FileFault fault;
    bool reads;    // 4 bytes from IN, else 4 bytes written to a new OUT
    bool opened;
    // The count the call returns, not the bytes that really moved: a device failure reports the
    // full 4, so only the error number gives it away.
    size_t moved;
    uint16_t error;
  } cases[] = {
      {"read-only file system", {FileFault::kCreate, "OUT", EROFS}, false, false, 0,
       ErrorState::kCritical},
      {"disk full", {FileFault::kWrite, "OUT", ENOSPC}, false, true, 0, ErrorState::kShortWrite},
      {"device failure on a write", {FileFault::kWrite, "OUT", EIO}, false, true, 4,
       ErrorState::kCritical},
      {"device failure on a read", {FileFault::kRead, "IN", EIO}, true, true, 4,
       ErrorState::kCritical},
      {"a fault of another file", {FileFault::kWrite, "OTHER", ENOSPC}, false, true, 4, 0},
  };
  // The loop takes the case by reference because files is handed the address of its fault, which
  // has to stay valid while files is in use.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("IN", "data");
    ErrorState error;
    Files files(error);
    files.InjectFaults(&c.fault);
    // Filled with 'x' so that the zeros expected after a failed read can only have come from Read
    // itself.
    char bytes[4] = {'x', 'x', 'x', 'x'};
    if (c.reads) {
      ASSERT_TRUE(files.OpenRead(Files::kSource, "IN"));
      EXPECT_EQ(files.Read(Files::kSource, bytes, 4), c.moved);
      EXPECT_EQ(std::string(bytes, 4), std::string(4, '\0'));  // nothing read is made up
    } else {
      EXPECT_EQ(files.Create(Files::kDestination, "OUT"), c.opened);
      // In the read-only case no slot is open after Create, so there is nothing to write to.
      if (c.opened) {
        EXPECT_EQ(files.Write(Files::kDestination, bytes, 4), c.moved);
      }
    }
    EXPECT_EQ(error.Raw(), c.error);
  }
}

TEST(Files, FirstFailureWinsButShortReadsAndWritesOverride) {
  ScratchDir dir;
  ErrorState error;
  Files files(error);
  EXPECT_FALSE(files.OpenRead(Files::kSource, "NOSUCH"));
  EXPECT_FALSE(files.OpenRead(Files::kSource, "SUB"));
  // The number of the first failed open stays until something overrides it; the short read below
  // does.
  EXPECT_EQ(error.Raw(), 2);
  dir.Write("ONE", "1");
  // The lower-case name finds the host's ONE: names are matched without regard to case.
  ASSERT_TRUE(files.OpenRead(Files::kSource, "one"));
  char buf[4] = {'x', 'x', 'x', 'x'};
  // The file holds 1 byte and 4 are asked for, so Read returns 1, clears the other 3 and replaces
  // the earlier 2 with the short-read number.
  EXPECT_EQ(files.Read(Files::kSource, buf, 4), 1u);
  EXPECT_EQ(buf[0], '1');
  EXPECT_EQ(buf[1], 0);  // the rest is zero-filled
  EXPECT_EQ(error.Raw(), ErrorState::kShortRead);
}

TEST(Files, CreateEmptiesReadWriteAppendsLengthAndDelete) {
  ScratchDir dir;
  dir.Write("OUT.WPM", "old contents");
  ErrorState error;
  Files files(error);
  // The lower-case name takes over the existing OUT.WPM instead of making a second file;
  // afterwards none of the 12 old bytes are left.
  ASSERT_TRUE(files.Create(Files::kDestination, "out.wpm"));
  EXPECT_EQ(files.Write(Files::kDestination, "new", 3), 3u);
  // The slot has to be closed before the file is looked at, because the new contents take the name
  // only then.
  files.Close(Files::kDestination);
  EXPECT_EQ(dir.Read("OUT.WPM"), "new");

  // REPORT.ERR does not exist yet: opening for reading and writing makes it, with length 0.
  ASSERT_TRUE(files.OpenReadWrite(Files::kThird, "REPORT.ERR"));
  EXPECT_EQ(files.Length(Files::kThird), 0);
  files.Write(Files::kThird, "ab", 2);
  // Offsets count from 0. After "ab", seeking to 1 and writing "c" replaces the 'b', so the length
  // stays 2 and the file ends as "ac".
  EXPECT_TRUE(files.Seek(Files::kThird, 1));
  files.Write(Files::kThird, "c", 1);
  EXPECT_EQ(files.Length(Files::kThird), 2);
  // Unlike a destination, what was written through this slot survives CloseAll.
  files.CloseAll();
  EXPECT_FALSE(files.IsOpen(Files::kThird));
  EXPECT_EQ(dir.Read("REPORT.ERR"), "ac");

  EXPECT_TRUE(files.Delete("report.err"));
  EXPECT_FALSE(dir.Exists("REPORT.ERR"));
  EXPECT_EQ(error.Raw(), 0);
}

TEST(Files, NeverEmptiesTheOpenSourceNorMakesAWildcardName) {
  ScratchDir dir;
  dir.Write("SRC.TXT", "source");
  std::filesystem::create_symlink(dir.path() + "/SRC.TXT", dir.path() + "/LINK.WPM");
  std::filesystem::create_hard_link(dir.path() + "/SRC.TXT", dir.path() + "/HARD.WPM");
  // Three ways to reach the one file: through a symbolic link, through a second hard link, and by
  // its own name in another case. Comparing names alone would miss the first two.
  for (const char* name : {"LINK.WPM", "HARD.WPM", "src.txt"}) {
    ErrorState error;
    Files files(error);
    // The source has to be open first, since the refusal protects the file that is being read.
    ASSERT_TRUE(files.OpenRead(Files::kSource, "SRC.TXT"));
    EXPECT_FALSE(files.Create(Files::kDestination, name)) << name;
    EXPECT_EQ(error.Raw(), 5) << name;
  }
  EXPECT_EQ(dir.Read("SRC.TXT"), "source");
  ErrorState error;
  Files files(error);
  EXPECT_FALSE(files.Create(Files::kDestination, "OUT*.WPM"));
  // A wildcard in a name to be created gives 3, as a bad path does, not the 5 of a refused file.
  EXPECT_EQ(error.Raw(), 3);
  EXPECT_FALSE(dir.Exists("OUT*.WPM"));
}

// Only the file of exactly that name goes; a name that is not there is no
// failure.
TEST(Files, DeleteTakesWildcardsLiterally) {
  ScratchDir dir;
  dir.Write("AB.WPM", "keep");
  dir.Write("A?.WPM", "named so");
  ErrorState error;
  Files files(error);
  // No file is literally called "*.WPM", so this succeeds without touching AB.WPM, which a pattern
  // match would have removed.
  EXPECT_TRUE(files.Delete("*.WPM"));
  EXPECT_TRUE(files.Delete("A?.WPM"));
  EXPECT_TRUE(dir.Exists("AB.WPM"));
  EXPECT_FALSE(dir.Exists("A?.WPM"));
  EXPECT_EQ(error.Raw(), 0);
}

// Many host errors fold into few DOS numbers. A used-up quota (EDQUOT) counts as a full disk, a
// path that is too long or loops through links counts as a missing directory, and a read-only file
// system is grouped with device failures rather than with denied access.
TEST(Files, ErrnoMapping) {
  struct Case {
    int err;
    uint16_t code;
  } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3}, {EMFILE, 4},
               {ENFILE, 4}, {EACCES, 5},  {EPERM, 5},        {EISDIR, 5}, {ETXTBSY, 5},
               {EBADF, 6},  {ENOSPC, 61}, {EDQUOT, 61},      {EIO, 71},   {EROFS, 71},
               {ENXIO, 71}, {ENODEV, 71}, {ENOMEDIUM, 71}, {EMEDIUMTYPE, 71},
               {EFBIG, 31}, {EINVAL, 31}};
  for (const Case& c : cases) EXPECT_EQ(DosCodeForErrno(c.err), c.code) << c.err;
}

// The file type bits alone, without permissions. lstat does not follow links, so a link reports
// itself and not its target; 0 means that the entry could not be examined.
mode_t KindOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Only regular files are opened, and no open waits: a FIFO without a reader
// or a writer, a link to one, a device (one that reports a full disk, like
// /dev/full) and a socket are refused with 5, for reading and for writing,
// and stay as they were; also when the folder's listing is kept and tells
// what each entry is.
TEST(Files, OnlyRegularFilesAreOpenedAndNoOpenWaits) {
  ScratchDir dir;
  const std::string at = dir.path() + "/";
  ASSERT_EQ(mkfifo((at + "FIFO").c_str(), 0644), 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (at + "SOCKET").c_str());
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  // Binding is what makes the socket's entry in the folder; nothing has to listen on it.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The target is relative, so it resolves inside the folder that holds the link.
  ASSERT_EQ(symlink("FIFO", (at + "LINK").c_str()), 0);
  std::vector<std::string> names = {"FIFO", "SOCKET", "LINK"};
  // Making a device node takes privileges, so this name joins the list only when the call
  // succeeds.
  if (mknod((at + "DEVICE").c_str(), S_IFCHR | 0644, makedev(1, 7)) == 0) names.push_back("DEVICE");
  for (const std::string& name : names) {
    const mode_t kind = KindOf(at + name);
    for (bool write : {false, true}) {
      for (bool listed : {false, true}) {
        ErrorState error;
        Files files(error);
        // Nothing there is a regular file; the search leaves the listing kept.
        if (listed) {
          EXPECT_FALSE(AnyFileMatches(dir.Dos() + "\\*.*", files.Listings()));
        }
        const std::string dosName = dir.Dos() + "\\" + name;
        // A plain blocking open of the FIFO would hang here for want of a partner at the other
        // end, so returning at all is part of the test.
        bool opened = write ? files.Create(Files::kDestination, dosName)
                            : files.OpenRead(Files::kSource, dosName);
        EXPECT_FALSE(opened) << name << (write ? " for writing" : " for reading")
                             << (listed ? ", listed" : "");
        EXPECT_EQ(error.Raw(), 5) << name;
        // A refused Create must not have put a regular file in the entry's place either.
        EXPECT_EQ(KindOf(at + name), kind) << name;
      }
    }
  }
  close(sock);
  if (names.size() < 3) GTEST_SKIP() << "the device case: mknod needs root";
}

// A destination is written beside its name and takes it when the slot is
// closed: a conversion dropped by CloseAll (and the full-disk recovery's
// DeleteWritten after it) leaves the name as it was, also through a link.
TEST(Files, ADroppedDestinationLeavesTheNameAsItWas) {
  ScratchDir dir;
  const std::string at = dir.path() + "/";
  struct Case {
    const char* what;
    std::function<void()> before;
    const char* name;    // written
    const char* looked;  // where the bytes land
  } cases[] = {
      {"a new name", [] {}, "OUT.WPM", "OUT.WPM"},
      {"an old file", [&] { dir.Write("OUT.WPM", "old"); }, "OUT.WPM", "OUT.WPM"},
      {"a link to an old file",
       [&] {
         dir.Write("REAL.WPM", "old");
         std::filesystem::create_symlink(at + "REAL.WPM", at + "LINK.WPM");
       },
       "LINK.WPM", "REAL.WPM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    // Noted after the case's setup and before Create, so that the dropped write can be compared
    // with the state it started from.
    const bool existed = dir.Exists(c.looked);
    ErrorState error;
    Files files(error);
    ASSERT_TRUE(files.Create(Files::kDestination, c.name));
    files.Write(Files::kDestination, "half", 4);
    files.CloseAll();
    // CloseAll has already dropped the bytes; DeleteWritten must still report success and must not
    // take an old file away.
    EXPECT_TRUE(files.DeleteWritten(Files::kDestination));
    EXPECT_EQ(dir.Exists(c.looked), existed);
    if (existed) {
      EXPECT_EQ(dir.Read(c.looked), "old");
    }
    // The same Files is used again, which shows that a dropped destination leaves its slot free
    // for the next one.
    ASSERT_TRUE(files.Create(Files::kDestination, c.name));
    files.Write(Files::kDestination, "new", 3);
    EXPECT_TRUE(files.Close(Files::kDestination));
    EXPECT_EQ(dir.Read(c.looked), "new");
    if (c.name != c.looked) {
      // The bytes went to the target and the link is still a link: replacing the name itself would
      // have turned it into a regular file.
      EXPECT_EQ(KindOf(at + c.name), mode_t(S_IFLNK));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              c.name != c.looked ? 2 : 1);  // no temporary file left
    // Empties the folder for the next case; an OUT.WPM left behind would make the link case count
    // three entries instead of two.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove(e.path());
  }
}

}  // namespace
}  // namespace platform
