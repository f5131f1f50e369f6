// The file form and wildcard runs of KL, scenario by scenario.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "dos/keyloom.h"
#include "dos/screen_ops.h"
#include "tests/support/form_rig.h"

namespace programs {
namespace {

using namespace testing_support;

// Esc in a form field or between two files of a batch raises this question; another Esc leaves the
// program and a different key goes on.
const std::string kQuit = "Press ^ESC^ to Quit or any other key to continue.";
// Shown after a confirmed quit, so the box lists of runs that end this way close with kQuit and
// kBye.
const std::string kBye = "Thanks for trying the Keyloom.  ****** Please come back again. ******";
// Ends the boxes that refuse a source outside a batch; a key other than Esc then leads back to the
// source field.
const std::string kRevise = "Press ^ESC^ to Quit or any other key to revise the name of your source file.";
// Starts with a blank because the file name stands before it, and ends with two because kRevise or
// the batch's own sentence follows.
const char* const kNotDocument = " does not appear to be a WordPerfect 5.x document.  ";

// Expected when a single destination exists already and its name was typed or offered in the form,
// or given on the command line with /V. The name is the full one, such as {DIR}\LETTER.WPM.
std::string OverwriteQuestion(const std::string& name) {
  return "Press ^ENTER^ to select " + name +
         " as your new macro file.  Be aware, however, that the present contents of the macro "
         "will be overwritten.  Press any other key to edit the file name.";
}

// The count comes with its noun, "2 files" or "1 file", and tells how many sources match, not how
// many outputs exist. The pattern is the source pattern with the new extension: A*.TXT asks about
// A*.WPM.
std::string Confirmation(const std::string& count, const std::string& pattern) {
  return "You have elected to perform a wildcard operation:  " + count +
         " will be processed.  There are one or more macros matching the destination "
         "specification " + pattern +
         ".  Press ^ENTER^ to proceed and overwrite any existing files, ^V^ to Verify before "
         "overwriting a file, ^ESC^ to revise the source specification, or any other key to "
         "edit the destination specification.";
}

// Asked file by file after V at the confirmation or with /V on the command line. S replaces the
// named file too and ends the questions for the rest of the batch.
std::string PerFileQuestion(const std::string& name) {
  return name + " exists.  Press ^ENTER^ to Replace File, ^S^ to Stop Asking, ^ESC^ to Quit, "
                "any other key to advance to next file.";
}

// The rig's converted file is OUT: followed by the source's bytes, so an output shows which source
// it was made from.
const std::string kLetter = "Dear {HOME}";

// Runs of one source and one destination. The script is the keys typed at the form, the command
// tail what stands after the program's name; files and expected are the folder before and after,
// with a trailing slash for a subdirectory. Boxes lists the messages in the order they appear,
// {DIR} standing for the scratch folder. Ended is set where the user quits, and such a run lists
// no status.
TEST(KeyloomForm, SinglePairs) {
  // One converted pair gives the single status 0. Where a script runs out before anything is
  // converted, the boxes end in kQuit and kBye, as if Esc were pressed twice: the first case types
  // nothing at all. In the case of the same names, X.WPM gets the default extension and so becomes
  // its own destination; Enter takes it, x answers the box, and the two Escs follow with the old
  // file untouched.
  const Scenario cases[] = {
      {.what = "empty form, Esc and Esc",
       .boxes = {kQuit, kBye},
       .ended = true},
      {.what = "typed source, default destination",
       .files = {{"LETTER.TXT", kLetter}},
       .script = "LETTER.TXT" + kEnter + kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "OUT:" + kLetter}},
       .statuses = {0}},
      {.what = "lower-case source typed",
       .files = {{"letter.txt", kLetter}},
       .script = "letter.txt" + kEnter + kEnter,
       .expected = {{"letter.txt", kLetter}, {"LETTER.WPM", "OUT:" + kLetter}},
       .statuses = {0}},
      {.what = "bare directory as destination",
       .files = {{"LETTER.TXT", kLetter}, {"OUT/", ""}},
       .script = "LETTER.TXT" + kEnter + kAltC + "OUT\\" + kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"OUT/", ""}, {"OUT/LETTER.WPM", "OUT:" + kLetter}},
       .statuses = {0}},
      {.what = "subdirectory named without a backslash",
       .files = {{"LETTER.TXT", kLetter}, {"OUT/", ""}},
       .script = "LETTER.TXT" + kEnter + kAltC + "OUT" + kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"OUT/", ""}, {"OUT/LETTER.WPM", "OUT:" + kLetter}},
       .statuses = {0}},
      {.what = "destination without an extension",
       .files = {{"LETTER.TXT", kLetter}},
       .script = "LETTER.TXT" + kEnter + kAltC + "NEWNAME" + kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"NEWNAME.WPM", "OUT:" + kLetter}},
       .statuses = {0}},
      {.what = "destination with an extension stays",
       .files = {{"LETTER.TXT", kLetter}},
       .script = "LETTER.TXT" + kEnter + kAltC + "NEW.MAC" + kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"NEW.MAC", "OUT:" + kLetter}},
       .statuses = {0}},
      {.what = "same names",
       .files = {{"X.WPM", "old"}},
       .script = "X.WPM" + kEnter + kEnter + "x",
       .expected = {{"X.WPM", "old"}},
       .boxes = {"Is this a joke?  The source file and the macro file must have different names.  "
                 "Press any key to continue.",
                 kQuit, kBye},
       .ended = true},
      {.what = "existing destination, Enter",
       .files = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "old"}},
       .script = "LETTER.TXT" + kEnter + kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "OUT:" + kLetter}},
       .boxes = {OverwriteQuestion("{DIR}\\LETTER.WPM")},
       .statuses = {0}},
      {.what = "existing destination, another key, another name",
       .files = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "old"}},
       .script = "LETTER.TXT" + kEnter + "x" + kAltC + "OTHER.WPM" + kEnter,
       .expected = {{"LETTER.TXT", kLetter},
                    {"LETTER.WPM", "old"},
                    {"OTHER.WPM", "OUT:" + kLetter}},
       .boxes = {OverwriteQuestion("{DIR}\\LETTER.WPM")},
       .statuses = {0}},
      {.what = "existing destination, another key, the name kept: asked once",
       .files = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "old"}},
       .script = "LETTER.TXT" + kEnter + "x" + kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "OUT:" + kLetter}},
       .boxes = {OverwriteQuestion("{DIR}\\LETTER.WPM")},
       .statuses = {0}},
      {.what = "command-line names",
       .files = {{"LETTER.TXT", kLetter}},
       .commandTail = "letter.txt other.wpm",
       .expected = {{"LETTER.TXT", kLetter}, {"OTHER.WPM", "OUT:" + kLetter}},
       .statuses = {0}},
      {.what = "command-line source alone",
       .files = {{"LETTER.TXT", kLetter}},
       .commandTail = "LETTER.TXT",
       .expected = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "OUT:" + kLetter}},
       .statuses = {0}},
      {.what = "command-line names, existing destination overwritten without a question",
       .files = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "old"}},
       .commandTail = "LETTER.TXT LETTER.WPM",
       .expected = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "OUT:" + kLetter}},
       .statuses = {0}},
      {.what = "command-line names with /V ask before overwriting",
       .files = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "old"}},
       .commandTail = "/V LETTER.TXT LETTER.WPM",
       .script = kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "OUT:" + kLetter}},
       .boxes = {OverwriteQuestion("{DIR}\\LETTER.WPM")},
       .statuses = {0}},
      {.what = "command-line names with /V, another key keeps the old file",
       .files = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "old"}},
       .commandTail = "/V LETTER.TXT LETTER.WPM",
       .script = "x",
       .expected = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "old"}},
       .boxes = {OverwriteQuestion("{DIR}\\LETTER.WPM"), kQuit, kBye},
       .ended = true},
      {.what = "command-line names with /P wait in the name field",
       .files = {{"LETTER.TXT", kLetter}},
       .commandTail = "/P LETTER.TXT",
       .script = kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "OUT:" + kLetter}},
       .statuses = {0}},
      {.what = "command-line names with /P, Esc in the name field",
       .files = {{"LETTER.TXT", kLetter}},
       .commandTail = "/P LETTER.TXT",
       .expected = {{"LETTER.TXT", kLetter}},
       .boxes = {kQuit, kBye},
       .ended = true},
      {.what = "source that does not exist",
       .script = "NOPE.TXT" + kEnter + "x",
       .boxes = {"I am sorry, I cannot find {DIR}\\NOPE.TXT.  " + kRevise, kQuit, kBye},
       .ended = true},
      {.what = "empty file part",
       .script = kEnter + "x",
       .boxes = {"You must enter a valid file name, e.g. MYMACRO.TXT.  " + kRevise, kQuit, kBye},
       .ended = true},
      {.what = "pattern that matches nothing",
       .files = {{"A.TXT", "a"}},
       .script = "*.XYZ" + kEnter + "x",
       .expected = {{"A.TXT", "a"}},
       .boxes = {"I am sorry, I cannot find any files matching the file specification: {DIR}\\*.XYZ.  " +
                 kRevise,
                 kQuit, kBye},
       .ended = true},
      {.what = "Esc at the source field, declined: the content is processed",
       .files = {{"LETTER.TXT", kLetter}},
       .script = "LETTER.TXT" + kEsc + "x" + kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"LETTER.WPM", "OUT:" + kLetter}},
       .boxes = {kQuit},
       .statuses = {0}},
      {.what = "Up in the name field goes back to the source",
       .files = {{"LETTER.TXT", kLetter}, {"NOTE.TXT", "n"}},
       .script = "LETTER.TXT" + kEnter + kUp + kAltC + "NOTE.TXT" + kEnter + kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"NOTE.TXT", "n"}, {"LETTER.WPM", "OUT:n"}},
       .statuses = {0}},
      {.what = "refused source, single wording",
       .files = {{"A.TXT", "REFUSE"}},
       .script = "A.TXT" + kEnter + kEnter + "x",
       .expected = {{"A.TXT", "REFUSE"}},
       .boxes = {"I am sorry, {DIR}\\A.TXT" + std::string(kNotDocument) + kRevise, kQuit, kBye},
       .ended = true},
      {.what = "empty source: error 77",
       .files = {{"A.TXT", ""}},
       .script = "A.TXT" + kEnter + kEnter + "x",
       .expected = {{"A.TXT", ""}},
       .boxes = {"An unexpected error has occurred, which may described by the following succinct, although "
                 "possibly cryptic, message: ^EMPTY FILE^.  Perhaps, you forgot to close a disk drive door, "
                 "you may be trying to overwrite a read only file, or there may be a DOS sharing violation.  "
                 "Press ^ESC^ to Quit or any other key to try and continue.",
                 kQuit, kBye},
       .ended = true},
  };
  // kNotDocument is handed over as the wording for a refused source, which is why the expected
  // boxes are built from the same constant.
  for (const Scenario& c : cases) RunScenario(kKeyloomTexts, kNotDocument, c);
}

