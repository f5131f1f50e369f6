// Whole runs of KL and UNL against faults: a full disk, a read-only file
// system and a failing device put between the files and the host (and, with
// root, a real full or read-only tmpfs), a file-size limit, read-only, empty,
// refused and vanished files in a batch, FIFOs and devices, names that hold
// backslashes. Every run must go on and end at the farewell screen without
// losing anything it should keep or touching anything it was not given.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <functional>

#include "compiler/conversion.h"
#include "compiler/conversion_io.h"
#include "dos/keyloom.h"
#include "dos/unloom.h"
#include "lister/listing.h"
#include "tests/support/error_boxes.h"
#include "tests/support/file_faults.h"
#include "tests/support/form_rig.h"
#include "tests/support/macro_image.h"
#include "tests/support/memory_io.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script_keyboard.h"
#include "tests/support/small_mount.h"
#include "tests/support/test_machine.h"

namespace programs {
namespace {

namespace fs = std::filesystem;
using testing_support::DiskFullFixedBox;
using testing_support::Expand;
using testing_support::FileFault;
using testing_support::FilesIn;
using testing_support::SmallMount;
using testing_support::UnexpectedErrorBox;
using Program = void (*)(platform::Machine&);

class WatchingPresenter : public testing_support::RecordingPresenter {
 public:
  void BoxText(const std::string& text) override {
    RecordingPresenter::BoxText(text);
    if (onBox) onBox(text);
  }
  std::function<void(const std::string&)> onBox;
};

// One program run in a scratch folder; the report file goes to BIN.
struct ProgramRun {
  ProgramRun() {
    fs::create_directory(dir.path() + "/BIN");
    machine.programDirectory = dir.Dos() + "\\BIN\\";
  }
  void Run(Program program, const std::string& tail) {
    machine.commandTail = Expand(tail, dir.Dos());
    try {
      program(machine);
    } catch (const platform::ProgramEnd&) {
      ended = true;
    }
  }
  std::vector<std::string> Boxes(std::vector<std::string> boxes) const {
    for (std::string& b : boxes) b = Expand(b, dir.Dos());
    return boxes;
  }
  std::string Row(int row) const { return machine.screen.RowText(row); }
  bool AtFarewell() const {
    return Row(1).find("Good-by from the ") != std::string::npos &&
           Row(18).find("THANK YOU FOR USING THE ") != std::string::npos;
  }

