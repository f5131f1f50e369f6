/*
 * Drives UNL end to end: a test writes macro files into a scratch directory, runs RunUnloom on a
 * DOS command tail, then checks the output files, the recorded boxes or the FINISHED! line. Each
 * run gets a new machine and keyboard, so only the directory, the presenter and the finished flag
 * pass from one run to the next within a test. The last test compares the two output modes with
 * each other, reading the document through an outside converter and reducing both sides to a
 * common plain form.
 */
#include "dos/unloom.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "dos/machine/dos_names.h"
#include "dos/terminal/keyboard.h"
#include "lister/text_output.h"
#include "posix/program_end.h"
#include "tests/support/macro_image.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script_keyboard.h"
#include "tests/support/test_machine.h"

namespace programs {
namespace {

namespace fs = std::filesystem;

class UnloomRun : public testing::Test {
 protected:
  std::string Dos(const std::string& name) const {
    return platform::DosFromHost(dir_.path() + "/" + name);
  }
  void Put(const std::string& name, const std::string& bytes) const { dir_.Write(name, bytes); }
  std::string Get(const std::string& name) const { return dir_.Read(name); }
  bool Exists(const std::string& name) const { return dir_.Exists(name); }

  // Runs UNL with the command tail to its end; keys answer its boxes.
  void Run(const std::string& tail, std::initializer_list<int> keys = {}) {
    testing_support::ScriptKeyboard keyboard(keys);
    std::ostringstream out;
    platform::Machine machine(keyboard, presenter_, out);
    machine.programDirectory = "C:\\USR\\BIN\\";
    machine.commandTail = tail;
    // The program leaves by throwing ProgramEnd even when it succeeds; the machine outlives the
    // throw, so its screen can still be read below.
    EXPECT_THROW(RunUnloom(machine), platform::ProgramEnd);
    finished_ = machine.screen.RowText(12).find("FINISHED!") != std::string::npos;
  }

  testing_support::ScratchDir dir_;
  testing_support::RecordingPresenter presenter_;
  bool finished_ = false;
};

// The words take different paths: 0x0082 becomes {0,130} in a document (set 0, number 0x82) and
// the byte 82 in ASCII, while 0x0126 becomes C0 26 01 C0, low byte first, or the ASCII output's
// byte 80.
const std::string kMacro =
    testing_support::MacroImage("Two lines", {'A', 0x800B, 0x000A, 0x0009, 0xFE80, 0x0082, 0x0126});

TEST_F(UnloomRun, WritesADocumentBesideTheMacro) {
  Put("two.wpm", kMacro);
  Run(Dos("TWO"));  // .WPM added, the text file named after it
  EXPECT_TRUE(finished_);
  EXPECT_EQ(presenter_.BoxLines(), "");
  const std::string prefix(lister::kDocumentPrefix.begin(), lister::kDocumentPrefix.end());
  // The literal is split before EOL because E is a hex digit and would be taken into the \xA0
  // escape; the tab's nine bytes need an explicit length because of their zeros.
  EXPECT_EQ(Get("TWO.TXT"), prefix + "{DESCRIPTION}Two lines~\nA{Del\xA0to\xA0" "EOL}\n" +
                                std::string("\xC1\0\0\0\0\0\0\0\xC1", 9) + "{ALT\xA0 }{0,130}" +
                                "\xC0\x26\x01\xC0");
}

// The default document output over a hand-written source of the same base
// name is asked about and kept; a document there is replaced.
TEST_F(UnloomRun, ADefaultOutputThatIsNoDocumentIsKept) {
  Put("two.wpm", kMacro);
  Put("two.txt", "{:}my comments~A");
  Run(Dos("TWO.WPM"));
  EXPECT_EQ(Get("two.txt"), "{:}my comments~A");
  EXPECT_FALSE(finished_);
  // The first run creates NEW.TXT as a document and the second replaces it, with no key scripted
  // for either.
  Run(Dos("TWO.WPM") + " " + Dos("NEW.TXT"));
  Run(Dos("TWO.WPM") + " " + Dos("NEW.TXT"));
  EXPECT_TRUE(finished_);
  Run("/A " + Dos("TWO.WPM"));  // a text output may replace a text
  EXPECT_TRUE(Get("two.txt").starts_with("{DESCRIPTION}Two lines~"));
}

TEST_F(UnloomRun, WritesAsciiToTheNamedFile) {
  Put("TWO.WPM", kMacro);
  Run("/a " + Dos("TWO.WPM") + " " + Dos("list.asc"));
  EXPECT_TRUE(finished_);
  // Unlike the document, this output has no prefix, ends lines with CR LF and uses plain spaces
  // and a real tab.
  EXPECT_EQ(Get("LIST.ASC")  /* the command line is read in upper case */, "{DESCRIPTION}Two lines~\r\nA{Del to EOL}\r\n\t{ALT \x80}\x82\x80");
  EXPECT_FALSE(Exists("TWO.TXT"));
}

TEST_F(UnloomRun, AnEmptyFileIsReportedAndMakesNoText) {
  Put("EMPTY.WPM", "");
  Run(Dos("EMPTY.WPM"), {'x'});
  EXPECT_NE(presenter_.BoxLines().find("^EMPTY FILE^"), std::string::npos) << presenter_.BoxLines();
  EXPECT_FALSE(Exists("EMPTY.TXT"));
}

TEST_F(UnloomRun, WhatIsNoMacroIsRefusedAndMakesNoText) {
  // Macros and documents share the FF WPC signature, so the refusal has to rest on later bytes.
  Put("NOTE.WPM", std::string("\xFFWPC\x4C\0\0\0\x01\x0A", 10));  // a document
  Run(Dos("NOTE.WPM"), {'x'});
  EXPECT_NE(presenter_.BoxLines().find("NOTE.WPM does not appear to be a WordPerfect 5.x macro.  "),
            std::string::npos)
      << presenter_.BoxLines();
  EXPECT_FALSE(Exists("NOTE.TXT"));
}

// An independent reader of documents: libwpd's text converter.
fs::path Wpd2Text() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && fs::exists(fs::path(dir) / "wpd2text")) return fs::path(dir) / "wpd2text";
  return {};
}