// Names given on the command line that the name check turns down. The run then falls back to the
// form, at the field the name belongs to: source, macro name or folder.
TEST(KeyloomForm, RejectedNames) {
  // In the second case x leaves the box, Alt-C clears the refused name, and GOOD gets the default
  // extension, giving GOOD.WPM. In the third the cleared folder field is accepted empty, which
  // means the current folder, so A.WPM lands beside A.TXT. {PATH} is used there because the
  // message names the drive apart from the path.
  const Scenario cases[] = {
      {.what = "source refused by the name check: the source field again",
       .commandTail = "PRN.TXT",
       .script = "x",
       .boxes = {"I am sorry; ^PRN.TXT^ is not a valid file name.  Press ^ESC^ to Quit or any other key to "
                 "try again.",
                 kQuit, kBye},
       .ended = true},
      {.what = "command-line destination refused: the name field",
       .files = {{"LETTER.TXT", kLetter}},
       .commandTail = "LETTER.TXT Q:OUT.WPM",
       .script = "x" + kAltC + "GOOD" + kEnter,
       .expected = {{"LETTER.TXT", kLetter}, {"GOOD.WPM", "OUT:" + kLetter}},
       .boxes = {"I am sorry ^Q:^ is not a valid drive designation.  Press ^ESC^ to Quit or any other key "
                 "to revise your entry."},
       .statuses = {0}},
      {.what = "command-line folder refused in a wildcard run: the folder field",
       .files = {{"A.TXT", "a"}},
       .commandTail = "*.TXT NOSUCH",
       .script = "x" + kAltC + kEnter,
       .expected = {{"A.TXT", "a"}, {"A.WPM", "OUT:a"}},
       .boxes = {"I am sorry, I cannot find the directory ^{PATH}\\NOSUCH^ on drive C:.  Press ^ESC^ to Quit "
                 "or any other key to revise your entry."},
       .statuses = {-1, 2}},
  };
  for (const Scenario& c : cases) RunScenario(kKeyloomTexts, kNotDocument, c);
}