  testing_support::ScratchDir dir;
  testing_support::ScriptKeyboard keys;
  WatchingPresenter presenter;
  std::ostringstream out;
  platform::Machine machine{keys, presenter, out};
  bool ended = false;
};

std::string Compiled(const std::string& source) {
  compiler::CompilerState state;
  testing_support::MemoryIo io(source);
  compiler::ConvertSource(state, io);
  return io.macro;
}

std::string Listed(const std::string& macro) {
  return lister::ListMacroBytes(macro, lister::OutputMode::kDocument).value_or("<not a macro>");
}

std::string MacroOf(char c, size_t words) {
  return testing_support::MacroImage("", std::vector<macro::Word>(words, macro::Word(c)));
}

const std::string kKlHint = "Press ^ESC^ to Quit or any other key to ";
const std::string kUnlHint = "Press ^ESC^ to quit or any other key to ";
const std::string kKlQuit = kKlHint + "continue.";
const std::string kKlBye = "Thanks for trying the Keyloom.  ****** Please come back again. ******";
const std::string kUnlQuit = kUnlHint + "continue.";
const std::string kUnlBye = "Thanks for trying the Unloom.  ******* Please come back again. *******";

// The faults of a disk, a file system and a device, put between the files
// and the host: a full disk shows its box with the partial output already
// gone and, once mended, the same pair is converted again; a read-only file
// system or a failing device shows the unexpected-error box; the sources stay
// as they were and every run ends at the farewell.
TEST(Faults, EveryRecoveryFromADiskOrDeviceFault) {
  const std::string text(300, 't'), coded = "{FOO}{BAR}" + text;
  const std::string macro = MacroOf('m', 300), small = MacroOf('s', 3);
  const std::string codesFound =
      "The following possible errorcodes were found in {DIR}\\CODED.TXT:\r\n{FOO}\r\n{BAR}\r\n";
  const std::string klAccess = UnexpectedErrorBox("DOS ACCESS ERROR", kKlHint);
  const std::string unlAccess = UnexpectedErrorBox("DOS ACCESS ERROR", kUnlHint);
  struct Case {
    const char* what;
    Program program;
    const char* tail;
    std::map<std::string, std::string> sources;
    FileFault fault;
    std::string goneAtBox;  // a file that must not be there at the first box
    std::vector<std::string> boxes;
    std::map<std::string, std::string> outputs;  // in the folder beside the sources
    bool atFarewell;
  } cases[] = {
      {"KL, a single pair, disk full", RunKeyloom, "{DIR}\\T.TXT", {{"T.TXT", text}},
       {FileFault::kWrite, "T.WPM", ENOSPC}, "T.WPM", {DiskFullFixedBox("C:")},
       {{"T.WPM", Compiled(text)}}, true},
      {"KL, the first pair of a batch, quota full", RunKeyloom, "{DIR}\\*.TXT",
       {{"T.TXT", text}, {"U.TXT", "u"}}, {FileFault::kWrite, "T.WPM", EDQUOT}, "T.WPM",
       {DiskFullFixedBox("C:")}, {{"T.WPM", Compiled(text)}, {"U.WPM", Compiled("u")}}, true},
      {"KL, disk full, unknown codes reported once", RunKeyloom, "{DIR}\\CODED.TXT",
       {{"CODED.TXT", coded}}, {FileFault::kWrite, "CODED.WPM", ENOSPC}, "CODED.WPM",
       {DiskFullFixedBox("C:"), "Please check your source code; 2 unknown codes were found.  See "
                                "{DIR}\\BIN\\KL.ERR for details."},
       {{"CODED.WPM", Compiled(coded)}, {"BIN/kl.err", codesFound}}, true},
      {"UNL, a single pair, disk full", RunUnloom, "{DIR}\\M.WPM", {{"M.WPM", macro}},
       {FileFault::kWrite, "M.TXT", ENOSPC}, "M.TXT", {DiskFullFixedBox("C:")},
       {{"M.TXT", Listed(macro)}}, true},
      {"UNL, the second pair of a batch, disk full", RunUnloom, "{DIR}\\*.WPM",
       {{"A.WPM", small}, {"M.WPM", macro}}, {FileFault::kWrite, "M.TXT", ENOSPC}, "M.TXT",
       {DiskFullFixedBox("C:")}, {{"A.TXT", Listed(small)}, {"M.TXT", Listed(macro)}}, true},
      {"KL, a read-only file system", RunKeyloom, "{DIR}\\T.TXT", {{"T.TXT", text}},
       {FileFault::kCreate, "T.WPM", EROFS}, "T.WPM", {klAccess, kKlQuit, kKlBye}, {}, false},
      {"UNL, a read-only file system", RunUnloom, "{DIR}\\M.WPM", {{"M.WPM", macro}},
       {FileFault::kCreate, "M.TXT", EROFS}, "M.TXT", {unlAccess, kUnlQuit, kUnlBye}, {}, false},
      {"KL, a device that fails reading the source", RunKeyloom, "{DIR}\\T.TXT", {{"T.TXT", text}},
       {FileFault::kRead, "T.TXT", EIO}, "T.WPM", {klAccess, kKlQuit, kKlBye}, {}, false},
      {"UNL, a device that fails reading the source", RunUnloom, "{DIR}\\M.WPM", {{"M.WPM", macro}},
       {FileFault::kRead, "M.WPM", EIO}, "M.TXT", {unlAccess, kUnlQuit, kUnlBye}, {}, false},
      {"KL, a device that fails a write", RunKeyloom, "{DIR}\\T.TXT", {{"T.TXT", text}},
       {FileFault::kWrite, "T.WPM", EIO}, "", {klAccess}, {{"T.WPM", Compiled(text)}}, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    for (const auto& [name, bytes] : c.sources) run.dir.Write(name, bytes);
    run.machine.files.InjectFaults(&c.fault);
    bool goneAtBox = true;
    run.presenter.onBox = [&](const std::string&) {
      if (!c.fault.Mended() && !c.goneAtBox.empty())
        goneAtBox = !fs::exists(run.dir.path() + "/" + c.goneAtBox);
      c.fault.Mend();
    };
    run.keys.Type('x');
    run.Run(c.program, c.tail);
    EXPECT_GT(c.fault.Failures(), 0);
    EXPECT_TRUE(goneAtBox);
    EXPECT_EQ(run.presenter.boxes, run.Boxes(c.boxes));
    std::map<std::string, std::string> after = c.sources;
    after["BIN/"] = "";
    for (const auto& [name, bytes] : c.outputs) after[name] = Expand(bytes, run.dir.Dos());
    EXPECT_EQ(FilesIn(run.dir.path()), after);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.AtFarewell(), c.atFarewell);
  }
}

// The output goes to a small tmpfs that a filler has nearly filled. At the
// disk-full box the partial output must be gone; the filler is then freed,
// and after a key the same pair is converted again, completely.
TEST(FullDisk, TheSamePairIsConvertedAgainOnceThereIsRoom) {
  const std::string bigSource(25000, 'A');
  struct Case {
    const char* what;
    Program program;
    std::map<std::string, std::string> sources;
    const char* tail;
    std::string full;  // the output that does not fit
    std::map<std::string, std::string> outputs;
  } cases[] = {
      {"KL, a single pair", RunKeyloom, {{"BIG.TXT", bigSource}},
       "{DIR}\\BIG.TXT {DIR}\\M\\BIG.WPM", "BIG.WPM", {{"BIG.WPM", Compiled(bigSource)}}},
      {"KL, the first pair of a batch", RunKeyloom, {{"BIG.TXT", bigSource}, {"SMALL.TXT", "s"}},
       "{DIR}\\*.TXT {DIR}\\M", "BIG.WPM",
       {{"BIG.WPM", Compiled(bigSource)}, {"SMALL.WPM", Compiled("s")}}},
      {"UNL, a single pair", RunUnloom, {{"B.WPM", MacroOf('b', 40000)}},
       "{DIR}\\B.WPM {DIR}\\M\\B.TXT", "B.TXT", {{"B.TXT", Listed(MacroOf('b', 40000))}}},
      {"UNL, the second pair of a batch", RunUnloom,
       {{"A.WPM", MacroOf('a', 100)}, {"B.WPM", MacroOf('b', 40000)}},
       "{DIR}\\*.WPM {DIR}\\M", "B.TXT",
       {{"A.TXT", Listed(MacroOf('a', 100))}, {"B.TXT", Listed(MacroOf('b', 40000))}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    SmallMount disk(run.dir.path() + "/M", 128 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Error();
    for (const auto& [name, bytes] : c.sources) run.dir.Write(name, bytes);
    std::ofstream(disk.path() + "/FILLER") << std::string(96 * 1024, 'f');
    bool partialGone = false;
    run.presenter.onBox = [&](const std::string&) {
      partialGone = !fs::exists(disk.path() + "/" + c.full);
      fs::remove(disk.path() + "/FILLER");
    };
    run.keys.Type('x');
    run.Run(c.program, c.tail);
    EXPECT_EQ(run.presenter.boxes, std::vector<std::string>{DiskFullFixedBox("C:")});
    EXPECT_TRUE(partialGone);
    EXPECT_EQ(FilesIn(disk.path()), c.outputs);
    for (const auto& [name, bytes] : c.sources) EXPECT_EQ(run.dir.Read(name), bytes) << name;
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.AtFarewell());
  }
}

// A write-protected disk is a device failure: the unexpected-error box with
// DOS ACCESS ERROR, then the form again.
TEST(DeviceFailure, AReadOnlyFileSystemIsReportedAndTheFormComesBack) {
  ProgramRun run;
  SmallMount disk(run.dir.path() + "/R", 64 * 1024, true);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Error();
  run.dir.Write("A.TXT", "a");
  run.keys.Type('x');
  run.Run(RunKeyloom, "{DIR}\\A.TXT {DIR}\\R\\A.WPM");
  EXPECT_EQ(run.presenter.boxes,
            (std::vector<std::string>{UnexpectedErrorBox("DOS ACCESS ERROR", kKlHint), kKlQuit, kKlBye}));
  EXPECT_EQ(run.dir.Read("A.TXT"), "a");
}

// A file-size limit makes a block write fail halfway with an error that has
// no message: UNDEFINED ERROR, the old output stays as it was, and a single pair
// typed in the form goes back to the form, whose Esc leads to the quit
// confirmation.
TEST(WriteFailure, UndefinedErrorKeepsTheOldOutputAndReturnsToTheForm) {
  constexpr rlim_t kLimit = 20000;
  struct Case {
    Program program;
    std::string source, sourceBytes, output, box, quit, bye;
  } cases[] = {
      {RunKeyloom, "BIG.TXT", std::string(25000, 'A'), "BIG.WPM",
       UnexpectedErrorBox("UNDEFINED ERROR", kKlHint), kKlQuit, kKlBye},
      {RunUnloom, "BIG.WPM", MacroOf('b', 30000), "BIG.TXT",
       UnexpectedErrorBox("UNDEFINED ERROR", kUnlHint), kUnlQuit, kUnlBye},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ProgramRun run;
    run.dir.Write(c.source, c.sourceBytes);
    run.dir.Write(c.output, "old");
    run.keys.TypeText(c.source.c_str());
    for (int key : {13, 13, 13, int('x')}) run.keys.Type(key);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = kLimit;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    run.Run(c.program, "");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    // The overwrite question, the error, the form again with its question.
    const std::vector<std::string>& boxes = run.presenter.boxes;
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(boxes.begin() + 1, boxes.end()),
              (std::vector<std::string>{c.box, boxes[0], c.quit, c.bye}));
    EXPECT_EQ(run.dir.Read(c.output), "old");
    EXPECT_EQ(run.dir.Read(c.source), c.sourceBytes);
    for (const auto& e : fs::directory_iterator(run.dir.path()))
      EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary file is left";
  }
}

// A wildcard batch over a folder with one file of every kind of trouble:
// every good file is converted, every failure reported once, the read-only
// output and all sources stay as they were, and the run ends at the farewell.
TEST(Batch, EveryGoodFileIsConvertedAndEveryFailureReportedOnce) {
  const std::string macroA = MacroOf('a', 3), macroC = MacroOf('c', 3), macroE = MacroOf('e', 3);
  struct Case {
    const char* what;
    Program program;
    const char* tail;
    std::map<std::string, std::string> files;  // before the run
    std::string readOnly;                      // an output that must not change
    std::string vanishing;                     // deleted once the run is under way
    std::vector<std::string> boxes;
    std::map<std::string, std::string> after;
  } cases[] = {
      {"KL", RunKeyloom, "{DIR}\\*.TXT",
       {{"A.TXT", "a{FOO}"}, {"B.TXT", ""}, {"C.TXT", "c"}, {"C.WPM", "old"}, {"D.TXT", macroA},
        {"E.TXT", "e{BAR}"}, {"F.TXT", "f"}, {"BIN/kl.err", "earlier run\r\n"}},
       "C.WPM", "F.TXT",
       {UnexpectedErrorBox("EMPTY FILE", kKlHint), UnexpectedErrorBox("ACCESS DENIED", kKlHint),
        "I am sorry, {DIR}\\D.TXT does not appear to be a WordPerfect 5.x document.  Processing of "
        "this file has been terminated.  " + kKlHint + "process the next file.",
        UnexpectedErrorBox("FILE NOT FOUND", kKlHint),
        "Please check your source code; 2 unknown codes were found.  See {DIR}\\BIN\\KL.ERR for "
        "details."},
       {{"A.TXT", "a{FOO}"}, {"A.WPM", Compiled("a{FOO}")}, {"B.TXT", ""}, {"C.TXT", "c"},
        {"C.WPM", "old"}, {"D.TXT", macroA}, {"E.TXT", "e{BAR}"}, {"E.WPM", Compiled("e{BAR}")},
        {"BIN/", ""},
        {"BIN/kl.err", "earlier run\r\nThe following possible errorcodes were found in "
                       "{DIR}\\A.TXT:\r\n{FOO}\r\nThe following possible errorcodes were found in "
                       "{DIR}\\E.TXT:\r\n{BAR}\r\n"}}},
      {"UNL", RunUnloom, "{DIR}\\*.WPM",
       {{"A.WPM", macroA}, {"B.WPM", ""}, {"C.WPM", macroC}, {"C.TXT", "old"}, {"D.WPM", "text"},
        {"E.WPM", macroE}, {"F.WPM", macroA}},
       "C.TXT", "F.WPM",
       {UnexpectedErrorBox("EMPTY FILE", kUnlHint), UnexpectedErrorBox("ACCESS DENIED", kUnlHint),
        "I am sorry, {DIR}\\D.WPM does not appear to be a WordPerfect 5.x macro.  Processing of "
        "this file has been terminated.  " + kUnlHint + "process the next file.",
        UnexpectedErrorBox("FILE NOT FOUND", kUnlHint)},
       {{"A.WPM", macroA}, {"A.TXT", Listed(macroA)}, {"B.WPM", ""}, {"C.WPM", macroC},
        {"C.TXT", "old"}, {"D.WPM", "text"}, {"E.WPM", macroE}, {"E.TXT", Listed(macroE)},
        {"BIN/", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    for (const auto& [name, bytes] : c.files) run.dir.Write(name, bytes);
    chmod((run.dir.path() + "/" + c.readOnly).c_str(), 0444);
    run.presenter.onBox = [&](const std::string&) { fs::remove(run.dir.path() + "/" + c.vanishing); };
    for (size_t i = 0; i < c.boxes.size(); ++i) run.keys.Type('x');
    run.Run(c.program, c.tail);
    EXPECT_EQ(run.presenter.boxes, run.Boxes(c.boxes));
    std::map<std::string, std::string> after;
    for (const auto& [name, bytes] : c.after) after[name] = Expand(bytes, run.dir.Dos());
    EXPECT_EQ(FilesIn(run.dir.path()), after);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.AtFarewell());
  }
}

// KL's summary of unknown codes is drawn over the farewell screen, in the
// emphasis colour, in place of the " FINISHED! " block.
TEST(Farewell, KeyloomSummaryOverTheFarewellScreen) {
  struct Case {
    const char* source;
    const char* options;
    std::string summary;  // "" for none
  } cases[] = {
      {"x", "", ""},
      {"x{FOO}", "", "Please check your source code.  An unknown code was found.  See "
                     "{DIR}\\BIN\\KL.ERR for details."},
      {"x{FOO}", "/N ", "Please check your source code.  An unknown code was found.  "},
      {"{Q1}{Q2}{Q3}{Q4}{Q5}", "", "Please check your source code; 5 unknown codes were found.  "
                                   "See {DIR}\\BIN\\KL.ERR for details."},
      {"{Q1}{Q2}{Q3}{Q4}{Q5}", "/N ", "Please check your source code; 5 unknown codes were found.  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + c.source);
    ProgramRun run;
    run.dir.Write("S.TXT", c.source);
    run.Run(RunKeyloom, std::string(c.options) + "{DIR}\\S.TXT");
    const bool none = c.summary.empty();
    EXPECT_EQ(run.presenter.boxes, none ? std::vector<std::string>{} : run.Boxes({c.summary}));
    EXPECT_TRUE(run.AtFarewell());
    EXPECT_EQ(run.Row(12).find(" FINISHED! ") != std::string::npos, none);
    const bool reported = !none && std::string(c.options).empty();
    EXPECT_EQ(run.dir.Exists("BIN/kl.err"), reported);
    if (!none) {
      // The box of width 60 at row 10: frame from column 8, text from
      // column 10 in the emphasis colour, the farewell frame below intact.
      EXPECT_EQ(run.machine.screen.CellAt(10, 8).ch, 0xC9);
      EXPECT_EQ(run.Row(11).substr(9, 29), "Please check your source code");
      EXPECT_EQ(run.machine.screen.CellAt(11, 10).attr, 0x7F);
      EXPECT_EQ(run.machine.screen.CellAt(17, 19).ch, 0xD5);
    }
    EXPECT_EQ(run.Row(25), std::string(80, ' '));  // the end of the program came last
  }
}

// kl.err on the disk that fills up: the pair converted again first takes its
// lines back out, so each unknown code is listed and counted once.
TEST(FullDisk, APairConvertedAgainListsItsUnknownCodesOnce) {
  ProgramRun run;
  SmallMount disk(run.dir.path() + "/M", 128 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Error();
  run.machine.programDirectory = run.dir.Dos() + "\\M\\";
  const std::string source = "{FOO}{BAR}" + std::string(25000, 'A');
  run.dir.Write("BIG.TXT", source);
  std::ofstream(disk.path() + "/FILLER") << std::string(96 * 1024, 'f');
  run.presenter.onBox = [&](const std::string&) { fs::remove(disk.path() + "/FILLER"); };
  run.keys.Type('x');
  run.Run(RunKeyloom, "{DIR}\\BIG.TXT {DIR}\\M\\BIG.WPM");
  const std::string summary =
      "Please check your source code; 2 unknown codes were found.  See {DIR}\\M\\KL.ERR for "
      "details.";
  EXPECT_EQ(run.presenter.boxes, run.Boxes({DiskFullFixedBox("C:"), summary}));
  EXPECT_EQ(FilesIn(disk.path()),
            (std::map<std::string, std::string>{
                {"BIG.WPM", Compiled(source)},
                {"kl.err", Expand("The following possible errorcodes were found in {DIR}\\BIG.TXT:"
                                  "\r\n{FOO}\r\n{BAR}\r\n", run.dir.Dos())}}));
}

// A directory entry is one name. One that holds backslashes matches no
// wildcard, so neither its file nor the file it would name in another
// folder is read, and nothing is written outside the destination.
TEST(Batch, AnEntryWithBackslashesNeverReachesAnotherFolder) {
  const std::string macro = MacroOf('v', 3);
  struct Case {
    const char* what;
    Program program;
    const char* tail;
    std::map<std::string, std::string> files;  // before, and after but for the outputs
    std::map<std::string, std::string> outputs;
  } cases[] = {
      {"KL", RunKeyloom, "{DIR}\\RUN\\*.TXT",
       {{"RUN/..\\PWN.TXT", "in RUN"}, {"RUN/A.TXT", "a"}, {"PWN.TXT", "in the parent"}},
       {{"RUN/A.WPM", Compiled("a")}}},
      {"UNL", RunUnloom, "{DIR}\\RUN\\*.WPM",
       {{"RUN/..\\VICTIM\\NOTES.WPM", macro}, {"RUN/A.WPM", macro}, {"VICTIM/NOTES.WPM", macro},
        {"VICTIM/NOTES.TXT", "keep"}},
       {{"RUN/A.TXT", Listed(macro)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    fs::create_directory(run.dir.path() + "/RUN");
    fs::create_directory(run.dir.path() + "/VICTIM");
    for (const auto& [name, bytes] : c.files) run.dir.Write(name, bytes);
    run.Run(c.program, c.tail);
    EXPECT_EQ(run.presenter.boxes, std::vector<std::string>{});
    std::map<std::string, std::string> after = c.files;
    after.insert(c.outputs.begin(), c.outputs.end());
    for (const char* folder : {"BIN/", "RUN/", "VICTIM/"}) after[folder] = "";
    EXPECT_EQ(FilesIn(run.dir.path()), after);
    EXPECT_TRUE(run.AtFarewell());
  }
}

bool IsKind(const std::string& path, mode_t kind) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// A FIFO or a device where an output goes, or a FIFO put in the place of a
// source once the batch is under way: each is refused with ACCESS DENIED,
// stays as it was, and the batch goes on; no open waits for a writer or a
// reader. (A device that reports a full disk, like /dev/full, is never
// written, so the full-disk recovery never removes it.)
TEST(Batch, FifosAndDevicesAreRefusedAndNothingWaits) {
  ProgramRun run;
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}) run.dir.Write(name, "x");
  const std::string at = run.dir.path() + "/";
  ASSERT_EQ(mkfifo((at + "B.WPM").c_str(), 0644), 0);
  if (mknod((at + "C.WPM").c_str(), S_IFCHR | 0644, makedev(1, 7)) != 0)
    GTEST_SKIP() << "mknod needs root";
  run.presenter.onBox = [&](const std::string&) {
    if (IsKind(at + "D.TXT", S_IFREG)) {
      fs::remove(at + "D.TXT");
      mkfifo((at + "D.TXT").c_str(), 0644);
    }
  };
  for (int i = 0; i < 3; ++i) run.keys.Type('x');
  run.Run(RunKeyloom, "{DIR}\\*.TXT");
  const std::string denied = UnexpectedErrorBox("ACCESS DENIED", kKlHint);
  EXPECT_EQ(run.presenter.boxes, (std::vector<std::string>{denied, denied, denied}));
  EXPECT_EQ(run.dir.Read("A.WPM"), Compiled("x"));
  EXPECT_EQ(run.dir.Read("E.WPM"), Compiled("x"));
  EXPECT_TRUE(IsKind(at + "B.WPM", S_IFIFO));
  EXPECT_TRUE(IsKind(at + "C.WPM", S_IFCHR));
  EXPECT_TRUE(IsKind(at + "D.TXT", S_IFIFO));
  EXPECT_FALSE(fs::exists(at + "D.WPM"));
  EXPECT_TRUE(run.AtFarewell());
}

}  // namespace
}  // namespace programs
