/*
 * Runs the whole program on files in a scratch directory and checks what it leaves there, the
 * boxes it showed and one screen row. Each Run builds a new machine and expects a ProgramEnd
 * exception, so whatever a test wants from the machine has to be copied out before Run returns.
 * The presenter belongs to the fixture and gathers boxes over several runs, which is why tests
 * that run more than once clear it in between.
 */
#include "dos/keyloom.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dos/machine/dos_names.h"
#include "dos/machine/machine.h"
#include "dos/terminal/keyboard.h"
#include "dos/terminal/presenter.h"
#include "posix/program_end.h"
#include "tests/support/macro_image.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script_keyboard.h"
#include "tests/support/test_machine.h"

namespace programs {
namespace {

using testing_support::MacroImage;

class KeyloomRun : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& bytes) { dir_.Write(name, bytes); }
  // The marker tells a file that was never written from one that is empty.
  std::string Read(const std::string& name) {
    return dir_.Exists(name) ? dir_.Read(name) : "<missing>";
  }
  // Runs KL with the command tail; the keys answer its boxes.
  void Run(const std::string& tail, std::initializer_list<int> keys = {}) {
    testing_support::ScriptKeyboard keyboard(keys);
    std::ostringstream out;
    platform::Machine machine(keyboard, presenter_, out);
    machine.programDirectory = dosDir_;
    machine.commandTail = tail;
    EXPECT_THROW(RunKeyloom(machine), platform::ProgramEnd);
    screenRow12_ = machine.screen.RowText(12);
  }

  // Must stay ahead of dosDir_, whose initializer reads its path.
  testing_support::ScratchDir dir_;
  std::string dosDir_ = platform::DosFromHost(dir_.path()) + "\\";
  std::string screenRow12_;
  testing_support::RecordingPresenter presenter_;
};