// Failures of the driver's conversion, as the error recovery leaves them.
TEST(KeyloomForm, AfterAFailedConversion) {
  {
    SCOPED_TRACE("full disk: the same pair converted again");
    FormRig rig(kKeyloomTexts, kNotDocument);
    rig.dir.Write("LETTER.TXT", kLetter);
    // Failures holds the error codes that the conversions are to end with, in order; once it is
    // used up they succeed. Here 61 gives the disk-full box.
    rig.failures = {61};
    TypeScript(rig, "x");
    rig.Run("LETTER.TXT");
    ASSERT_EQ(rig.presenter.boxes.size(), 1u) << rig.presenter.boxes.back();
    // The 27 characters compared end inside the word ESC; the rest of the wording is left open.
    EXPECT_EQ(rig.presenter.boxes[0].substr(0, 27), "Disk C: is full.  Press ^ES");
    // Two statuses for one pair: the failed try and the one that succeeded.
    EXPECT_EQ(rig.statuses, (std::vector<int>{0, 0}));
    EXPECT_EQ(FilesIn(rig.dir.path())["LETTER.WPM"], "OUT:" + kLetter);
  }
  {
    SCOPED_TRACE("another failure in a batch: the next file");
    FormRig rig(kKeyloomTexts, kNotDocument);
    rig.dir.Write("A.TXT", "a");
    rig.dir.Write("B.TXT", "b");
    rig.failures = {5};
    TypeScript(rig, "x");
    rig.Run("*.TXT");
    ASSERT_EQ(rig.presenter.boxes.size(), 1u);
    EXPECT_NE(rig.presenter.boxes[0].find("^ACCESS DENIED^"), std::string::npos);
    // The failed file still takes its -1, so A and B give two, and 2 marks the end of the batch.
    EXPECT_EQ(rig.statuses, (std::vector<int>{-1, -1, 2}));
    std::map<std::string, std::string> files = FilesIn(rig.dir.path());
    EXPECT_EQ(files.count("A.WPM"), 0u);  // nothing of the failed conversion
    EXPECT_EQ(files["B.WPM"], "OUT:b");
  }
  {
    SCOPED_TRACE("another failure of a typed pair: the form again, names kept");
    FormRig rig(kKeyloomTexts, kNotDocument);
    rig.dir.Write("LETTER.TXT", kLetter);
    rig.failures = {5};
    // The error box; then the name field, without an overwrite question for
    // the half-written file, whose name was offered before.
    TypeScript(rig, "LETTER.TXT" + kEnter + kEnter + "x" + kSnapKey + kEnter);
    rig.Run();
    ASSERT_EQ(rig.presenter.boxes.size(), 1u);
    ASSERT_EQ(rig.keys.snapshots.size(), 1u);
    // Snapshots are indexed by screen row from 1, so 8 is the macro line; kSnapKey took this one
    // while the name field was waiting for the last Enter.
    EXPECT_EQ(rig.keys.snapshots[0][8], FormRow("Macro File:  " + rig.dir.Dos() + "\\LETTER.WPM"));
    EXPECT_EQ(rig.statuses, (std::vector<int>{0, 0}));
    EXPECT_EQ(FilesIn(rig.dir.path())["LETTER.WPM"], "OUT:" + kLetter);
  }
}

