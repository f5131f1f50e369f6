/*
 * Runs CheckName against a real directory tree and compares the split name, or the box drawn for a
 * refusal, with tables of cases. The fixture works in a scratch directory whose DOS spelling is
 * kept in current_, and Expand puts that in place of "@" in the tables. Check queues the keys
 * before the call, because a refusal waits for an answer inside CheckName. IsValidPathName is
 * tested by itself, without the fixture.
 */
#include "dos/name_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "dos/front_end.h"
#include "dos/terminal/keyboard.h"
#include "posix/program_end.h"
#include "tests/support/no_hooks.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script_keyboard.h"
#include "tests/support/test_machine.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
namespace key = platform::key;

using testing_support::NoHooks;

// The hint prefix ends up in the refusal messages, so kRevise and kTryAgain below must be changed
// together with it.
ProgramTexts TestTexts() {
  ProgramTexts t{};
  t.keyHintPrefix = "Press ^ESC^ to Quit or any other key to ";
  t.farewellMessage = "Good-bye.";
  t.farewellBoxWidth = 20;
  return t;
}
const ProgramTexts kTexts = TestTexts();

// A scratch tree as the working directory: the directories SUB, SUB/INNER
// and ABCDEFGHIJKLMNOPQRSTUVWXYZ, the file FILE.TXT.
class CheckNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = dir_.path();
    fs::create_directories(scratch_ / "SUB" / "INNER");
    // Followed by "\MISSING" this adds 35 characters to the working directory, which takes the
    // directory past 37 and makes its box widen.
    fs::create_directories(scratch_ / "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test looks for it.
    std::ofstream(scratch_ / "FILE.TXT") << "x";
    // The working directory the DOS way: "\TMP\KLAB12CD".
    current_ = "";
    // The cast is needed because toupper is undefined for negative values other than EOF.
    for (char c : fs::current_path().string())
      current_ += c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
  }
  // "@" stands for the working directory, "^" stays a caret.
  std::string Expand(const std::string& text) const {
    std::string out;
    for (char c : text) out += c == '@' ? current_ : std::string(1, c);
    return out;
  }

  // One Enter dismisses one box. A test that answers with Esc must supply a second key for the
  // quit question.
  CheckedName Check(const std::string& fileSpec, std::initializer_list<int> typed = {13}) {
    for (int k : typed) tm.keys.Type(k);
    return CheckName(fe, fileSpec);
  }

  // Declared first and so destroyed last, after the members that may still use the directory.
  testing_support::ScratchDir dir_;  // the working directory
  fs::path scratch_;
  std::string current_;
  testing_support::TestMachine tm;
  NoHooks hooks;
  // Must follow tm and hooks, since members are built in the order of declaration and this one is
  // made from both.
  FrontEnd fe{tm.machine, kTexts, hooks};
};

// The two endings differ by cause: a bad file name says "try again.", while drive and directory
// refusals say "revise your entry."
const char kRevise[] = "Press ^ESC^ to Quit or any other key to revise your entry.";
const char kTryAgain[] = "Press ^ESC^ to Quit or any other key to try again.";

// The full name has no field, because the test puts it together from "C:", the directory and the
// file part.
struct Accepted {
  const char* fileSpec;
  const char* directory;  // "@" is the working directory
  const char* filePart;
};

TEST_F(CheckNameTest, AcceptsAndSplits) {
  // NEW.WPM does not exist and is still accepted, as CheckName does not look for files. NUL is not
  // among the reserved devices, and CONX has no dot after its third letter. The ".." row expects
  // the scratch directory to lie directly below \TMP.
  const Accepted cases[] = {
      {"", "@\\", ""},
      {".", "@\\", ""},
      {"..", "\\TMP\\", ""},
      {"*.TXT", "@\\", "*.TXT"},
      {"FILE.TXT", "@\\", "FILE.TXT"},
      {"C:FILE.TXT", "@\\", "FILE.TXT"},
      {"NEW.WPM", "@\\", "NEW.WPM"},
      {"X.", "@\\", "X."},
      {"NUL", "@\\", "NUL"},
      {"CONX", "@\\", "CONX"},
      {"SUB", "@\\SUB\\", ""},
      {"SUB\\", "@\\SUB\\", ""},
      {"SUB\\INNER", "@\\SUB\\INNER\\", ""},
      {".\\SUB\\INNER\\A.TXT", "@\\SUB\\INNER\\", "A.TXT"},
      {"SU?", "@\\", "SU?"},  // a wildcard never names a directory
      {"\\", "\\", ""},
      {"C:\\TMP", "\\TMP\\", ""},
      {"\\TMP\\*.*", "\\TMP\\", "*.*"},
  };
  for (const Accepted& c : cases) {
    fe.box.boxRow = 10;  // as a declined quit leaves it
    CheckedName n = Check(c.fileSpec);
    EXPECT_EQ(fe.box.boxRow, 9) << c.fileSpec << ": set even when the name is taken";
    std::string dir = Expand(c.directory);
    EXPECT_FALSE(n.error) << c.fileSpec;
    EXPECT_EQ(n.drive, "C:") << c.fileSpec;
    EXPECT_EQ(n.directory, dir) << c.fileSpec;
    EXPECT_EQ(n.filePart, c.filePart) << c.fileSpec;
    EXPECT_EQ(n.fullName, "C:" + dir + c.filePart) << c.fileSpec;
  }
  // Boxes collect over the whole loop, so this single check covers all the rows.
  EXPECT_TRUE(tm.presenter.boxes.empty());
}

