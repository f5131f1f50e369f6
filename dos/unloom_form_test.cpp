// The file form and wildcard runs of UNL: its own words, and whole runs.
#include <gtest/gtest.h>

#include "dos/unloom.h"
#include "tests/support/form_rig.h"
#include "tests/support/macro_image.h"

namespace programs {
namespace {

using namespace testing_support;

const std::string kQuit = "Press ^ESC^ to quit or any other key to continue.";
// In each case below marked as ended, kQuit and kBye are the last two boxes, in that order.
const std::string kBye = "Thanks for trying the Unloom.  ******* Please come back again. *******";
const std::string kRevise = "Press ^ESC^ to quit or any other key to revise the name of your macro file.";
// The spaces at both ends belong to the text: the file name comes right before it and the next
// sentence right after.
const char* const kNotMacro = " does not appear to be a WordPerfect 5.x macro.  ";

// The count brings its own noun, such as "1 macro" or "2 macros", so the cases can check singular
// and plural. The pattern is the destination with its wildcard still in it.
std::string Confirmation(const std::string& count, const std::string& pattern) {
  return "You have elected to perform a wildcard operation:  " + count +
         " will be processed.  There are one or more files matching the destination "
         "specification " + pattern +
         ".  Press ^ENTER^ to proceed and overwrite any existing files, ^V^ to Verify before "
         "overwriting a file, ^ESC^ to revise the macro specification, or any other key to "
         "edit the destination specification.";
}

// Each case gives the files at the start, the command tail or the keys, and then the files, boxes
// and statuses expected at the end. A macro holding m is converted to OUT:m, and one holding
// REFUSE is turned down and gets no text file. A single conversion leaves status 0. A wildcard run
// leaves -1 for each text file written and then 2, so two macros give -1, -1, 2, while a batch of
// two with one refused gives -1, 2.
TEST(UnloomForm, ItsOwnWords) {
  const Scenario cases[] = {
      {.what = "a macro name without an extension gets .WPM",
       .files = {{"M.WPM", "m"}},
       .script = "M" + kEnter + kEnter,
       .expected = {{"M.WPM", "m"}, {"M.TXT", "OUT:m"}},
       .statuses = {0}},
      {.what = "the same on the command line",
       .files = {{"M.WPM", "m"}},
       .commandTail = "m",
       .expected = {{"M.WPM", "m"}, {"M.TXT", "OUT:m"}},
       .statuses = {0}},
      {.what = "source that does not exist",
       .script = "NOPE" + kEnter + "x",
       .boxes = {"I am sorry, I cannot find {DIR}\\NOPE.WPM.  " + kRevise, kQuit, kBye},
       .ended = true},
      {.what = "empty file part",
       .script = kEnter + "x",
       .boxes = {"You must enter a valid file name, e.g. MYMACRO.WPM.  " + kRevise, kQuit, kBye},
       .ended = true},
      {.what = "existing text file",
       .files = {{"M.WPM", "m"}, {"M.TXT", "old"}},
       .script = "M.WPM" + kEnter + kEnter,
       .expected = {{"M.WPM", "m"}, {"M.TXT", "OUT:m"}},
       .boxes = {"Press ^ENTER^ to select {DIR}\\M.TXT as your new text file.  Be aware, however, that the "
                 "present contents of the text file will be overwritten.  Press any other key to edit the "
                 "file name."},
       .statuses = {0}},
      {.what = "same names",
       .files = {{"M.TXT", "old"}},
       .script = "M.TXT" + kEnter + kEnter + "x",
       .expected = {{"M.TXT", "old"}},
       .boxes = {"Is this a joke?  The macro file and the text file must have different names.  "
                 "Press any key to continue.",
                 kQuit, kBye},
       .ended = true},
      {.what = "refused macro, single wording",
       .files = {{"M.WPM", "REFUSE"}},
       .script = "M.WPM" + kEnter + kEnter + "x",
       .expected = {{"M.WPM", "REFUSE"}},
       .boxes = {"I am sorry, {DIR}\\M.WPM" + std::string(kNotMacro) +
                 "Press ^ESC^ to quit or any other key to revise the name of your source file.",
                 kQuit, kBye},
       .ended = true},
      {.what = "refused macro in a batch",
       .files = {{"A.WPM", "REFUSE"}, {"B.WPM", "b"}},
       .commandTail = "*.WPM",
       .script = "x",
       .expected = {{"A.WPM", "REFUSE"}, {"B.WPM", "b"}, {"B.TXT", "OUT:b"}},
       .boxes = {"I am sorry, {DIR}\\A.WPM" + std::string(kNotMacro) +
                 "Processing of this file has been terminated.  Press ^ESC^ to quit or any other key to "
                 "process the next file."},
       .statuses = {-1, 2}},
      {.what = "a count of 1 macro",
       .files = {{"A.WPM", "a"}, {"A.TXT", "old"}},
       .script = "A*" + kEnter + kEnter,
       .expected = {{"A.WPM", "a"}, {"A.TXT", "OUT:a"}},
       .boxes = {Confirmation("1 macro", "{DIR}\\A*.TXT")},
       .statuses = {-1, 2}},
      {.what = "a count of 2 macros",
       .files = {{"A.WPM", "a"}, {"B.WPM", "b"}, {"A.TXT", "old"}},
       .script = "*.WPM" + kEnter + kEnter,
       .expected = {{"A.WPM", "a"}, {"B.WPM", "b"}, {"A.TXT", "OUT:a"}, {"B.TXT", "OUT:b"}},
       .boxes = {Confirmation("2 macros", "{DIR}\\*.TXT")},
       .statuses = {-1, -1, 2}},
  };
  for (const Scenario& c : cases) RunScenario(kUnloomTexts, kNotMacro, c);
}

// Compares the form's prompts row by row at two moments, while the macro name is asked for and
// while the destination is.
TEST(UnloomForm, ItsPrompts) {
  FormRig rig(kUnloomTexts, kNotMacro);
  rig.dir.Write("A.WPM", "a");
  // The first snapshot comes before anything is typed, the second after the wildcard has been
  // entered and before Enter accepts the destination offered.
  TypeScript(rig, kSnapKey + "*" + kEnter + kSnapKey + kEnter);
  rig.Run();
  // The test stops here if a snapshot is missing, since both are indexed below.
  ASSERT_EQ(rig.keys.snapshots.size(), 2u);
  const ScreenRows& source = rig.keys.snapshots[0];
  EXPECT_EQ(source[6], FormRow("Macro File:"));
  EXPECT_EQ(source[8], FormRow("Text File:"));
  EXPECT_EQ(source[10], FormRow("Enter the name of the macro file that will be converted to text."));
  EXPECT_EQ(source[11], FormRow("The default file extension is 'WPM'."));
  EXPECT_EQ(source[12], FormRow("Full path names and wildcards (* and ?) are permitted."));
  EXPECT_EQ(source[13], FormRow("ESC to Quit"));
  const ScreenRows& folder = rig.keys.snapshots[1];
  // The single * typed has gained the folder and the default extension, which makes it *.WPM.
  EXPECT_EQ(folder[6], FormRow("Macro File:  " + rig.dir.Dos() + "\\*.WPM"));
  // With a wildcard the form asks for a directory, so the row has another label and ends in a
  // backslash with no file name.
  EXPECT_EQ(folder[8], FormRow("Destination directory: " + rig.dir.Dos() + "\\"));
  EXPECT_EQ(folder[10],
            FormRow("Enter the destination for your text files.  The destination may include"));
  EXPECT_EQ(folder[11], FormRow("a drive letter and path, but not a file specification."));
  EXPECT_EQ(folder[13], FormRow("\x18 or ESC to edit macro specification"));
  // One macro matched, so there is one -1 before the closing 2.
  EXPECT_EQ(rig.statuses, (std::vector<int>{-1, 2}));
}

// UNL itself over a folder of macros with a wildcard and /V: Enter replaces
// the first listing, another key keeps the second, S replaces the third and
// stops the questions.
TEST(UnloomProgram, WildcardWithVerify) {
  FormRig rig(kUnloomTexts, kNotMacro);
  // The two words are the characters H and i, which are looked for in the listings below.
  const std::string macro = testing_support::MacroImage("", {0x0048, 0x0069});
  for (const char* name : {"M1", "M2", "M3", "M4"}) rig.dir.Write(std::string(name) + ".WPM", macro);
  // M4 gets no old text file, so its listing has nothing to overwrite and raises no question.
  for (const char* name : {"M1", "M2", "M3"}) rig.dir.Write(std::string(name) + ".TXT", "old");
  // Three keys serve four macros: Enter answers for M1, x for M2 and s for M3.
  TypeScript(rig, kEnter + "x" + "s");
  rig.RunProgram(RunUnloom, "/V *.WPM");
  const std::string dir = rig.dir.Dos();
  // Builds the full text of the question, so the comparison below covers its wording as well as
  // the file name.
  auto question = [&](const char* name) {
    return dir + "\\" + name +
           " exists.  Press ^ENTER^ to Replace File, ^S^ to Stop Asking, ^ESC^ to Quit, any other "
           "key to advance to next file.";
  };
  // The whole list is compared, so a fourth question or a change of order fails as well.
  EXPECT_EQ(rig.presenter.boxes,
            (std::vector<std::string>{question("M1.TXT"), question("M2.TXT"), question("M3.TXT")}));
  // Looking up a name that is not in the map gives an empty string, so a listing that was never
  // written fails the checks below without stopping the test.
  std::map<std::string, std::string> files = FilesIn(rig.dir.path());
  for (const char* name : {"M1.TXT", "M3.TXT", "M4.TXT"}) {
    // No option for plain text was given, so each listing is a WordPerfect document and starts
    // with that format's four-byte mark. The old content would fail this check.
    EXPECT_EQ(files[name].substr(0, 4), "\xFFWPC") << name;
    EXPECT_NE(files[name].find("Hi"), std::string::npos) << name;
  }
  // The x given for M2 must leave its old text as it was.
  EXPECT_EQ(files["M2.TXT"], "old");
  // RunUnloom finishes by throwing ProgramEnd, so a run that simply returned would not count as
  // ended.
  EXPECT_TRUE(rig.ended);
  EXPECT_NE(rig.Row(12).find(" FINISHED! "), std::string::npos);
}

}  // namespace
}  // namespace programs
