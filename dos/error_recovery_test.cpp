/*
 * Checks the path from a recorded error to what the user sees: number translation, message lookup,
 * the boxes of ReportError with their effect on files and flags, and which of two failures in a
 * row wins. The tests that need a front end build a Recovering, which joins a test machine,
 * counting hooks and a FrontEnd. Those of ReportError record an error and queue the answering keys
 * first, because the call reads the keys while it runs.
 */
#include "dos/error_recovery.h"

#include <gtest/gtest.h>

#include <functional>

#include "dos/front_end.h"
#include "dos/terminal/keyboard.h"
#include "posix/program_end.h"
#include "tests/support/error_boxes.h"
#include "tests/support/file_faults.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_mount.h"
#include "tests/support/test_machine.h"

namespace dos {
namespace {

using platform::Files;
using testing_support::ScratchDir;

class CountingHooks : public ProgramHooks {
 public:
  SourceVerdict ExamineSource(FrontEnd&, std::string&) override { return {}; }
  // The count shows whether ReportError got to its end: 1 when the user carries on, 0 when the
  // program ends in the box.
  void AfterFilesClosed(FrontEnd&) override { ++filesClosed; }
  int filesClosed = 0;
};

// The two differ only in the capital of Quit, so a box with fixed wording would fail for one of
// them.
const ProgramTexts kKeyloomLike = {.keyHintPrefix = "Press ^ESC^ to Quit or any other key to "};
const ProgramTexts kUnloomLike = {.keyHintPrefix = "Press ^ESC^ to quit or any other key to "};

// fe is built from tm.machine and hooks, so both must be declared before it; error and files are
// short names for the machine's own.
struct Recovering {
  explicit Recovering(const ProgramTexts& texts = kKeyloomLike) : fe(tm.machine, texts, hooks) {}
  testing_support::TestMachine tm;
  CountingHooks hooks;
  FrontEnd fe;
  platform::ErrorState& error = tm.machine.error;
  Files& files = tm.machine.files;
};

TEST(ErrorNumber, TranslatesTheSevenSystemCodesAndKeepsTheRest) {
  // 53 and 61 are already program numbers and stay; 31 and 300 have no translation and stay too.
  const uint16_t cases[][2] = {{0, 0},   {1, 54},  {2, 53},  {3, 76},   {4, 67},   {5, 75},
                               {6, 52},  {15, 68}, {31, 31}, {61, 61},  {62, 62},  {71, 71},
                               {77, 77}, {53, 53}, {7, 7},   {300, 300}};
  for (const auto& c : cases) {
    Recovering r;
    r.error.RecordSystem(c[0]);
    EXPECT_EQ(ErrorNumber(r.fe), c[1]) << c[0];
  }
}

TEST(ErrorMessage, TheTableAndUndefinedForEveryOtherNumber) {
  // 181 is 128 + 53: cutting the number to seven bits would give File not found, while the limit
  // of 127 gives Undefined error.
  const std::pair<uint16_t, const char*> cases[] = {
      {7, "Out of memory"},       {11, "Division by zero"},   {53, "File not found"},
      {55, "File already open"},  {61, "Disk is full"},       {64, "Bad file name"},
      {67, "Directory is full"},  {68, "Device unavailable"}, {71, "DOS access error"},
      {73, "Feature unavailable"}, {75, "Access denied"},     {76, "Path not found"},
      {77, "Empty file"},         {0, "Undefined error"},     {31, "Undefined error"},
      {52, "Undefined error"},    {62, "Undefined error"},    {127, "Undefined error"},
      {128 + 53, "Undefined error"}, {65535, "Undefined error"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(ErrorMessage(n), text) << n;
}

std::string Unexpected(const std::string& message, const std::string& keyHint) {
  return testing_support::UnexpectedErrorBox(message, keyHint);
}

// Every step but the disk-full ones: files closed, number cleared, the box
// in the program's words, the program told, no second conversion.
TEST(ReportError, UnexpectedErrorBoxInEachProgramsWording) {
  // Code 5 is shown as 75 and code 2 as 53; 62 has no translation and no message, so its box says
  // UNDEFINED ERROR.
  struct Case {
    const ProgramTexts* texts;
    uint16_t recorded;
    std::string box;
  } cases[] = {
      {&kUnloomLike, 5, Unexpected("ACCESS DENIED", "Press ^ESC^ to quit or any other key to ")},
      {&kKeyloomLike, 5, Unexpected("ACCESS DENIED", "Press ^ESC^ to Quit or any other key to ")},
      {&kKeyloomLike, 2, Unexpected("FILE NOT FOUND", "Press ^ESC^ to Quit or any other key to ")},
      {&kKeyloomLike, 62, Unexpected("UNDEFINED ERROR", "Press ^ESC^ to Quit or any other key to ")},
      {&kUnloomLike, 71, Unexpected("DOS ACCESS ERROR", "Press ^ESC^ to quit or any other key to ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    ScratchDir dir;
    dir.Write("SRC", "s");
    Recovering r(*c.texts);
    // Both files are left open with four bytes written, so the checks below show that ReportError
    // closes them and that the unfinished OUT is gone.
    ASSERT_TRUE(r.files.OpenRead(Files::kSource, "SRC"));
    ASSERT_TRUE(r.files.Create(Files::kDestination, "OUT"));
    r.files.Write(Files::kDestination, "half", 4);
    r.fe.selection.destinationName = dir.Dos() + "\\OUT";
    r.error.RecordSystem(c.recorded);
    // A key other than Esc carries on without the quit question, so exactly one box is expected.
    r.tm.keys.Type('x');
    ReportError(r.fe);
    EXPECT_EQ(r.tm.presenter.boxes, std::vector<std::string>{c.box});
    EXPECT_FALSE(r.files.IsOpen(Files::kSource));
    EXPECT_FALSE(r.files.IsOpen(Files::kDestination));
    EXPECT_EQ(r.error.Raw(), 0);
    EXPECT_EQ(r.hooks.filesClosed, 1);
    EXPECT_FALSE(r.fe.recovery.convertAgain);
    EXPECT_FALSE(dir.Exists("OUT"));  // nothing of a failed conversion is left
    EXPECT_EQ(r.fe.box.boxRow, 12);
    EXPECT_EQ(r.fe.box.boxWidth, 50);
  }
}

// Esc in the box asks whether to quit: declining carries on, confirming ends
// the program there.
TEST(ReportError, EscLeadsToTheQuitConfirmation) {
  for (bool confirm : {false, true}) {
    Recovering r;
    r.error.RecordSystem(5);
    r.tm.keys.Type(platform::key::kEsc);
    // The second key answers the quit question: Esc confirms and ends the program by an exception,
    // x declines.
    r.tm.keys.Type(confirm ? platform::key::kEsc : 'x');
    bool ended = false;
    try {
      ReportError(r.fe);
    } catch (const platform::ProgramEnd&) {
      ended = true;
    }
    EXPECT_EQ(ended, confirm);
    EXPECT_EQ(r.tm.presenter.boxes.size(), 2u);  // the error, the question
    EXPECT_EQ(r.hooks.filesClosed, confirm ? 0 : 1);
  }
}

// A full disk: what this run wrote goes and the old destination stays, the
// pair is to be converted again, and a drive whose kind is unknown is asked
// for a new disk.
TEST(ReportError, DiskFullDropsWhatThisRunWrote) {
  ScratchDir dir;
  // The two neighbours have names close to OUT.WPM; they must survive, which a deletion by name
  // prefix or pattern would break.
  for (const char* name : {"OUT.WPM", "OUT.WPMX", "OUTS.WPM"}) dir.Write(name, "x");
  Recovering r;
  ASSERT_TRUE(r.files.Create(Files::kDestination, "OUT.WPM"));
  r.files.Write(Files::kDestination, "half", 4);
  r.fe.selection.destinationName = dir.Dos() + "\\OUT.WPM";
  r.error.Override(61);
  r.tm.keys.Type('x');
  ReportError(r.fe);
  // The old content is x and this run wrote half, so reading x shows that the old file is still in
  // place.
  EXPECT_EQ(dir.Read("OUT.WPM"), "x");
  EXPECT_TRUE(dir.Exists("OUT.WPMX"));
  EXPECT_TRUE(dir.Exists("OUTS.WPM"));
  EXPECT_TRUE(r.fe.recovery.convertAgain);
  EXPECT_EQ(r.error.Raw(), 0);
  ASSERT_EQ(r.tm.presenter.boxes.size(), 1u);
  EXPECT_EQ(r.tm.presenter.boxes[0].rfind("Disk C: is full.  Press ^ESC^ to Quit, or", 0), 0u);

  Recovering floppy;
  floppy.fe.selection.destinationName = "A:\\OUT.WPM";
  floppy.error.Override(61);
  floppy.tm.keys.Type('x');
  ReportError(floppy.fe);
  ASSERT_EQ(floppy.tm.presenter.boxes.size(), 1u);
  EXPECT_EQ(floppy.tm.presenter.boxes[0],
            "Disk A: is full.  Press ^ESC^ to Quit, or insert a new disk in A:, then press any "
            "other key to resume processing.");
}

// Real failures one after another, as within one block: the first one the
// system reports stays, a short write replaces it, the program's 77 too.
TEST(ErrorState, TwoFailuresInOneBlock) {
  ScratchDir dir;
  const std::function<void(Recovering&)> missingFile = [](Recovering& r) {
    r.files.OpenRead(Files::kSource, "NOSUCH.TXT");
  };
  const std::function<void(Recovering&)> missingPath = [](Recovering& r) {
    r.files.Create(Files::kThird, "NODIR\\X.ERR");
  };
  testing_support::FullDiskOrFault disk("X.WPM");
  const std::function<void(Recovering&)> fullDisk = [&](Recovering& r) {
    disk.Serve(r.files);
    ASSERT_TRUE(r.files.Create(Files::kDestination, disk.DosName()));
    r.files.Write(Files::kDestination, "abc", 3);
  };
  // Goes through RaiseError, which overrides the record, so 77 replaces the 53 from before.
  const std::function<void(Recovering&)> emptySource = [](Recovering& r) {
    RaiseError(r.fe, platform::ErrorState::kEmptyFile);
  };
  // A real read-only file system where root can mount one, else a fault.
  testing_support::SmallMount readOnly(dir.path() + "/RO", 4096, true);
  testing_support::FileFault readOnlyFault(testing_support::FileFault::kCreate, "X.WPM", EROFS);
  const std::function<void(Recovering&)> readOnlyDisk = [&](Recovering& r) {
    // The fault makes the create fail with EROFS where no mount could be had; both ways must end
    // in 71.
    if (!readOnly.Mounted()) r.files.InjectFaults(&readOnlyFault);
    r.files.Create(Files::kDestination, "RO\\X.WPM");
  };
  struct Case {
    const char* what;
    std::vector<std::function<void(Recovering&)>> steps;
    uint16_t shown;
  } cases[] = {
      {"missing file, then missing path", {missingFile, missingPath}, 53},
      {"missing path, then missing file", {missingPath, missingFile}, 76},
      {"missing file, then an empty source", {missingFile, emptySource}, 77},
      {"missing file, then a short write", {missingFile, fullDisk}, 61},
      {"short write, then missing file", {fullDisk, missingFile}, 61},
      {"missing file, then a read-only file system", {missingFile, readOnlyDisk}, 71},
  };
  for (const Case& c : cases) {
    Recovering r;
    for (const auto& step : c.steps) step(r);
    EXPECT_EQ(ErrorNumber(r.fe), c.shown) << c.what;
  }
}

}  // namespace
}  // namespace dos