TEST_F(CheckNameTest, RejectsWithItsMessage) {
  const std::string m2 = "I am sorry, ^";
  const std::string m2end = "^ is not an acceptable path name.  ";
  const std::string m3 = "I am sorry, I cannot find the directory ^";
  const std::string m3end = "^ on drive C:.  ";
  // 26 + 10 + 8 letters and digits and the star make 45 characters, hence the width of 47 in its
  // row. Only the star makes it unacceptable.
  const std::string long45 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGH*";
  struct Case {
    std::string fileSpec, box;  // "@" is the working directory
    int width;              // 0: the directory's length + 2
  };
  // The row with "Q:..\..\*?" shows that the drive is judged before the rest. In "..\..\X" the
  // first ".." has already become "\TMP\" when the message quotes the directory.
  const Case cases[] = {
      {"Q:X.TXT", std::string("I am sorry ^Q:^ is not a valid drive designation.  ") + kRevise, 30},
      {"X:", std::string("I am sorry ^X:^ is not a valid drive designation.  ") + kRevise, 30},
      {"Q:..\\..\\*?", std::string("I am sorry ^Q:^ is not a valid drive designation.  ") + kRevise,
       30},
      {"..\\..\\X", m2 + "\\TMP\\.." + m2end + kRevise, 41},
      {"SU*\\X", m2 + "SU*" + m2end + kRevise, 41},
      {"SUB\\\\X", m2 + "SUB\\\\" + m2end + kRevise, 41},
      {"A B\\X", m2 + "A B" + m2end + kRevise, 41},
      {long45 + "\\X", m2 + long45 + m2end + kRevise, 47},
      {"MISSING\\X", m3 + "@\\MISSING" + m3end + kRevise, 41},
      {"\\NOWHERE\\", m3 + "\\NOWHERE" + m3end + kRevise, 41},
      {"FILE.TXT\\X", m3 + "@\\FILE.TXT" + m3end + kRevise, 41},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ\\MISSING\\X",
       m3 + "@\\ABCDEFGHIJKLMNOPQRSTUVWXYZ\\MISSING" + m3end + kRevise, 0},
      {"C:X:", std::string("I am sorry; ^X:^ is not a valid file name.  ") + kTryAgain, 30},
      {".X", std::string("I am sorry; ^.X^ is not a valid file name.  ") + kTryAgain, 30},
      {"PRN.TXT", std::string("I am sorry; ^PRN.TXT^ is not a valid file name.  ") + kTryAgain, 30},
      {"CON.", std::string("I am sorry; ^CON.^ is not a valid file name.  ") + kTryAgain, 30},
      {"CON", std::string("I am sorry; ^CON^ is not a valid file name.  ") + kTryAgain, 30},
      {"SUB\\AUX", std::string("I am sorry; ^AUX^ is not a valid file name.  ") + kTryAgain, 30},
      {"A+B.TXT", std::string("I am sorry; ^A+B.TXT^ is not a valid file name.  ") + kTryAgain, 30},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that exactly one box can be demanded below.
    tm.presenter.boxes.clear();
    CheckedName n = Check(c.fileSpec);
    std::string box = Expand(c.box);
    EXPECT_TRUE(n.error) << c.fileSpec;
    EXPECT_EQ(n.fullName, c.fileSpec) << c.fileSpec << ": the input comes back unchanged";
    ASSERT_EQ(tm.presenter.boxes.size(), 1u) << c.fileSpec;
    EXPECT_EQ(tm.presenter.boxes[0], box) << c.fileSpec;
    int width = c.width;
    // The length depends on the scratch directory's name, so it is measured between the first two
    // carets of the message. A working directory of 13 characters gives 13 + 35 = 48 and a width
    // of 50.
    if (width == 0) {
      size_t from = box.find('^') + 1;
      width = int(box.find('^', from) - from) + 2;
      EXPECT_GT(width, 41) << c.fileSpec;
    }
    EXPECT_EQ(fe.box.boxWidth, width) << c.fileSpec;
    EXPECT_EQ(fe.box.boxRow, 9) << c.fileSpec;
    // The top border on row 9, centred for that width.
    ASSERT_FALSE(tm.presenter.screens.empty()) << c.fileSpec;
    // Width 30 makes a frame of 34 columns starting at column 40 - 17 = 23, which is index 22 in
    // the row text. 0xC9 is the frame's top left corner.
    EXPECT_EQ(tm.presenter.screens.back().RowText(9).find('\xC9'), size_t(40 - (width + 4) / 2 - 1))
        << c.fileSpec;
  }
}

