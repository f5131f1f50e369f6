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
#include <sstream>
#include <thread>

#include "tests/e2e/shell.h"
#include "tests/support/file_bytes.h"
#include "tests/support/macro_image.h"
#include "tests/support/macro_round_trip.h"
#include "tests/support/scratch_dir.h"
#include "text/cp437.h"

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
  EXPECT_NE(s.output.find("bad.txt:1:9: error: U+20AC '\xE2\x82\xAC' is not in code page 437"),
            std::string::npos)
      << s.output;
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

// The recipe as README gives it, in a repository whose macros are named in
// both cases.
TEST_F(UnixJourney, GitDiffShowsTheChangedListingLine) {
  const char* source = std::getenv("KL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::string recipe;
  std::istringstream readme(ReadBytes(std::string(source) + "/README.md"));
  for (std::string line; std::getline(readme, line);)
    if (line.find(">> .gitattributes") != std::string::npos) recipe = line;
  ASSERT_NE(recipe, "") << "README gives no .gitattributes line";
  WriteBytes("m.txt", "{DESCRIPTION}Letter~\nDear Sir,{ENTER}\nYours{ENTER}\n");
  Shell s =
      Sh("git init -q repo && cd repo && git config user.email t@t && git config user.name t && " +
         recipe +
         " && git config diff.wpm.textconv \"$UNL --\" && "
         "$KL -o lower.wpm ../m.txt && $KL -o UPPER.WPM ../m.txt && git add . && "
         "git commit -qm one && sed 's/Dear Sir/Dear Madam/' ../m.txt > ../n.txt && "
         "$KL -o lower.wpm ../n.txt && $KL -o UPPER.WPM ../n.txt && git diff --no-color");
  ASSERT_EQ(s.status, 0) << s.output;
  for (const char* name : {"lower.wpm", "UPPER.WPM"}) {
    const size_t at = s.output.find(std::string("+++ b/") + name);
    ASSERT_NE(at, std::string::npos) << s.output;
    const std::string diff = s.output.substr(at, s.output.find("diff --git", at) - at);
    EXPECT_NE(diff.find("\n-Dear Sir,{Enter}\n+Dear Madam,{Enter}\n"), std::string::npos)
        << name << ":\n"
        << s.output;
  }
}

// What a shell makes of the DOS command line: a hand-written source in the
// place of UNL's default output is kept, a wildcard expanded into several
// names converts nothing, and an absolute host path is the Unix interface's.
TEST_F(UnixJourney, TheDosCommandLineFromAShellLosesNothing) {
  WriteBytes("hello.txt", "{:}my notes~Hello{ENTER}\n");
  WriteBytes("b.txt", "Bye\n");
  WriteBytes("c.txt", "See\n");
  Shell s = Sh("$KL -- hello.txt && $UNL hello.wpm < /dev/null > /dev/null 2>&1; cat hello.txt; "
               "$KL hello.txt b.txt < /dev/null > /dev/null 2>&1; cat b.txt; "
               "$KL *.txt < /dev/null | tail -n 1; ls; "
               "rm hello.wpm && $KL \"$PWD/hello.txt\"; echo \"status $?\"; ls hello.wpm");
  EXPECT_EQ(s.output,
            "{:}my notes~Hello{ENTER}\nBye\n"
            "More than two names: the shell may have expanded a wildcard. Quote it (kl '*.TXT') "
            "or use kl -- FILE...\r\n"
            "b.txt\nc.txt\nhello.txt\nhello.wpm\nstatus 0\nhello.wpm\n");
}

// cmake --install puts the completion files where bash and zsh look, and
// bash completes the options of each program from them.
TEST_F(UnixJourney, ShellCompletionIsInstalledAndCompletes) {
  Shell s =
      Sh("cmake --install '" BUILD_DIR "' --prefix \"$PWD/inst\" > /dev/null && cd inst/share && "
         "ls bash-completion/completions && ls zsh/site-functions && "
         "bash -c '. bash-completion/completions/kl; "
         "COMP_WORDS=(kl --ver); COMP_CWORD=1; _kl_unl; echo \"${COMPREPLY[*]}\"; "
         "COMP_WORDS=(unl --d); _kl_unl; echo \"${COMPREPLY[*]}\"; "
         "COMP_WORDS=(kl --encoding \"\"); COMP_CWORD=2; _kl_unl; echo \"${COMPREPLY[*]}\"'");
  EXPECT_EQ(s.output, "kl\nunl\n_kl_unl\n--version\n--directory --document\nauto utf-8 cp437\n");
}

// The man pages as mandoc reads them: no warning, a date it can parse.
TEST_F(UnixJourney, ManPagesReadWithoutAWarning) {
  const char* source = std::getenv("KL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  Shell s = Sh(std::string("cd '") + source + "/man' && mandoc -T lint -W warning kl.1 unl.1");
  EXPECT_EQ(s.status, 0) << s.output;
  EXPECT_EQ(s.output, "");
}

// Through a pipe the places are counted as the text arrives; a stream read
// past the start it keeps names its first fault, and is not read again.
TEST_F(UnixJourney, MessagesOfAStreamReadOnce) {
  Shell s =
      Sh("printf '{DESCRIPTION}d~\\na{FOO}\\n' | $KL -n -; "
         "printf '5\\342\\202\\254 \\351{FOO}\\n' | $KL -n -; "
         "(head -c 200000 /dev/zero | tr '\\0' a; printf '\\n5\\342\\202\\254\\n') | $KL -n -; "
         "(head -c 200000 /dev/zero | tr '\\0' a; printf '\\n5\\351\\n') | $KL -n -");
  EXPECT_EQ(s.output, "<stdin>:2:2: warning: unknown code {FOO}\n"
                      "<stdin>:1:4: warning: not UTF-8; read as code page 437\n"
                      "<stdin>:1:7: warning: unknown code {FOO}\n"
                      "<stdin>:2:2: error: U+20AC '\xE2\x82\xAC' is not in code page 437\n"
                      "<stdin>:2:2: error: not valid UTF-8, and a stream is read only once: give "
                      "--encoding=cp437\n");
}

// The checks for a terminal, in a terminal: script(1) gives the commands a
// pseudo-terminal as standard output.
TEST_F(UnixJourney, NothingBinaryIsWrittenToATerminal) {
  WriteBytes("m.txt", "Hi{ENTER}\n");
  ASSERT_EQ(Sh("$KL -o m.wpm m.txt").status, 0);
  Shell s = Sh("script -qec '$UNL -w -o - m.wpm; echo \"status $?\"; "
               "$UNL -w -d out - < m.wpm; echo \"status $?\"; "
               "$KL - < m.txt; echo \"status $?\"' /dev/null");
  EXPECT_EQ(
      s.output,
      "unl: a document is not written to a terminal; give -o FILE or -d DIR; try 'unl --help'\r\n"
      "status 2\r\n"
      "unl: a document is not written to a terminal; give -o FILE or -d DIR; try 'unl --help'\r\n"
      "status 2\r\n"
      "kl: a macro is not written to a terminal; give -o FILE; try 'kl --help'\r\n"
      "status 2\r\n");
}

// A full device takes nothing: every output says so and fails.
TEST_F(UnixJourney, AWriteErrorOnStandardOutputFails) {
  WriteBytes("m.txt", "Hi{ENTER}\n");
  ASSERT_EQ(Sh("$KL -o m.wpm m.txt").status, 0);
  for (const char* command : {"$KL --help", "$KL -V", "$UNL --version", "$KL -o - m.txt",
                              "$UNL -- m.wpm", "$UNL -w -o - m.wpm"}) {
    Shell s = Sh(std::string(command) + " > /dev/full");
    EXPECT_EQ(s.status, 1) << command;
    EXPECT_NE(s.output.find("<stdout>: No space left on device"), std::string::npos)
        << command << ": " << s.output;
  }
}

// A listing document saved as text by LibreOffice and by wpd2text (the same
// library) compiles back to the macro: every code page 437 character and
// every name of more than one word.
TEST_F(UnixJourney, AListingDocumentSavedAsTextCompilesBack) {
  if (Sh("command -v soffice && command -v wpd2text").status != 0)
    GTEST_SKIP() << "LibreOffice or wpd2text missing (tools/bootstrap installs them)";
  std::vector<uint16_t> words;
  for (int w = 1; w <= 0xFFFF; ++w) words.push_back(uint16_t(w));
  WriteBytes("all.wpm", testing_support::MacroImage("", words));
  // A line may not begin with a blank: LibreOffice drops it.
  std::string characters = "x";
  for (int b = 0x20; b <= 0xFE; ++b) {
    if (b == 0x7F) continue;
    characters += b == '{' ? "{{" : b == '}' ? "}}" : platform::Cp437ToUtf8(uint8_t(b));
  }
  for (int b = 1; b < 0x20; ++b) characters += "{" + std::to_string(b) + "}";
  WriteBytes("chars.txt", "{DESCRIPTION}Every character~\n" + characters + "\n");
  Shell s = Sh("$UNL -- all.wpm | grep -o '{[A-Za-z][^{}]* [^{}]*}' | grep -v '^{ALT }$' | sort -u"
               " > names.txt && cat chars.txt names.txt > every.txt && wc -l < names.txt && "
               "$KL -o every.wpm every.txt && $UNL -w -o every.wp every.wpm && "
               "soffice -env:UserInstallation=file://$PWD/profile --headless "
               "--convert-to txt:Text --outdir lo every.wp > /dev/null 2>&1 && "
               "wpd2text every.wp > wpd.txt && "
               "$KL -o lo.wpm lo/every.txt && $KL -o wpd.wpm wpd.txt && "
               "cmp every.wpm lo.wpm && cmp every.wpm wpd.wpm");
  EXPECT_EQ(s.status, 0) << s.output;
  EXPECT_GT(std::stoi(s.output), 700) << s.output;
  // The macro check has its say about a list of names; nothing is unknown.
  EXPECT_EQ(s.output.find("unknown code"), std::string::npos) << s.output;
  EXPECT_EQ(s.output.find("error:"), std::string::npos) << s.output;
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
