// The Unix interfaces of the real binaries as scripts, make and git use
// them: a shell in a scratch folder, the programs as KL and UNL.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/e2e/shell.h"
#include "tests/support/file_bytes.h"
#include "tests/support/macro_image.h"
#include "tests/support/macro_round_trip.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadBytes;
using testing_support::WriteBytes;

class UnixJourney : public ::testing::Test {
 protected:
  testing_support::ScratchDir dir;
};

TEST_F(UnixJourney, EditAListingInAnEditorsWayAndCompileItBack) {
  WriteBytes("hello.txt", "{DESCRIPTION}Gr\xC3\xBC\xC3\x9F" "e~\nHello, world!{HOME}{BLOCK}{END}{BOLD}{ENTER}\n");
  Shell s = Sh("$KL -- hello.txt && $UNL -- hello.wpm > listing.txt && "
               "sed -i 's/world/there/' listing.txt && printf 'Bye\\n' >> listing.txt && "
               "$KL -o edited.wpm listing.txt && $UNL -- edited.wpm");
  ASSERT_EQ(s.status, 0) << s.output;
  EXPECT_EQ(s.output, "{DESCRIPTION}Gr\xC3\xBC\xC3\x9F" "e~\nHello, there!{Home}{Block}{End}{Bold}{Enter}\nBye\n");
  // Listed and compiled back without an edit: the same bytes.
  s = Sh("$UNL -- hello.wpm | $KL - > again.wpm && cmp hello.wpm again.wpm && "
         "$UNL --crlf hello.wpm | $KL -o crlf.wpm - && cmp hello.wpm crlf.wpm");
  EXPECT_EQ(s.status, 0) << s.output;
  // A loop over several files, and the exit status of a failed one.
  s = Sh("mkdir out && printf 'A\\n' > a.txt && printf 'B\\n' > b.txt && "
         "for f in a.txt b.txt missing.txt; do $KL -d out \"$f\" || echo \"failed: $f\"; done; ls out");
  EXPECT_EQ(s.output, "kl: missing.txt: No such file or directory\nfailed: missing.txt\na.wpm\nb.wpm\n");
}

TEST_F(UnixJourney, MakeStopsOnAFailedCompile) {
  WriteBytes("Makefile", "all: good.wpm bad.wpm\n%.wpm: %.txt\n\t\"$$KL\" -o $@ $<\n");
  WriteBytes("good.txt", "Fine{ENTER}\n");
  WriteBytes("bad.txt", "Price: 5\xE2\x82\xAC\n");
  Shell s = Sh("make -s");
  EXPECT_NE(s.status, 0);
  EXPECT_NE(s.output.find("bad.txt:1:9: error: a character that code page 437 lacks"),
            std::string::npos) << s.output;
  EXPECT_TRUE(fs::exists("good.wpm"));
  EXPECT_FALSE(fs::exists("bad.wpm"));
  WriteBytes("bad.txt", "Price: 5 EUR\n");
  EXPECT_EQ(Sh("make -s").status, 0);
  EXPECT_TRUE(fs::exists("bad.wpm"));
}

// The issue's own example, then make with warnings as errors: the macro
// whose {IF} has no {END IF} is not made until it is mended.
TEST_F(UnixJourney, MacroCheckWarnsAndMakeStopsOnAWarning) {
  Shell s = Sh("printf '{IF}{VAR 1}=1\\nHello{END IF}\\n{WHILE}1~x\\n' | $KL -n -");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.output,
            "<stdin>:1:1: warning: argument 1 of {IF} (expr) is still open at the end of the "
            "macro; is a \"~\" missing?\n"
            "<stdin>:2:6: warning: {END IF} inside argument 1 of {IF}; is a \"~\" missing before "
            "it?\n"
            "<stdin>:1:1: note: {IF} begins here\n");
  WriteBytes("Makefile", "all: menu.wpm\n%.wpm: %.txt\n\t\"$$KL\" --warnings=error -o $@ $<\n");
  WriteBytes("menu.txt", "{IF}{VAR 1}=1~Hello\n");
  s = Sh("make -s");
  EXPECT_NE(s.status, 0);
  EXPECT_NE(s.output.find("menu.txt:1:1: warning: {IF} without {END IF}"), std::string::npos)
      << s.output;
  EXPECT_FALSE(fs::exists("menu.wpm"));
  WriteBytes("menu.txt", "{IF}{VAR 1}=1~Hello{END IF}\n");
  EXPECT_EQ(Sh("make -s").status, 0);
  s = Sh("$UNL --check menu.wpm");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.output, "");
}

