/*
 * Checks the field editor by feeding it queued keys and comparing the returned text, the exit key,
 * the cursor and the screen cells. Each test builds a fresh Editor, whose machine, screen and edit
 * state last for that test, so several edits on one Editor can check what a resume remembers.
 * Single edits come first, driven by a table of cases; then drawing, resuming, cursor shapes and
 * long texts; last EditLoop, which resumes EditField until a key is accepted, and SqueezeBlanks.
 */
#include "dos/field_editor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "dos/front_end.h"
#include "dos/terminal/keyboard.h"
#include "tests/support/no_hooks.h"
#include "tests/support/script_keyboard.h"
#include "tests/support/test_machine.h"

namespace dos {
namespace {

namespace key = platform::key;

using testing_support::NoHooks;

// The braces start every member out empty or zero; just the key hint gets a real text.
ProgramTexts TestTexts() {
  ProgramTexts t{};
  t.keyHintPrefix = "Press ^ESC^ to Quit or any other key to ";
  return t;
}
const ProgramTexts kTexts = TestTexts();
// Columns count from 1, so a field starting at column 18 has 63 cells (18 to 80) before it goes on
// in row 7.
constexpr int kRow = 6, kColumn = 18;
constexpr uint8_t kExit = 0x17, kEdit = 0x71;

// The cursor shape of a screen as it was shown.
std::pair<int, int> Shape(const platform::Screen& s) { return {s.cursorStart, s.cursorEnd}; }

// The member order matters: fe holds references to the machine inside tm and to hooks, so both
// must be constructed before it.
struct Editor {
  testing_support::TestMachine tm;
  NoHooks hooks;
  FrontEnd fe{tm.machine, kTexts, hooks};