// Runs over a pattern of sources. A file handed to the converter gives -1 and the end of the batch
// gives 2, so two files give -1, -1, 2. Files skipped by the user, refused as no document or equal
// to their own destination add nothing, which is why *.WPM over A.WPM and B.WPM gives 2 alone. A
// pattern on the command line skips the confirmation; /P brings it back when outputs exist, and
// otherwise stops at the folder field.
TEST(KeyloomForm, WildcardRuns) {
  const std::map<std::string, std::string> abcd = {
      {"A.TXT", "a"}, {"B.TXT", "b"}, {"C.TXT", "c"}, {"D.TXT", "d"},
      {"A.WPM", "old"}, {"B.WPM", "old"}, {"C.WPM", "old"}, {"D.WPM", "old"}};
  // For V the keys after the confirmation are Enter, x and s: A is replaced, B keeps its old
  // output, C is replaced and the questions stop, so D is replaced unasked. That makes three
  // conversions, -1 three times and then 2, and three questions for four files. An Esc at such a
  // question that is then declined does not skip the file: the same question is shown again and
  // needs an answer of its own.
  const Scenario cases[] = {
      {.what = "no matching outputs: no box, the folder field, then the run",
       .files = {{"A.TXT", "a"}, {"B.TXT", "b"}},
       .script = "*.TXT" + kEnter + kEnter,
       .expected = {{"A.TXT", "a"}, {"B.TXT", "b"}, {"A.WPM", "OUT:a"}, {"B.WPM", "OUT:b"}},
       .statuses = {-1, -1, 2}},
      {.what = "matching outputs: confirmation, Enter",
       .files = {{"A.TXT", "a"}, {"B.TXT", "b"}, {"A.WPM", "old"}},
       .script = "*.TXT" + kEnter + kEnter,
       .expected = {{"A.TXT", "a"}, {"B.TXT", "b"}, {"A.WPM", "OUT:a"}, {"B.WPM", "OUT:b"}},
       .boxes = {Confirmation("2 files", "{DIR}\\*.WPM")},
       .statuses = {-1, -1, 2}},
      {.what = "a count of 1",
       .files = {{"A.TXT", "a"}, {"A.WPM", "old"}},
       .script = "A*.TXT" + kEnter + kEnter,
       .expected = {{"A.TXT", "a"}, {"A.WPM", "OUT:a"}},
       .boxes = {Confirmation("1 file", "{DIR}\\A*.WPM")},
       .statuses = {-1, 2}},
      {.what = "confirmation, Esc: back to the source field",
       .files = {{"A.TXT", "a"}, {"A.WPM", "old"}},
       .script = "*.TXT" + kEnter + kEsc,
       .expected = {{"A.TXT", "a"}, {"A.WPM", "old"}},
       .boxes = {Confirmation("1 file", "{DIR}\\*.WPM"), kQuit, kBye},
       .ended = true},
      {.what = "confirmation, another key: the folder field, another folder",
       .files = {{"A.TXT", "a"}, {"A.WPM", "old"}, {"OUT/", ""}},
       .script = "*.TXT" + kEnter + "x" + kAltC + "OUT" + kEnter,
       .expected = {{"A.TXT", "a"}, {"A.WPM", "old"}, {"OUT/", ""}, {"OUT/A.WPM", "OUT:a"}},
       .boxes = {Confirmation("1 file", "{DIR}\\*.WPM")},
       .statuses = {-1, 2}},
      {.what = "a single selection abandoned for a wildcard: existing outputs are still confirmed",
       .files = {{"A.TXT", "a"}, {"A.WPM", "old"}},
       .script = "A.TXT" + kEnter + "x" + kUp + kAltC + "*.TXT" + kEnter + kEnter + kEnter,
       .expected = {{"A.TXT", "a"}, {"A.WPM", "OUT:a"}},
       .boxes = {OverwriteQuestion("{DIR}\\A.WPM"), Confirmation("1 file", "{DIR}\\*.WPM")},
       .statuses = {-1, 2}},
      {.what = "V asks per file: Enter replaces, another key skips, S replaces and stops asking",
       .files = abcd,
       .script = "*.TXT" + kEnter + "v" + kEnter + "x" + "s",
       .expected = {{"A.TXT", "a"}, {"B.TXT", "b"}, {"C.TXT", "c"}, {"D.TXT", "d"},
                    {"A.WPM", "OUT:a"}, {"B.WPM", "old"}, {"C.WPM", "OUT:c"}, {"D.WPM", "OUT:d"}},
       .boxes = {Confirmation("4 files", "{DIR}\\*.WPM"), PerFileQuestion("{DIR}\\A.WPM"),
                 PerFileQuestion("{DIR}\\B.WPM"), PerFileQuestion("{DIR}\\C.WPM")},
       .statuses = {-1, -1, -1, 2}},
      {.what = "/V on the command line asks per file",
       .files = {{"A.TXT", "a"}, {"A.WPM", "old"}, {"B.TXT", "b"}},
       .commandTail = "/V *.TXT",
       .script = "x",
       .expected = {{"A.TXT", "a"}, {"A.WPM", "old"}, {"B.TXT", "b"}, {"B.WPM", "OUT:b"}},
       .boxes = {PerFileQuestion("{DIR}\\A.WPM")},
       .statuses = {-1, 2}},
      {.what = "per-file question, Esc declined: asked again",
       .files = {{"A.TXT", "a"}, {"A.WPM", "old"}},
       .commandTail = "/V *.TXT",
       .script = kEsc + "x" + kEnter,
       .expected = {{"A.TXT", "a"}, {"A.WPM", "OUT:a"}},
       .boxes = {PerFileQuestion("{DIR}\\A.WPM"), kQuit, PerFileQuestion("{DIR}\\A.WPM")},
       .statuses = {-1, 2}},
      {.what = "entries that are their own destination are skipped",
       .files = {{"A.WPM", "a"}, {"B.WPM", "b"}},
       .script = "*.WPM" + kEnter + kEnter,
       .expected = {{"A.WPM", "a"}, {"B.WPM", "b"}},
       .boxes = {Confirmation("2 files", "{DIR}\\*.WPM")},
       .statuses = {2}},
      {.what = "wildcard and folder on the command line: no field, no box",
       .files = {{"A.TXT", "a"}, {"B.TXT", "b"}, {"OUT/", ""}, {"OUT/A.WPM", "old"}},
       .commandTail = "*.TXT OUT",
       .expected = {{"A.TXT", "a"},
                    {"B.TXT", "b"},
                    {"OUT/", ""},
                    {"OUT/A.WPM", "OUT:a"},
                    {"OUT/B.WPM", "OUT:b"}},
       .statuses = {-1, -1, 2}},
      {.what = "wildcard alone on the command line",
       .files = {{"A.TXT", "a"}, {"A.WPM", "old"}},
       .commandTail = "*.TXT",
       .expected = {{"A.TXT", "a"}, {"A.WPM", "OUT:a"}},
       .statuses = {-1, 2}},
      {.what = "wildcard and folder with /P, outputs there: the confirmation",
       .files = {{"A.TXT", "a"}, {"OUT/", ""}, {"OUT/A.WPM", "old"}},
       .commandTail = "/P *.TXT OUT\\",
       .script = kEnter,
       .expected = {{"A.TXT", "a"}, {"OUT/", ""}, {"OUT/A.WPM", "OUT:a"}},
       .boxes = {Confirmation("1 file", "{DIR}\\OUT\\*.WPM")},
       .statuses = {-1, 2}},
      {.what = "wildcard and folder with /P, no outputs there: the folder field",
       .files = {{"A.TXT", "a"}, {"OUT/", ""}},
       .commandTail = "/P *.TXT OUT",
       .script = kEnter,
       .expected = {{"A.TXT", "a"}, {"OUT/", ""}, {"OUT/A.WPM", "OUT:a"}},
       .statuses = {-1, 2}},
      {.what = "wildcard and folder with /P, Esc in the folder field",
       .files = {{"A.TXT", "a"}, {"OUT/", ""}},
       .commandTail = "/P *.TXT OUT",
       .expected = {{"A.TXT", "a"}, {"OUT/", ""}},
       .boxes = {kQuit, kBye},
       .ended = true},
      {.what = "refused source inside a batch: the batch goes on",
       .files = {{"A.TXT", "REFUSE"}, {"B.TXT", "b"}},
       .script = "*.TXT" + kEnter + kEnter + "x",
       .expected = {{"A.TXT", "REFUSE"}, {"B.TXT", "b"}, {"B.WPM", "OUT:b"}},
       .boxes = {"I am sorry, {DIR}\\A.TXT" + std::string(kNotDocument) +
                 "Processing of this file has been terminated.  Press ^ESC^ to Quit or any other key to "
                 "process the next file."},
       .statuses = {-1, 2}},
  };
  for (const Scenario& c : cases) RunScenario(kKeyloomTexts, kNotDocument, c);
}