TEST_F(CheckNameTest, EscAtTheBoxAsksWhetherToQuit) {
  // Esc answers the refusal and N declines to quit, after which the rejected name still comes
  // back.
  CheckedName n = Check("CON", {key::kEsc, 'N'});
  EXPECT_TRUE(n.error);
  EXPECT_EQ(n.fullName, "CON");
  ASSERT_EQ(tm.presenter.boxes.size(), 2u);
  EXPECT_EQ(tm.presenter.boxes[1], "Press ^ESC^ to Quit or any other key to continue.");

  // The second Esc confirms quitting, and the exception leaves through CheckName, so no name is
  // returned.
  EXPECT_THROW(Check("CON", {key::kEsc, key::kEsc}), platform::ProgramEnd);
}

TEST_F(CheckNameTest, AtTheRootDotAndDotDotAreTheRoot) {
  // The current directory is now "\", whose part up to the last backslash is again "\", so ".."
  // cannot climb above the root. current_ keeps the scratch path from SetUp.
  fs::current_path("/");
  for (const char* fileSpec : {"", ".", "..", ".\\", "..\\"}) {
    CheckedName n = Check(fileSpec);
    EXPECT_FALSE(n.error) << fileSpec;
    EXPECT_EQ(n.fullName, "C:\\") << fileSpec;
  }
  // Without its first backslash the scratch path is relative to the root, so the three names below
  // reach the tree by way of ".\", "..\" and no prefix.
  std::string scratch = current_.substr(1);  // "TMP\NC.AB12CD"
  EXPECT_EQ(Check(".\\" + scratch + "\\A.TXT").fullName, "C:" + current_ + "\\A.TXT");
  EXPECT_EQ(Check("..\\" + scratch + "\\SUB").fullName, "C:" + current_ + "\\SUB\\");
  EXPECT_EQ(Check(scratch).fullName, "C:" + current_ + "\\");
}

TEST(IsValidPathName, CharacterTest) {
  // "A.B\C.D" passes where "A.B.C" fails because each backslash allows a new dot. The bytes 0x80
  // and 0xFF would fail if characters were compared as signed values.
  const std::pair<const char*, bool> cases[] = {
      {"A", true},
      {"\\TMP\\NC.ABC\\X.Y", true},
      {"C:\\X", true},
      {"*.?", true},
      {"\x80\xFF", true},
      {"~!@#$%^&()-_{}'`", true},
      {"", false},
      {"A\tB", false},
      {"A B", false},
      {"A\"B", false},
      {"A/B", false},
      {"A[B", false},
      {"A]B", false},
      {"A|B", false},
      {"A<B", false},
      {"A>B", false},
      {"A+B", false},
      {"A=B", false},
      {"A;B", false},
      {"A,B", false},
      {"A\\\\B", false},
      {".A", false},
      {"A\\.B", false},
      {"C:.A", false},
      {"A.B.C", false},
      {"A.B\\C.D", true},
      {"AB:C", false},
      {"1:X", false},
      {":X", false},
      {"A:", false},
      {"A\\", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidPathName(text), valid) << text;
  // 64 is the greatest length accepted.
  EXPECT_TRUE(IsValidPathName(std::string(64, 'A')));
  EXPECT_FALSE(IsValidPathName(std::string(65, 'A')));
}

}  // namespace
}  // namespace dos