  // Edits text with the given keys; returns the exit key.
  int Edit(std::string& text, std::initializer_list<int> typed, int mode = 0) {
    // All keys are queued before the edit starts. The list must end with a key EditField returns
    // on, such as 13. The parameter mode is a local copy that goes in as 0 (start) or 1 (resume)
    // and comes back holding that key.
    for (int k : typed) tm.keys.Type(k);
    EditField(fe, text, mode, kExit, kEdit, kRow, kColumn);
    return mode;
  }
  // 0 is the first cell of the field. This holds just while the cursor is in the field's first
  // row; the tests of longer fields read the screen's row and column directly.
  int CursorOffset() const { return tm.machine.screen.cursorColumn - kColumn; }
  std::string Shown(size_t width) const {
    return tm.machine.screen.RowText(kRow).substr(kColumn - 1, width);
  }
};

// One edit started afresh: the keys go in, and the text, the exit key and the cursor are compared
// afterwards.
struct EditCase {
  const char* name;
  const char* text;
  bool insertCursor;  // a tall cursor before the edit starts
  std::vector<int> keys;
  int exitKey;
  const char* result;
  int cursor;  // offset from the first column after the return
};

// The Alt-R case, traced: x and y give XYCDE with the cursor at offset 2, Del pulls the rest left
// to XYDE, and Alt-R brings back ABCDE in upper case without moving the cursor, so 2 is expected.
const EditCase kEditCases[] = {
    {"typing on the last column returns the character", "ABCDE", false, {key::kEnd, 'x'}, 'x',
     "ABCDX", 4},
    {"typing in overwrite moves right", "ABCDE", false, {'x', 13}, 13, "XBCDE", 1},
    {"insert on a full field drops the last character", "ABCDE", true, {'x', 13}, 13, "XABCD", 1},
    {"Ins switches to insert", "ABCDE", false, {key::kRight, key::kIns, 'x', 13}, 13, "AXBCD", 2},
    {"Del on the last column blanks it", "ABCDE", false, {key::kEnd, key::kDel, 13}, 13, "ABCD ",
     4},
    {"Del pulls the rest left", "ABCDE", false, {key::kRight, key::kDel, 13}, 13, "ACDE ", 1},
    {"Ctrl-End on the first column clears all", "ABCDE", false, {key::kCtrlEnd, 13}, 13, "     ",
     0},
    {"Ctrl-End deletes to the end", "ABCDE", false, {key::kRight, key::kRight, key::kCtrlEnd, 13},
     13, "AB   ", 2},
    {"Alt-C clears and homes", "ABCDE", false, {key::kRight, key::kRight, key::kAltC, 13}, 13,
     "     ", 0},
    {"Ctrl-Y acts as Alt-C", "ABCDE", false, {key::kRight, key::kCtrlY, 13}, 13, "     ", 0},
    {"Alt-R before a return brings back the start text", "abcde", false,
     {'x', 'y', key::kDel, key::kAltR, 13}, 13, "ABCDE", 2},
    {"Backspace on the first column returns", "ABCDE", false, {key::kBackspace}, 8, "ABCDE", 0},
    {"Backspace deletes to the left", "ABCDE", true, {key::kRight, key::kRight, key::kBackspace, 13},
     13, "ACDE ", 1},
    {"Left on the first column returns", "ABCDE", false, {key::kLeft}, key::kLeft, "ABCDE", 0},
    {"Right on the last column returns", "ABCDE", false, {key::kEnd, key::kRight}, key::kRight,
     "ABCDE", 4},
    {"End goes after the last non-blank", "AB   ", false, {key::kEnd, 13}, 13, "AB   ", 2},
    {"End on a blank field stays on the first column", "     ", false, {key::kRight, key::kEnd, 13},
     13, "     ", 0},
    {"Home goes to the first column", "ABCDE", false, {key::kEnd, key::kHome, 13}, 13, "ABCDE", 0},
    {"lower case is shown as upper case", "ab c ", false, {13}, 13, "AB C ", 0},
    {"Esc returns", "ABCDE", false, {key::kRight, key::kEsc}, key::kEsc, "ABCDE", 1},
    {"Tab returns", "ABCDE", false, {key::kTab}, key::kTab, "ABCDE", 0},
    {"Up returns", "ABCDE", false, {key::kUp}, key::kUp, "ABCDE", 0},
    {"F1 returns", "ABCDE", false, {key::kF1}, key::kF1, "ABCDE", 0},
    {"a character from 128 up is kept", "ABCDE", false, {0x82, 13}, 13, "\x82" "BCDE", 1},
};

TEST(EditField, Keys) {
  for (const EditCase& c : kEditCases) {
    Editor ed;
    if (c.insertCursor) ed.tm.machine.screen.cursorStart = 0;
    for (int k : c.keys) ed.tm.keys.Type(k);
    std::string text = c.text;
    int mode = 0;
    EditField(ed.fe, text, mode, kExit, kEdit, kRow, kColumn);
    EXPECT_EQ(mode, c.exitKey) << c.name;
    EXPECT_EQ(text, c.result) << c.name;
    // The returned text must be what the field's cells show, so both are compared with the same
    // result.
    EXPECT_EQ(ed.Shown(5), c.result) << c.name;
    EXPECT_EQ(ed.CursorOffset(), c.cursor) << c.name;
    EXPECT_EQ(ed.tm.machine.screen.cursorRow, kRow) << c.name;
  }
}

TEST(EditField, DrawsUpperCaseInTheEditAttributeAndLeavesTheExitAttribute) {
  Editor ed;
  platform::Screen& s = ed.tm.machine.screen;
  // Column 21 is the first cell after a field of three; its attribute must survive both the
  // drawing and the recolouring on return.
  s.CellAt(kRow, kColumn + 3).attr = 0x44;  // just past the field
  std::string text = "abc";
  ed.Edit(text, {13});
  // One key was read and one screen was presented: the field as it stood while the edit waited for
  // that key.
  ASSERT_EQ(ed.tm.presenter.screens.size(), 1u);
  EXPECT_EQ(ed.tm.presenter.screens[0].RowText(kRow).substr(kColumn - 1, 3), "ABC");
  EXPECT_EQ(ed.tm.presenter.screens[0].RowAttributes(kRow).substr(kColumn - 1, 4),
            "\x71\x71\x71\x44");
  EXPECT_EQ(s.RowAttributes(kRow).substr(kColumn - 1, 4), "\x17\x17\x17\x44");
}

TEST(EditField, ResumeContinuesWhereTheUserWas) {
  Editor ed;
  std::string text = "ABCDE";
  // Overwriting the last column leaves ABCDX with the cursor still on it, and the character itself
  // is the exit key. That is why the resumed y replaces the x.
  EXPECT_EQ(ed.Edit(text, {key::kEnd, 'x'}), 'x');
  // Further characters replace the last column.
  EXPECT_EQ(ed.Edit(text, {'y'}, 1), 'y');
  EXPECT_EQ(text, "ABCDY");
  // Alt-R after a resume restores the content at that resume.
  EXPECT_EQ(ed.Edit(text, {key::kHome, 'z', key::kAltR, key::kIns, key::kUp}, 1), key::kUp);
  // Home and z gave ZBCDY with the cursor at offset 1, and Alt-R undid the z but not the move. Ins
  // then turned insert on for the next resume.
  EXPECT_EQ(text, "ABCDY");
  // The insert flag survives the resume; the text argument is not redrawn.
  std::string ignored = "QQQQQ";
  // The q goes in at offset 1 and pushes the Y out of the full field: ABCDY becomes AQBCD. The Q's
  // passed in are ignored, because a resume works on what the screen shows.
  EXPECT_EQ(ed.Edit(ignored, {'q', 13}, 1), 13);
  EXPECT_EQ(ignored, "AQBCD");
  // A new start decides the insert flag afresh from the cursor found.
  std::string fresh = "ABCDE";
  ed.Edit(fresh, {'q', 13});
  EXPECT_EQ(fresh, "QBCDE");
}

TEST(EditField, CursorShapes) {
  struct ShapeCase {
    const char* name;
    bool monochrome;
    int startLine, endLine;  // found before the edit
    std::pair<int, int> first, afterIns;
  };
  // Overwrite shows the low shape and insert the tall one: 6-7 and 3-7 in colour, 12-13 and 6-13
  // in monochrome. Ins must swap them.
  const ShapeCase cases[] = {
      {"colour underline", false, 6, 7, {6, 7}, {3, 7}},
      {"colour tall cursor starts in insert", false, 0, 7, {3, 7}, {6, 7}},
      {"monochrome underline", true, 12, 13, {12, 13}, {6, 13}},
      {"monochrome tall cursor", true, 6, 13, {6, 13}, {12, 13}},
      {"hidden underline is shown while editing", false, 0x26, 7, {6, 7}, {3, 7}},
  };
  for (const ShapeCase& c : cases) {
    Editor ed;
    platform::Screen& s = ed.tm.machine.screen;
    s.monochrome = c.monochrome;
    s.cursorStart = uint8_t(c.startLine);
    s.cursorEnd = uint8_t(c.endLine);
    std::string text = "ABCDE";
    ed.Edit(text, {key::kIns, 13});
    ASSERT_EQ(ed.tm.presenter.screens.size(), 2u) << c.name;
    EXPECT_EQ(Shape(ed.tm.presenter.screens[0]), c.first) << c.name;
    EXPECT_EQ(Shape(ed.tm.presenter.screens[1]), c.afterIns) << c.name;
    // The exact start line found must come back, so the hidden cursor's 0x26 returns as 0x26 and
    // not as the 6 shown during the edit.
    EXPECT_EQ(s.cursorStart, c.startLine) << c.name << ": restored on return";
    EXPECT_EQ(s.cursorEnd, c.endLine) << c.name;
  }
}

TEST(EditField, AFieldPastColumn80GoesOnInTheNextRow) {
  Editor ed;
  std::string text(60, 'A');
  text += "TAIL.TXT";  // 68 characters from column 18: the last 5 on row 7
  // The row 7 part is L.TXT in columns 1 to 5. End stops on column 5 because the field is full,
  // Left goes to the X in column 4, and Del pulls the last T over it.
  EXPECT_EQ(ed.Edit(text, {key::kEnd, key::kLeft, key::kDel, 13}), 13);
  EXPECT_EQ(ed.tm.machine.screen.RowText(7).substr(0, 5), "L.TT ");
  EXPECT_EQ(text, std::string(60, 'A') + "TAIL.TT ");
  EXPECT_EQ(ed.tm.machine.screen.cursorRow, 7);
  EXPECT_EQ(ed.tm.machine.screen.cursorColumn, 4);
}

TEST(EditField, TextLongerThanTheScreenKeepsItsEnd) {
  Editor ed;
  std::string text(2000, 'b');
  // 1583 cells from (6, 18) to the end of the screen.
  EXPECT_EQ(ed.Edit(text, {key::kEnd, 'x'}), 'x');
  // The 1583 cells on screen come back in upper case with X in the last one; the 417 characters
  // that did not fit keep their lower case.
  EXPECT_EQ(text, std::string(1582, 'B') + "X" + std::string(417, 'b'));
  EXPECT_EQ(ed.tm.machine.screen.cursorRow, 25);
  EXPECT_EQ(ed.tm.machine.screen.cursorColumn, 80);
}

TEST(EditLoop, ResumesUntilAcceptedThenSqueezes) {
  Editor ed;
  std::vector<int> seen;
  std::string text = "ab";
  // End puts the cursor after AB at offset 2. The blank moves it to 3, where c lands after the
  // resume that follows F1.
  for (int k : {key::kEnd, key::kUp, int(' '), key::kF1, int('c'), 13}) ed.tm.keys.Type(k);
  int accepted = EditLoop(ed.fe, text, 6, kRow, kColumn, [&](int k) {
    seen.push_back(k);
    return k == 13;
  });
  EXPECT_EQ(accepted, 13);
  EXPECT_EQ(text, "ABC");
  // The blank and the c are missing because EditField handled them itself; accepts sees just the
  // keys that ended an edit.
  EXPECT_EQ(seen, (std::vector<int>{key::kUp, key::kF1, 13}));
  // Blanks are removed from the returned text alone; the screen keeps them until the caller draws
  // the field again.
  EXPECT_EQ(ed.Shown(6), "AB C  ");
}

TEST(EditLoop, ANameLongerThanTheFieldIsEditedByItsEnd) {
  const std::string name = "C:\\" + std::string(50, 'D') + "\\" + "LONGNAME.TXT";  // 66 characters
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::string result;
  } cases[] = {
      {"accepted unchanged", {13}, name},
      {"end edited", {key::kEnd, key::kBackspace, 'X', 13}, name.substr(0, 64) + "X"},
      {"cleared and retyped", {key::kAltC, 'N', 'E', 'W', 13}, "NEW"},
      {"mark deleted drops the beginning", {key::kDel, 13}, name.substr(name.size() - 19)},
      {"typed before the mark keeps the beginning behind it", {key::kIns, 'X', 13},
       "X" + name.substr(0, name.size() - 1)},
  };
  // The field shows the mark and the last 19 of 66 characters. In the second case Backspace
  // removes the X of TXT and the typed X replaces the final T, which leaves 65 characters ending
  // in .TX.
  for (const Case& c : cases) {
    Editor ed;
    for (int k : c.keys) ed.tm.keys.Type(k);
    std::string text = name;
    EditLoop(ed.fe, text, 20, kRow, kColumn, [](int k) { return k == 13; });
    EXPECT_EQ(text, c.result) << c.what;
  }
  Editor ed;
  std::string text = name;
  ed.tm.keys.Type(13);
  EditLoop(ed.fe, text, 20, kRow, kColumn, [](int k) { return k == 13; });
  EXPECT_EQ(ed.Shown(20), "\x11" + name.substr(name.size() - 19));
}

// An unclosed quote protects blanks up to the end of the text, and a tab does not count as a
// blank.
TEST(SqueezeBlanks, KeepsBlanksBetweenQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"MY FILE.TXT", "MYFILE.TXT"},
      {"  A  B  ", "AB"},
      {"      ", ""},
      {"\"A B\" C D", "\"A B\"CD"},
      {"X \"Y Z", "X\"Y Z"},
      {"A\tB", "A\tB"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SqueezeBlanks(in), out) << in;
}

}  // namespace
}  // namespace dos