// An unknown code is compiled as text, listed in kl.err under the source's
// name and announced in the summary box; "{" as the last byte is one with an
// empty report text.
TEST_F(KeyloomRun, UnknownCodesAreCompiledAsTextAndReported) {
  struct Case {
    const char* source;
    std::vector<uint16_t> words;
    const char* reportLine;
  };
  // {HOME} becomes the single word 0x8008 and CR LF the single word 0x0A, while the unknown {FOO}
  // stays as its five characters.
  const Case cases[] = {
      {"Hi{HOME}{FOO}\r\n", {'H', 'i', 0x8008, '{', 'F', 'O', 'O', '}', 0x0A}, "{FOO}"},
      {"abc{", {'a', 'b', 'c', '{'}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // A report left by the first case would be appended to and fail the exact comparison below.
    // Removing a name that does not exist is no error.
    for (const char* name : {"kl.err", "KL.ERR", "SRC.WPM"})
      std::filesystem::remove(dir_.path() + "/" + name);
    presenter_.boxes.clear();
    Write("src.txt", c.source);
    Run(dosDir_ + "SRC.TXT");
    EXPECT_EQ(Read("SRC.WPM"), MacroImage("", c.words));
    EXPECT_EQ(Read("kl.err"), "The following possible errorcodes were found in " + dosDir_ +
                                  "SRC.TXT:\r\n" + c.reportLine + "\r\n");
    ASSERT_FALSE(presenter_.boxes.empty());
    EXPECT_EQ(presenter_.boxes.back(),
              "Please check your source code.  An unknown code was found.  See " + dosDir_ +
                  "KL.ERR for details.");
  }
}

TEST_F(KeyloomRun, CleanSourceWithDestinationAndNoReport) {
  Write("a.txt", "x\x1A");
  Run("/N " + dosDir_ + "A.TXT " + dosDir_ + "OUT.WPM");
  EXPECT_EQ(Read("OUT.WPM"), MacroImage("", {'x'}));
  EXPECT_EQ(Read("kl.err"), "<missing>");
  EXPECT_TRUE(presenter_.boxes.empty());
  EXPECT_NE(screenRow12_.find(" FINISHED! "), std::string::npos);
}

// A command-line destination that holds no macro (a source a shell put
// there) is asked about; with nobody to answer, it is kept. A macro there is
// replaced as before.
TEST_F(KeyloomRun, ACommandLineDestinationThatIsNoMacroIsKept) {
  Write("a.txt", "A");
  Write("b.txt", "B, a source");
  Run("/N " + dosDir_ + "A.TXT " + dosDir_ + "B.TXT");
  EXPECT_EQ(Read("b.txt"), "B, a source");
  ASSERT_FALSE(presenter_.boxes.empty());
  EXPECT_EQ(presenter_.boxes.front(), "Press ^ENTER^ to select " + dosDir_ +
                                          "B.TXT as your new macro file.  Be aware, however, that "
                                          "the present contents of the macro will be overwritten.  "
                                          "Press any other key to edit the file name.");
  // Now the destination holds a macro, so it is replaced without a box. The command line says
  // B.WPM, yet the existing b.wpm is the file that changes.
  Write("b.wpm", MacroImage("", {'o', 'l', 'd'}));
  presenter_.boxes.clear();
  Run("/N " + dosDir_ + "A.TXT " + dosDir_ + "B.WPM");
  EXPECT_EQ(Read("b.wpm"), MacroImage("", {'A'}));
  EXPECT_TRUE(presenter_.boxes.empty());
}

TEST_F(KeyloomRun, NoReportStillCountsInTheSummary) {
  // Neither name is known, so the count is 2 and the plural wording is used, ending there because
  // /n leaves no file to refer to.
  Write("a.txt", "{A1}{B2}");
  Run("/n " + dosDir_ + "A.TXT");
  EXPECT_EQ(Read("kl.err"), "<missing>");
  ASSERT_FALSE(presenter_.boxes.empty());
  EXPECT_EQ(presenter_.boxes.back(), "Please check your source code; 2 unknown codes were found.  ");
}

TEST_F(KeyloomRun, RefusalsAndEmptyFiles) {
  // The length 17 keeps the zero bytes, at the first of which a plain literal would end. This
  // header differs from the one in CompilesADocument in one byte, 0x07 instead of 0 at offset 12.
  struct Case {
    const char* name;
    std::string bytes;
    std::string inBox;
  } cases[] = {
      {"MAC.DAT", MacroImage("", {'x'}), " does not appear to be a WordPerfect 5.x document.  "},
      {"SECRET.WP", std::string("\xFFWPC\x10\0\0\0\x01\x0A\0\0\x07\0\0\0x", 17),
       " has been encrypted and I can't read it.  "},
      {"EMPTY.TXT", "", "EMPTY FILE"},
  };
  for (const Case& c : cases) {
    presenter_.boxes.clear();
    Write(c.name, c.bytes);
    Run(dosDir_ + c.name, {'x'});  // any key but Esc carries on
    ASSERT_FALSE(presenter_.boxes.empty()) << c.name;
    EXPECT_NE(presenter_.boxes.front().find(c.inBox), std::string::npos)
        << c.name << ": " << presenter_.boxes.front();
    // The default output takes the source's base name, so MAC.DAT would give MAC.WPM; a refusal
    // must not create it.
    std::string output = std::filesystem::path(c.name).stem().string() + ".WPM";
    EXPECT_EQ(Read(output), "<missing>") << c.name;
  }
  EXPECT_EQ(Read("MAC.DAT"), MacroImage("", {'x'}));  // the refused source is left alone
}

TEST_F(KeyloomRun, CompilesADocument) {
  std::string doc("\xFFWPC\x10\0\0\0\x01\x0A\0\0\0\0\0\0", 16);
  // Between the two 0xC0 bytes the low byte comes first: 0x41 0x01 gives the word 0x0141. {Home}
  // gives 0x8008 just as {HOME} does.
  Write("d.wp", doc + "A\xC0\x41\x01\xC0\x0A{Home}");
  Run(dosDir_ + "D.WP");
  EXPECT_EQ(Read("D.WPM"), MacroImage("", {'A', 0x0141, 0x0A, 0x8008}));
}

}  // namespace
}  // namespace programs
