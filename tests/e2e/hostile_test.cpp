// The real programs against hostile file systems and users: links planted
// in shared folders, other users' modes, folders renamed mid-write, file
// systems without unnamed files, signals, streams, no /proc, and the DOS
// interface's old outputs. Conditions that need root skip without it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/shell.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes("h.txt", "Hi{ENTER}\n");
    WriteBytes("old.txt", "Old");
  }
  // A macro at name, made from old.txt; its bytes.
  static std::string OldMacro(const std::string& name) {
    Sh("$KL -o '" + name + "' old.txt");
    return ReadBytes(name);
  }
  bool Root() const { return geteuid() == 0; }
  testing_support::ScratchDir dir;
};

// A link that another user planted in a sticky folder anyone may write to
// is never followed, by either interface; the user's own link is.
TEST_F(Hostile, ALinkPlantedInASharedFolderIsNotFollowed) {
  if (!Root()) GTEST_SKIP() << "planting a link as another user needs root (setpriv)";
  const std::string precious = OldMacro("important");
  Shell s = Sh("chmod 755 . && mkdir -m1777 s && "
               "setpriv --reuid=65534 --regid=65534 --clear-groups ln -s \"$PWD/important\" "
               "s/h.wpm && setpriv --reuid=65534 --regid=65534 --clear-groups ln -s "
               "\"$PWD/important\" s/H2.WPM");
  ASSERT_EQ(s.status, 0) << s.output;
  s = Sh("$KL -d s h.txt");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.output, "kl: s/h.wpm: a link that another user made in a shared folder; it is not "
                      "followed\n");
  Sh("$KL h.txt 'S\\H2.WPM' </dev/null");
  EXPECT_EQ(ReadBytes("important"), precious);
  EXPECT_TRUE(fs::is_symlink("s/h.wpm"));
  EXPECT_TRUE(fs::is_symlink("s/H2.WPM"));
  // The user's own link in the same folder keeps its documented meaning.
  s = Sh("ln -s \"$PWD/mine.wpm\" s/own.wpm && $KL -o s/own.wpm h.txt");
  EXPECT_EQ(s.status, 0) << s.output;
  EXPECT_TRUE(fs::is_symlink("s/own.wpm"));
  EXPECT_TRUE(fs::exists("mine.wpm"));
}