TEST_F(UnixJourney, GitDiffShowsTheChangedListingLine) {
  WriteBytes("m.txt", "{DESCRIPTION}Letter~\nDear Sir,{ENTER}\nYours{ENTER}\n");
  Shell s = Sh("git init -q repo && cd repo && git config user.email t@t && git config user.name t && "
               "echo '*.wpm diff=wpm' > .gitattributes && "
               "git config diff.wpm.textconv \"$UNL --\" && "
               "$KL -o m.wpm ../m.txt && git add . && git commit -qm one && "
               "sed 's/Dear Sir/Dear Madam/' ../m.txt | $KL -o m.wpm - && git diff --no-color");
  ASSERT_EQ(s.status, 0) << s.output;
  EXPECT_NE(s.output.find("\n-Dear Sir,{Enter}\n+Dear Madam,{Enter}\n"), std::string::npos)
      << s.output;
}

// Listed and compiled back by the programs themselves, through pipes and
// files, LF and CR LF: every nonzero word, and every corpus macro's body.
TEST_F(UnixJourney, EveryWordAndEveryCorpusMacroComeBack) {
  std::vector<uint16_t> words;
  for (int w = 1; w <= 0xFFFF; ++w) words.push_back(uint16_t(w));
  WriteBytes("all.wpm", testing_support::MacroImage("All the words", words));
  Shell s = Sh("$UNL -- all.wpm > all.txt && $KL all.txt -o back.wpm && cmp all.wpm back.wpm && "
               "$UNL --crlf all.wpm | $KL - > crlf.wpm && cmp all.wpm crlf.wpm && "
               "sed 's/$/\r/' all.txt > dos.txt && $KL -o dos.wpm dos.txt && cmp all.wpm dos.wpm && "
               "$UNL -w -o all.doc all.wpm && $KL all.doc -o doc.wpm && cmp all.wpm doc.wpm");
  EXPECT_EQ(s.status, 0) << s.output.substr(0, 2000);
  const auto corpus = testing_support::CorpusFiles("wpm");
  if (corpus.empty()) GTEST_SKIP() << "no corpus beside the sources";
  EXPECT_EQ(corpus.size(), 8u);
  for (const auto& [name, bytes] : corpus) {
    WriteBytes("corpus.wpm", bytes);
    Sh("$UNL -- corpus.wpm | $KL -o corpus-back.wpm -");
    EXPECT_EQ(testing_support::ParseMacro(ReadBytes("corpus-back.wpm")).body,
              testing_support::ParseMacro(bytes).body) << name;
  }
}

// A conversion killed in mid-write leaves the old output and nothing else.
TEST_F(UnixJourney, KillInMidWriteLeavesTheOldFile) {
  std::string line = "A line of a long macro with {HOME} and {VAR 1} in it.{ENTER}\r\n";
  {
    std::ofstream big("big.txt", std::ios::binary);
    for (int i = 0; i < 3 * 1024 * 1024; ++i) big << line;
  }
  WriteBytes("big.wpm", "the old macro");
  pid_t pid = fork();
  if (pid == 0) {
    execl(KL_BINARY, KL_BINARY, "-o", "big.wpm", "big.txt", nullptr);
    _exit(127);
  }
  // Wait until the program holds an output file open in this folder.
  bool writing = false;
  for (int i = 0; i < 2000 && !writing; ++i) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
      std::string target = fs::read_symlink(fd.path(), ec).string();
      if (target.starts_with(dir.path()) && target.find("big.txt") == std::string::npos) writing = true;
    }
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(writing) << "the output was never opened";
  ASSERT_TRUE(WIFSIGNALED(status)) << "finished before the kill";
  EXPECT_EQ(ReadBytes("big.wpm"), "the old macro");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"big.txt", "big.wpm"}));
}

}  // namespace
}  // namespace e2e
