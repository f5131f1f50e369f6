/*
 * Exercises command-line parsing, the opening screen, the memory check and the quit question on a
 * test machine whose output, keys and message boxes can be inspected. Ending the program shows up
 * as a thrown platform::ProgramEnd, so a test can catch it and then examine what was printed or
 * left on the screen. Parsing loops build a new FrontEnd for each line, because options set by one
 * line would otherwise carry into the next.
 */
#include "dos/startup.h"

#include <gtest/gtest.h>

#include "dos/front_end.h"
#include "dos/help.h"
#include "posix/program_end.h"
#include "tests/support/no_hooks.h"
#include "tests/support/test_machine.h"

namespace dos {
namespace {

using testing_support::NoHooks;

// With 'N' as the program's own option, /N sets noReport while /A is ignored. The empty first
// usage entry accounts for the blank line that the help tests expect ahead of "usage line".
const ProgramTexts kKeyloomLike = {.productName = "Keyloom",
                                   .keyHintPrefix = "Press ^ESC^ to Quit or any other key to ",
                                   .programOption = 'N',
                                   .clearsScreenAtStart = true,
                                   .memoryNeeded = 10000,
                                   .bannerColumn = 25,
                                   .usage = {"", "usage line"},
                                   .tooManyNames = "too many names",
                                   .farewellMessage = "Bye now.",
                                   .farewellBoxWidth = 37};

// Members are initialised in declaration order: fe needs the machine and hooks above it, and s
// refers to the machine's screen, so writes through s are what StartUp sees.
struct StartUpTest : ::testing::Test {
  testing_support::TestMachine tm;
  NoHooks hooks;
  FrontEnd fe{tm.machine, kKeyloomLike, hooks};
  platform::Screen& s = tm.machine.screen;
};

TEST_F(StartUpTest, CommandLines) {
  // The less obvious rows: an unknown letter and a lone slash are skipped, a slash inside a word
  // stays part of the name, a question mark in a name is not a help request, and a tab does not
  // separate names.
  struct Case {
    const char* line;
    const char* source;
    const char* destination;
    bool pause, verify, noReport, monochrome;
  } cases[] = {
      {"", "", "", false, false, false, false},
      {"/P /V A.TXT B.WPM", "A.TXT", "B.WPM", true, true, false, false},
      {"/PVN", "", "", true, true, true, false},
      {"/X / X.TXT", "X.TXT", "", false, false, false, false},
      {"A.TXT/P", "A.TXT/P", "", false, false, false, false},
      {"/A /M", "", "", false, false, false, true},
      {"X?.TXT", "X?.TXT", "", false, false, false, false},
      {"A\tB C", "A\tB", "C", false, false, false, false},
  };
  for (const Case& c : cases) {
    FrontEnd f(tm.machine, kKeyloomLike, hooks);
    ParseCommandLine(f, c.line);
    EXPECT_EQ(f.options.sourceName, c.source) << c.line;
    EXPECT_EQ(f.options.destinationName, c.destination) << c.line;
    // The flag is expected exactly when a source name was given; switches alone leave it false.
    EXPECT_EQ(f.options.namesFromCommandLine, *c.source != 0) << c.line;
    EXPECT_EQ(f.options.pauseToVerify, c.pause) << c.line;
    EXPECT_EQ(f.options.verifyBeforeOverwrite, c.verify) << c.line;
    EXPECT_EQ(f.options.noReport, c.noReport) << c.line;
    // Holds even for the /A line, since that letter counts only when programOption is 'A'.
    EXPECT_FALSE(f.options.asciiOutput) << c.line;
    EXPECT_EQ(f.palette[kScreenColour], c.monochrome ? 0x07 : 0x17) << c.line;
  }
}

TEST_F(StartUpTest, HelpAndQuestionMarkShowTheUsageText) {
  // Covers both routes to help: /HELP found anywhere in the text, even within a longer word, and a
  // question mark among switch letters, before or after a name.
  for (const char* line : {"/HELP", "X.TXT/HELPME", "/P? A.TXT", "A.TXT /V?"}) {
    // A new machine gives each line an empty output to compare with.
    testing_support::TestMachine m;
    FrontEnd f(m.machine, kKeyloomLike, hooks);
    EXPECT_THROW(ParseCommandLine(f, line), platform::ProgramEnd) << line;
    EXPECT_EQ(m.out.str(), "\r\nusage line\r\n") << line;
  }
}

// Three names are what a shell makes of a wildcard: none of them is taken.
TEST_F(StartUpTest, MoreThanTwoNamesShowTheUsageAndANote) {
  // Switches do not count as names. In the second line C.TXT is the third name and ends parsing,
  // so D.TXT is not reached.
  for (const char* line : {"A.TXT B.TXT C.TXT", "/V A.TXT B.TXT C.TXT D.TXT"}) {
    testing_support::TestMachine m;
    FrontEnd f(m.machine, kKeyloomLike, hooks);
    EXPECT_THROW(ParseCommandLine(f, line), platform::ProgramEnd) << line;
    EXPECT_EQ(m.out.str(), "\r\nusage line\r\ntoo many names\r\n") << line;
  }
}

TEST_F(StartUpTest, ATerminalWithoutColoursIsMonochrome) {
  // No /M is given, so the monochrome palette must come from the presenter alone.
  tm.presenter.colours = false;
  ParseCommandLine(fe, "A.TXT");
  EXPECT_EQ(fe.palette[kHighlightColour], 0x70);
  EXPECT_TRUE(s.monochrome);
}

TEST_F(StartUpTest, OpeningScreen) {
  s.CellAt(1, 1).attr = 0x4E;  // the user's colour under the cursor
  // Lower case here and in the tail shows that StartUp raises both; the tail's leading blanks must
  // go too.
  tm.machine.programDirectory = "c:\\usr\\local\\bin\\";
  tm.machine.commandTail = "  \t/p a.txt";
  StartUp(fe);
  EXPECT_EQ(fe.savedUserAttribute, 0x4E);
  EXPECT_EQ(fe.options.sourceName, "A.TXT");
  EXPECT_TRUE(fe.options.pauseToVerify);
  std::string top = s.RowText(1);
  EXPECT_EQ(top[0], char(218));
  EXPECT_EQ(top[79], char(191));
  // RowText counts from 0, so banner column 25 is index 24; the 22 letters and two end marks make
  // 24 characters.
  EXPECT_EQ(top.substr(24, 24), "\x11" "Welcome to the Keyloom" "\x10");
  EXPECT_EQ(s.CellAt(1, 25).attr, 0x71);
  // A border cell beside the corner: the frame kept the screen colour, while the banner at column
  // 25 has the highlight.
  EXPECT_EQ(s.CellAt(1, 2).attr, 0x17);
  EXPECT_EQ(s.RowText(24).substr(23, 14), "\x11" "A Program by ");
  EXPECT_EQ(s.RowText(22).substr(2, 51), "NOTE: The Keyloom system is using C:\\USR\\LOCAL\\BIN\\");
  EXPECT_EQ(s.CellAt(12, 1).ch, 179);
  EXPECT_EQ(s.CellAt(24, 80).ch, 217);
  // Row 25 lies below the 24-row frame, yet must have the screen colour as well.
  EXPECT_EQ(s.CellAt(25, 1).attr, 0x17);
}

TEST_F(StartUpTest, TooLittleMemoryEndsBeforeAnythingIsShown) {
  // Refuses exactly the 10000 bytes that kKeyloomLike asks for; 9999 would be granted.
  tm.machine.canAllocate = [](size_t bytes) { return bytes < 10000; };
  // This mark survives only if the memory check runs before StartUp clears the screen.
  s.CellAt(5, 5).ch = 'u';
  EXPECT_THROW(StartUp(fe), platform::ProgramEnd);
  EXPECT_EQ(tm.out.str(), "Sorry, insufficient memory to run the Keyloom.\r\n");
  EXPECT_EQ(s.CellAt(5, 5).ch, 'u');
}

TEST_F(StartUpTest, ConfirmQuitReturnsOnAnyKeyButEsc) {
  // Row 11 lies under the question box, which starts at row 10, so this mark shows whether the
  // cells beneath are put back.
  s.CellAt(11, 20).ch = 'q';
  // A copy of the whole screen, not a reference, so it keeps the state from before the box.
  platform::Screen before = s;
  tm.keys.Type('n');
  ConfirmQuit(fe);
  EXPECT_EQ(s.RowText(11), before.RowText(11));
  ASSERT_EQ(tm.presenter.boxes.size(), 1u);
  EXPECT_EQ(tm.presenter.boxes[0], "Press ^ESC^ to Quit or any other key to continue.");
  EXPECT_EQ(fe.box.boxRow, 10);
  EXPECT_EQ(fe.box.boxWidth, 48);
}

TEST_F(StartUpTest, ConfirmQuitWithEscShowsTheFarewellAndEnds) {
  // Set by hand because StartUp, which normally records it, does not run here.
  fe.savedUserAttribute = 0x4E;
  // Hidden first, so that the visibility check below proves the ending turned the cursor back on.
  CursorHidden(s, true);
  tm.keys.Type(27);
  EXPECT_THROW(ConfirmQuit(fe), platform::ProgramEnd);
  ASSERT_EQ(tm.presenter.boxes.size(), 2u);
  EXPECT_EQ(tm.presenter.boxes[1], "Bye now.");
  EXPECT_TRUE(fe.box.shown);  // the farewell stays on the screen
  // Integer division gives 40 - 20 = 20 as the box's left column; 201 is the top-left corner of
  // frame style 2.
  int l = 40 - 41 / 2;
  EXPECT_EQ(s.CellAt(10, l).ch, 201);
  // EndProgram: cursor shown, bottom line blank in the user's colour, cursor above it.
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.RowText(25), std::string(80, ' '));
  EXPECT_EQ(s.CellAt(25, 40).attr, 0x4E);
  EXPECT_EQ(s.cursorRow, 24);
  EXPECT_EQ(s.cursorColumn, 1);
}

}  // namespace
}  // namespace dos