// 1 + 2 + 1 + 72 + 1 + 2 + 1 gives a full row of 80: the outer frame in columns 1 and 80, the
// form's own box in columns 4 and 77, and 72 columns for text between.
const std::string kTop = "\xB3  \xDA" + std::string(72, '\xC4') + "\xBF  \xB3";
const std::string kSeparator = "\xB3  \xC3" + std::string(72, '\xC4') + "\xB4  \xB3";
const std::string kBottom = "\xB3  \xC0" + std::string(72, '\xC4') + "\xD9  \xB3";
const std::string kHelpLine = "ALT-C Clear Field  ALT-R Restore Field  Ctrl-End Delete to End ";

TEST(KeyloomForm, ScreenOfEachPrompt) {
  FormRig rig(kKeyloomTexts, kNotDocument);
  rig.dir.Write("LETTER.TXT", kLetter);
  // The empty form; the name prompt; back at the source, a wildcard's folder field.
  TypeScript(rig, kSnapKey + "LETTER.TXT" + kEnter + kSnapKey + kUp + kAltC + "*.TXT" + kEnter + kSnapKey +
                      kEnter);
  rig.Run();
  // The loop below indexes three snapshots, so a wrong number has to stop the test here.
  ASSERT_EQ(rig.keys.snapshots.size(), 3u);
  const std::string dir = rig.dir.Dos();
  // Eleven entries, as in the two lists below: entry 0 is row 5, so the source field is row 6, the
  // macro field row 8 and the help line row 14.
  const std::vector<std::string> empty = {
      kTop,
      FormRow("Source File:"),
      kSeparator,
      FormRow("Macro File:"),
      kSeparator,
      FormRow("Enter the name of the source file that will be converted into a macro."),
      FormRow("Full path names and wildcards (* and ?) are permitted."),
      FormRow(""),
      FormRow("ESC to Quit"),
      FormRow(kHelpLine),
      kBottom,
  };
  // The destination offered is the source's full name with its extension replaced by WPM. Both
  // labels are 13 characters wide, so the names start in the same column, 18.
  const std::vector<std::string> namePrompt = {
      kTop,
      FormRow("Source File: " + dir + "\\LETTER.TXT"),
      kSeparator,
      FormRow("Macro File:  " + dir + "\\LETTER.WPM"),
      kSeparator,
      FormRow("Enter the name of the new macro file.  "),
      FormRow("The default file extension is 'WPM'."),
      FormRow(""),
      FormRow("\x18 or ESC to revise source file name"),
      FormRow(kHelpLine),
      kBottom,
  };
  // A pattern has no single destination name, so the row takes a folder, the source's own to begin
  // with, and the longer label moves the field to the right.
  const std::vector<std::string> folderPrompt = {
      kTop,
      FormRow("Source File: " + dir + "\\*.TXT"),
      kSeparator,
      FormRow("Destination directory: " + dir + "\\"),  // the field starts at column 28
      kSeparator,
      FormRow("Enter the destination for your macros.  The destination may include a"),
      FormRow("drive letter and path, but not a file specification."),
      FormRow(""),
      FormRow("\x18 or ESC to edit source specification"),
      FormRow(kHelpLine),
      kBottom,
  };
  const std::vector<std::string>* expected[] = {&empty, &namePrompt, &folderPrompt};
  for (size_t k = 0; k < 3; ++k)
    for (int row = 5; row <= 15; ++row)
      EXPECT_EQ(rig.keys.snapshots[k][size_t(row)], (*expected[k])[size_t(row - 5)])
          << "snapshot " << k << ", row " << row;
  // The batch run writes its "Creating " line and the stop hint.
  EXPECT_EQ(rig.Row(10), FormRow("Creating " + dir + "\\LETTER.WPM"));
  // The stop hint takes the place of the help line, since no field is open any more.
  EXPECT_EQ(rig.Row(14), FormRow("Press ESC to Stop"));
  EXPECT_EQ(rig.statuses, (std::vector<int>{-1, 2}));
}