std::string Output(const std::string& command) {
  std::string text;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
    pclose(pipe);
  }
  return text;
}

// Text as both sides can give it: no tabs, no CR, no trailing line ends,
// characters outside ASCII as "?" (a listed {set,number} form among them).
std::string Comparable(std::string text, bool utf8) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because with a signed char no byte would pass the 0x80 tests.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t' || c == '\r') continue;
    // A UTF-8 no-break space is C2 A0; it must be caught before the general branch, which would
    // turn it into a question mark where the listing has a plain space.
    if (utf8 && c == 0xC2 && i + 1 < text.size() && text[i + 1] == '\xA0') {
      plain += ' ';
      ++i;
    } else if (c >= 0x80) {
      // In UTF-8 only the lead byte counts, so C3 A9 gives one question mark, not two; in the
      // listing each high byte is a character of its own.
      if (!utf8 || c >= 0xC0) plain += '?';
    } else {
      plain += char(c);
    }
  }
  // A{1,38} becomes A?, but {{1,38} is left alone: the character before the match may not be
  // another brace.
  if (!utf8) plain = std::regex_replace(plain, std::regex("([^{]|^)\\{[0-9]+,[0-9]+\\}"), "$1?");
  while (!plain.empty() && plain.back() == '\n') plain.pop_back();
  return plain;
}

TEST_F(UnloomRun, AnIndependentReaderSeesTheAsciiListingInTheDocument) {
  const fs::path reader = Wpd2Text();
  if (reader.empty()) GTEST_SKIP() << "wpd2text (libwpd-tools) is not installed";
  // Words that both modes give alike, tabs and hard spaces aside.
  const std::string own = testing_support::MacroImage(
      "Reader",
      {0x8008, 'x', '{', '}', 0x0009, 0xFC15, 0x000A, 0xFF07, 0xFD0C, 0x0126, 0x0150, 0x8062});
  std::vector<std::pair<std::string, std::string>> macros = {{"OWN", own}};
  const char* source = std::getenv("KL_SOURCE_DIR");
  const fs::path corpus = source ? fs::path(source) / ".." / "shared" / "corpus" / "wpm" : fs::path();
  if (!corpus.empty() && fs::is_directory(corpus))
    for (const auto& entry : fs::directory_iterator(corpus)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      macros.emplace_back(entry.path().stem().string(), bytes.str());
    }
  for (size_t i = 0; i < macros.size(); ++i) {
    SCOPED_TRACE(macros[i].first);
    // Short numbered names fit DOS's 8.3 limit whatever the corpus file was called; macro 0 gives
    // M0.WPM, M0.TXT and M0.ASC.
    const std::string name = "M" + std::to_string(i);
    Put(name + ".WPM", macros[i].second);
    Run(Dos(name + ".WPM"));
    Run("/A " + Dos(name + ".WPM") + " " + Dos(name + ".ASC"));
    const std::string document =
        Output(reader.string() + " '" + dir_.path() + "/" + name + ".TXT" + "'");
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(Comparable(document, true), Comparable(Get(name + ".ASC"), false));
  }
}

}  // namespace
}  // namespace programs