// A replaced file's mode carries over only from the user's own file, and
// never its setuid, setgid or sticky bits; another user's file gives the
// usual mode from the umask. Both interfaces.
TEST_F(Hostile, AReplacedFilesModeIsKeptOnlyForItsOwnerWithoutSpecialBits) {
  if (!Root()) GTEST_SKIP() << "a file of another user needs root (chown)";
  struct Case {
    const char* name;
    const char* command;  // writes NAME
    const char* owner;
    mode_t before, after;
  } cases[] = {
      {"a.wpm", "$KL -o a.wpm h.txt", "65534", 06777, 0644},
      {"B.WPM", "$KL h.txt B.WPM </dev/null", "65534", 06777, 0644},
      {"c.wpm", "$KL -o c.wpm h.txt", "0", 04750, 0750},
      {"D.WPM", "$KL h.txt D.WPM </dev/null", "0", 02640, 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string old = OldMacro(c.name);
    ASSERT_EQ(chown(c.name, uid_t(std::stoi(c.owner)), gid_t(std::stoi(c.owner))), 0);
    ASSERT_EQ(chmod(c.name, c.before), 0);
    Shell s = Sh(std::string("umask 022; ") + c.command);
    EXPECT_EQ(s.status, 0) << s.output;
    struct stat st;
    ASSERT_EQ(stat(c.name, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_NE(ReadBytes(c.name), old);
  }
}

// The destination's folder renamed to and fro while outputs are replaced:
// every output lands, and no temporary file is left behind.
TEST_F(Hostile, AFolderRenamedDuringTheWriteKeepsNoTemporaryFile) {
  Shell s = Sh("mkdir d && printf old > d/out.wpm && touch running && "
               "( while [ -e running ]; do mv d e 2>/dev/null; mv e d 2>/dev/null; done ) & "
               "i=0; while [ $i -lt 300 ]; do $KL -o d/out.wpm h.txt >/dev/null 2>&1; "
               "i=$((i+1)); done; rm running; wait; [ -d e ] && mv e d; ls -A d");
  EXPECT_EQ(s.output, "out.wpm\n");
}

// A file system without unnamed files (a FUSE mount) takes a named
// temporary file, which every signal that ends the program removes.
TEST_F(Hostile, EverySignalRemovesTheNamedTemporaryFile) {
  if (!Root()) GTEST_SKIP() << "a FUSE mount needs root";
  if (Sh("mkdir src mnt && bindfs src mnt").status != 0) GTEST_SKIP() << "bindfs cannot mount";
  for (const char* signal :
       {"INT", "TERM", "HUP", "QUIT", "USR1", "USR2", "ALRM", "PIPE", "XCPU", "VTALRM", "PROF"}) {
    SCOPED_TRACE(signal);
    // The program waits for more of its standard input with its output open.
    Shell s = Sh(std::string("rm -f p; mkfifo p; ( head -c 100000 /dev/zero | tr '\\0' a; "
                             "sleep 5 ) > p 2>/dev/null & writer=$!; "
                             "env --default-signal $KL -o mnt/out.wpm - < p & kl=$!; "
                             "n=0; until ls -A mnt | grep -q . || [ $n -gt 100 ]; do sleep 0.05; "
                             "n=$((n+1)); done; ls -A mnt | wc -l; kill -") +
                 signal + " $kl; wait $kl; echo status $?; kill $writer; ls -A mnt | wc -l");
    EXPECT_EQ(s.output.substr(0, 2), "1\n") << s.output;  // the temporary file, while it writes
    EXPECT_NE(s.output.find("status 1"), std::string::npos) << s.output;  // 128 + the signal
    EXPECT_EQ(s.output.substr(s.output.size() - 2), "0\n") << s.output;
  }
  Sh("umount mnt");
}

// A signal ignored when the program started stays ignored (nohup), also
// once a first output has been written.
TEST_F(Hostile, ASignalIgnoredAtStartStaysIgnored) {
  Shell s = Sh("mkdir o; mkfifo p; ( head -c 100000 /dev/zero | tr '\\0' a; sleep 0.5 ) > p & "
               "trap '' HUP; $KL -d o h.txt - < p > out.wpm & kl=$!; sleep 0.2; kill -HUP $kl; "
               "wait $kl; echo status $?");
  EXPECT_EQ(s.output, "status 0\n");
  EXPECT_TRUE(fs::exists("o/h.wpm"));
  EXPECT_GT(fs::file_size("out.wpm"), 200000u);
}

// Standard input is compiled as it arrives: 50 MB of it need no room in a
// TMPDIR of 2 MiB.
TEST_F(Hostile, StandardInputNeedsNoRoomInTmpdir) {
  if (!Root()) GTEST_SKIP() << "a small tmpfs needs root";
  if (Sh("mkdir t && mount -t tmpfs -o size=2m tmpfs t").status != 0)
    GTEST_SKIP() << "cannot mount a tmpfs";
  Shell s = Sh("head -c 50000000 /dev/zero | tr '\\0' a | TMPDIR=t $KL -o z.wpm - && "
               "$UNL -- z.wpm | wc -c; ls -A t | wc -l");
  Sh("umount t");
  EXPECT_EQ(s.output, "50000001\n0\n");
}

// Standard input that is a regular file is read from where it stands, for
// both programs.
TEST_F(Hostile, StandardInputIsReadFromWhereItStands) {
  WriteBytes("z.txt", "HEADER\nbody\n");
  Shell s = Sh("{ read -r h; $KL -o - - | $UNL -; } < z.txt");
  EXPECT_EQ(s.output, "body\n");
  s = Sh("$KL -o z.wpm z.txt && { printf 'PREFIX' ; cat z.wpm; } > p.wpm && "
         "{ dd bs=1 count=6 of=/dev/null 2>/dev/null; $UNL -; } < p.wpm");
  EXPECT_EQ(s.output, "HEADER\nbody\n");
}

// A dangling link as destination gets its target made, and stays a link;
// a target whose folder is missing is refused, saying so.
TEST_F(Hostile, ADanglingLinkGetsItsTargetMade) {
  Shell s = Sh("ln -s t/new.wpm d.wpm && $KL -o d.wpm h.txt");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.output, "kl: d.wpm: the folder of the link's target ./t/new.wpm does not exist\n");
  s = Sh("mkdir t && $KL -o d.wpm h.txt && ln -s T/NEW.WPM D2.WPM && mkdir T && "
         "$KL h.txt D2.WPM </dev/null");
  EXPECT_EQ(s.status, 0) << s.output;
  EXPECT_TRUE(fs::is_symlink("d.wpm"));
  EXPECT_TRUE(fs::is_symlink("D2.WPM"));
  EXPECT_EQ(ReadBytes("t/new.wpm").substr(0, 4), "\xFFWPC");
  EXPECT_EQ(ReadBytes("T/NEW.WPM").substr(0, 4), "\xFFWPC");
}

// Without /proc (a minimal container) files are written all the same, by
// root and by another user.
TEST_F(Hostile, OutputsNeedNoProc) {
  if (!Root()) GTEST_SKIP() << "a mount namespace needs root (unshare -m)";
  Shell s = Sh("chmod 777 . && unshare -m sh -c 'umount -l /proc && $KL -o np.wpm h.txt && "
               "setpriv --reuid=65534 --regid=65534 --clear-groups $KL -o np2.wpm h.txt'");
  EXPECT_EQ(s.status, 0) << s.output;
  EXPECT_EQ(ReadBytes("np.wpm"), ReadBytes("np2.wpm"));
  EXPECT_FALSE(ReadBytes("np.wpm").empty());
}

// The DOS interface replaces an old output only with a complete one: a
// signal that ends a long conversion, or kill -9, leaves it as it was.
TEST_F(Hostile, TheDosInterfaceKeepsTheOldOutputWhenEndedMidway) {
  const std::string old = OldMacro("BIG.WPM");
  Sh("truncate -s 3G BIG.TXT");  // NUL bytes, which compile to nothing
  for (const char* signal : {"TERM", "KILL"}) {
    SCOPED_TRACE(signal);
    Shell s = Sh(std::string("$KL BIG.TXT BIG.WPM </dev/null 2>/dev/null & kl=$!; sleep 0.3; "
                             "kill -") +
                 signal + " $kl; wait $kl; ls -A");
    // (the shell may say "Killed" first)
    EXPECT_EQ(s.output.substr(s.output.find("BIG.TXT")), "BIG.TXT\nBIG.WPM\nh.txt\nold.txt\n");
    EXPECT_EQ(ReadBytes("BIG.WPM"), old);
  }
}

}  // namespace
}  // namespace e2e