TEST(KeyloomForm, CreatingLineOfASinglePair) {
  FormRig rig(kKeyloomTexts, kNotDocument);
  rig.dir.Write("LETTER.TXT", kLetter);
  rig.Run("LETTER.TXT");
  const std::string name = rig.dir.Dos() + "\\LETTER.WPM";
  EXPECT_EQ(rig.Row(8), FormRow("Macro File:  " + name));
  EXPECT_EQ(rig.Row(10), FormRow("Creating " + name));
  // A single pair has no next file to stop before, so the row lacks the hint that a batch shows.
  EXPECT_EQ(rig.Row(14), FormRow(""));
  EXPECT_EQ(rig.machine.screen.CellAt(10, 5).attr, 0x71);  // the highlight colour
  EXPECT_FALSE(rig.machine.screen.CursorVisible());
}

// A folder deep enough that full names outgrow the 58 columns of a field.
TEST(KeyloomForm, LongNamesShowTheirEndAndStayWhole) {
  FormRig rig(kKeyloomTexts, kNotDocument);
  // The 40 characters are there to push the full names past the 58 columns; the assertion on the
  // destination's size makes sure that they do.
  const std::string deep(40, 'D');
  std::filesystem::create_directory(rig.dir.path() + "/" + deep);
  rig.dir.Write(deep + "/LETTER.TXT", kLetter);
  TypeScript(rig, deep + "\\LETTER.TXT" + kEnter + kSnapKey + kEnter);
  rig.Run();
  const std::string source = rig.dir.Dos() + "\\" + deep + "\\LETTER.TXT";
  const std::string destination = rig.dir.Dos() + "\\" + deep + "\\LETTER.WPM";
  ASSERT_GT(destination.size(), 58u);
  ASSERT_EQ(rig.keys.snapshots.size(), 1u);
  const std::string& row8 = rig.keys.snapshots[0][8];
  // Column 18 is index 17. The mark takes one of the 58 columns and the end of the name the other
  // 57: a name of 80 characters is shown without its first 23.
  EXPECT_EQ(row8.substr(17, 58), "\x11" + destination.substr(destination.size() - 57));
  EXPECT_EQ(rig.Row(6).substr(17, 58), "\x11" + source.substr(source.size() - 57));
  // The file stands in the deep folder under its full name, so the cut is one of display alone.
  EXPECT_EQ(FilesIn(rig.dir.path())[deep + "/LETTER.WPM"], "OUT:" + kLetter);
}

