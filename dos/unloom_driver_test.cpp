/*
 * Runs the macro test and the listing loop on real files in a scratch folder, with a test machine
 * in place of keyboard and screen. The fixture opens each pair in the order the loop relies on:
 * source, macro test, then destination. One test breaks a listing midway and lists the same macro
 * again; the other covers sources that are turned down.
 */
#include "dos/unloom_driver.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dos/machine/dos_names.h"
#include "dos/terminal/keyboard.h"
#include "tests/support/macro_image.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script_keyboard.h"
#include "tests/support/test_machine.h"

namespace lister {
namespace {

using testing_support::MacroImage;

namespace fs = std::filesystem;

dos::ProgramTexts Texts() {
  // The empty braces give every field not set below its default value.
  dos::ProgramTexts t{};
  t.productName = "Unloom";
  t.keyHintPrefix = "Press ^ESC^ to quit or any other key to ";
  t.outputExtension = ".TXT";
  return t;
}
const dos::ProgramTexts kTexts = Texts();

class Hooks : public dos::ProgramHooks {
 public:
  explicit Hooks(ListerRun& run) : run_(run) {}
  dos::SourceVerdict ExamineSource(dos::FrontEnd& fe, std::string& text) override {
    return TestMacro(fe, run_, text);
  }

 private:
  ListerRun& run_;
};

// A sink whose writes fail as a device failure would.
class FailingSink : public TextSink {
 public:
  explicit FailingSink(platform::ErrorState& error) : error_(error) {}
  // The bytes are dropped and only the error state changes, which is where ListMacro looks after
  // each block.
  void Write(const uint8_t*, size_t) override { error_.Override(platform::ErrorState::kCritical); }

 private:
  platform::ErrorState& error_;
};

class ListMacroTest : public testing::Test {
 protected:
  ListMacroTest() : run(machine.files), hooks(run), fe(machine, kTexts, hooks) {
    tm.keys.Type('x');
  }
  // The buffers must be there before any block is read, so a failure stops the test here.
  void SetUp() override { ASSERT_TRUE(run.ObtainBuffers()); }

  std::string Dos(const std::string& name) {
    return platform::DosFromHost(dir.path() + "/" + name);
  }
  std::string Get(const std::string& name) { return dir.Read(name); }
  // Opens a pair as the file selection does.
  void Open(const std::string& source, const std::string& destination) {
    ASSERT_TRUE(machine.files.OpenRead(platform::Files::kSource, Dos(source)));
    // The test also reads the first block into run.block, so it has to come before ListMacro.
    ASSERT_EQ(TestMacro(fe, run, run.block).kind, dos::SourceVerdict::kAccepted);
    ASSERT_TRUE(machine.files.Create(platform::Files::kDestination, Dos(destination)));
  }

  // The order of these members matters: run takes its files from machine, hooks refers to run, and
  // fe is built from machine and hooks.
  testing_support::ScratchDir dir;
  testing_support::TestMachine tm;
  platform::Machine& machine = tm.machine;
  ListerRun run;
  Hooks hooks;
  dos::FrontEnd fe;
};

TEST_F(ListMacroTest, AnErrorAfterABlockIsReportedAndTheNextFileStartsAfresh) {
  std::vector<macro::Word> body(12000, 'w');
  body[3000] = 0x806E;
  std::string macro = MacroImage("Long", body);
  // Dropping byte 59 moves what stood at offset 60 down to 59, and byte 4 is then set to that same
  // number.
  macro = macro.substr(0, 59) + macro.substr(60);  // an odd body start: bytes carried between blocks
  macro[4] = 59;
  dir.Write("M.WPM", macro);

  Open("M.WPM", "FIRST.TXT");
  FailingSink failing(machine.error);
  // The lister writes through this pointer, so swapping it is enough to make the listing fail.
  run.lister.output.sink = &failing;
  EXPECT_FALSE(ListMacro(fe, run));
  EXPECT_NE(tm.presenter.BoxLines().find("^DOS ACCESS ERROR^"), std::string::npos)
      << tm.presenter.BoxLines();
  EXPECT_FALSE(run.lister.read.headerDone);
  // ListMacro closes nothing itself on its error path, so the calls it makes must have closed both
  // files.
  EXPECT_FALSE(machine.files.IsOpen(platform::Files::kSource));
  EXPECT_FALSE(machine.files.IsOpen(platform::Files::kDestination));
  EXPECT_EQ(machine.error.Raw(), 0);

  // The run's own sink has to be back before the second listing, or that one would fail too.
  run.lister.output.sink = &run.sink;
  Open("M.WPM", "SECOND.TXT");
  EXPECT_TRUE(ListMacro(fe, run));
  EXPECT_FALSE(machine.files.IsOpen(platform::Files::kDestination));
  // A byte left over from the broken listing would show up as a difference from listing the same
  // macro in memory.
  EXPECT_EQ(Get("SECOND.TXT"), ListMacroBytes(macro, OutputMode::kDocument).value());
}

TEST_F(ListMacroTest, TheMacroTest) {
  dir.Write("EMPTY.WPM", "");
  ASSERT_TRUE(machine.files.OpenRead(platform::Files::kSource, Dos("EMPTY.WPM")));
  EXPECT_EQ(TestMacro(fe, run, run.block).kind, dos::SourceVerdict::kEmpty);
  EXPECT_EQ(dos::ErrorNumber(fe), 77);
  // Error 77 is still recorded here and would spoil the check for 0 at the end.
  machine.error.Clear();

  // The length 9 is given because the bytes include zeros, at which a plain C string would end.
  dir.Write("SHORT.WPM", std::string("\xFFWPC\x3A\0\0\0\x01", 9));
  ASSERT_TRUE(machine.files.OpenRead(platform::Files::kSource, Dos("SHORT.WPM")));
  dos::SourceVerdict verdict = TestMacro(fe, run, run.block);
  EXPECT_EQ(verdict.kind, dos::SourceVerdict::kRefused);
  EXPECT_EQ(verdict.reason, " does not appear to be a WordPerfect 5.x macro.  ");
  // A refusal is told by the verdict alone and records no error, unlike the empty file.
  EXPECT_EQ(machine.error.Raw(), 0);
}

}  // namespace
}  // namespace lister