TEST(KeyloomForm, LongNameEditedBehindTheMark) {
  FormRig rig(kKeyloomTexts, kNotDocument);
  const std::string deep(40, 'D');
  std::filesystem::create_directory(rig.dir.path() + "/" + deep);
  rig.dir.Write(deep + "/LETTER.TXT", kLetter);
  // End goes to the last column, where C replaces the M: the hidden head stays.
  TypeScript(rig, deep + "\\LETTER.TXT" + kEnter);
  // End has to come first, so that C lands on the last letter of WPM and gives WPC.
  rig.keys.Type(platform::key::kEnd);
  TypeScript(rig, "C" + kEnter);
  rig.Run();
  // Found in the deep folder, the file shows that the part left of the mark was kept and that C
  // replaced a letter instead of being added.
  EXPECT_EQ(FilesIn(rig.dir.path())[deep + "/LETTER.WPC"], "OUT:" + kLetter);
}

// A source folder longer than the folder field: shown cut with a mark while
// the confirmation asks; the field then starts empty (the current folder).
TEST(KeyloomForm, LongSourceFolderInAWildcardRun) {
  FormRig rig(kKeyloomTexts, kNotDocument);
  const std::string deep(40, 'D');
  std::filesystem::create_directory(rig.dir.path() + "/" + deep);
  rig.dir.Write(deep + "/A.TXT", "a");
  // The old output makes the confirmation appear, which the first snapshot needs; at the end it
  // shows that the deep folder was not written to.
  rig.dir.Write(deep + "/A.WPM", "old");
  TypeScript(rig, deep + "\\*.TXT" + kEnter + kSnapKey + "x" + kSnapKey + kEnter);
  rig.Run();
  ASSERT_EQ(rig.keys.snapshots.size(), 2u);
  const std::string folder = rig.dir.Dos() + "\\" + deep + "\\";
  ASSERT_GT(folder.size(), 48u);
  // A folder shows its beginning, unlike a name: 48 characters and the mark fill the 49 columns
  // from 28 to 76.
  EXPECT_EQ(rig.keys.snapshots[0][8].substr(27, 49), folder.substr(0, 48) + "\x04");
  EXPECT_EQ(rig.keys.snapshots[1][8].substr(27, 49), std::string(49, ' '));
  std::map<std::string, std::string> files = FilesIn(rig.dir.path());
  // The field accepted empty sent the output to the current folder, not to the source's.
  EXPECT_EQ(files["A.WPM"], "OUT:a");
  EXPECT_EQ(files[deep + "/A.WPM"], "old");
}

// An Esc that arrives after the first file of a batch takes effect before the second: confirmed,
// it ends the run without B.WPM; declined, it lets B be converted.
TEST(KeyloomForm, EscBetweenFiles) {
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit confirmed" : "quit declined");
    FormRig rig(kKeyloomTexts, kNotDocument);
    rig.dir.Write("A.TXT", "a");
    rig.dir.Write("B.TXT", "b");
    // This key answers kQuit; the Esc that raises the question comes from afterCall.
    TypeScript(rig, quit ? kEsc : "x");
    // Called with the number of the conversion just done, counted from 1. The key is put in after
    // the first one, so it is waiting when the batch moves from A to B.
    rig.afterCall = [&rig](int call) {
      if (call == 1) rig.keys.TypeAhead(platform::key::kEsc);
    };
    rig.Run("*.TXT");
    // A confirmed quit adds kBye to the question; a declined one leaves the question as the sole
    // box.
    EXPECT_EQ(rig.presenter.boxes.size(), quit ? 2u : 1u);
    EXPECT_EQ(rig.presenter.boxes[0], kQuit);
    EXPECT_EQ(rig.dir.Exists("B.WPM"), !quit);
    EXPECT_EQ(rig.ended, quit);
  }
}

// KL itself, started without names, as a new user would run it.
TEST(KeyloomProgram, TypedSourceDefaultDestination) {
  FormRig rig(kKeyloomTexts, kNotDocument);
  rig.dir.Write("hello.txt", "Hi{HOME}");
  TypeScript(rig, "hello.txt" + kEnter + kEnter);
  // RunKeyloom brings its own compiler, so the output is a macro file and not OUT: with the
  // source's text.
  rig.RunProgram(RunKeyloom);
  std::string macro = FilesIn(rig.dir.path())["HELLO.WPM"];
  // 58 bytes of header and four words of two bytes make 66.
  ASSERT_EQ(macro.size(), 66u);
  EXPECT_EQ(macro.substr(0, 4), "\xFFWPC");
  // Words have their low byte first: H, i, 0x8008 for {HOME} and a closing zero. The length 8 is
  // given because the text holds zero bytes, at the first of which a plain literal would end.
  EXPECT_EQ(macro.substr(58), std::string("H\0i\0\x08\x80\0\0", 8));
  EXPECT_TRUE(rig.presenter.boxes.empty());
  EXPECT_TRUE(rig.ended);
  // The farewell shows FINISHED because {HOME} is a known code and the count of unknown ones
  // stayed at zero.
  EXPECT_NE(rig.Row(12).find(" FINISHED! "), std::string::npos);
}

// A batch over every file of a folder: the macro among the sources is refused
// by the document test, and the run goes on.
TEST(KeyloomProgram, BatchWithARefusedSource) {
  FormRig rig(kKeyloomTexts, kNotDocument);
  // The folder has to exist for OUT to be accepted as the destination; with it named on the
  // command line no field waits for a key.
  std::filesystem::create_directory(rig.dir.path() + "/OUT");
  rig.dir.Write("A.TXT", "Hi{HOME}");
  // Sixteen bytes that start with the same four as a compiled macro, so B.WPM counts neither as
  // plain text nor as a document.
  rig.dir.Write("B.WPM", std::string("\xFFWPC\x10\0\0\0\x01\x01", 10) + std::string(6, '\0'));
  rig.dir.Write("C.TXT", "Ho");
  TypeScript(rig, "x");
  rig.RunProgram(RunKeyloom, "*.* OUT");
  EXPECT_EQ(rig.presenter.boxes,
            (std::vector<std::string>{
                "I am sorry, " + rig.dir.Dos() + "\\B.WPM" + kNotDocument +
                "Processing of this file has been terminated.  Press ^ESC^ to Quit or any other "
                "key to process the next file."}));
  std::map<std::string, std::string> files = FilesIn(rig.dir.path());
  EXPECT_EQ(files["OUT/A.WPM"].substr(58), std::string("H\0i\0\x08\x80\0\0", 8));
  // Two letters and the closing zero make six bytes.
  EXPECT_EQ(files["OUT/C.WPM"].substr(58), std::string("H\0o\0\0\0", 6));
  EXPECT_EQ(files.count("OUT/B.WPM"), 0u);
  EXPECT_TRUE(rig.ended);
}

}  // namespace
}  // namespace programs
