/*
 * Checks message boxes by what ends up in the cells of a test screen, from wrapping the text to
 * drawing the box and restoring what lay beneath it. The box tests set the fields of fe.box, call
 * ShowBox to draw, and call it again to remove the box, which works because drawing empties the
 * text. Expected columns follow from the text width w: the box is w + 4 columns wide and starts at
 * 40 minus half of that. The last tests cover the frame and text primitives on a bare Screen.
 */
#include "dos/message_box.h"

#include <gtest/gtest.h>

#include "dos/front_end.h"
#include "tests/support/drawn_box.h"
#include "tests/support/no_hooks.h"
#include "tests/support/test_machine.h"

namespace dos {
namespace {

using testing_support::DrawnBox;
using testing_support::NoHooks;
using testing_support::ReadBox;
using testing_support::ShownCharacters;

const ProgramTexts kTexts = {.productName = "Keyloom",
                             .keyHintPrefix = "Press ^ESC^ to Quit or any other key to "};

// Members are initialised in the order they are declared, so tm and hooks must stay ahead of fe,
// which is built from them. s is a reference to the machine's own screen, not a copy.
struct BoxTest : ::testing::Test {
  testing_support::TestMachine tm;
  NoHooks hooks;
  FrontEnd fe{tm.machine, kTexts, hooks};
  platform::Screen& s = tm.machine.screen;

  void FillScreenWithPattern() {
    // Cells near each other differ in character, attribute or both, so a restore that is off by a
    // row or column shows. The largest attribute is 25 * 3 + 80 = 155, which fits a byte.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) s.CellAt(r, c) = {uint8_t('A' + (r + c) % 26), uint8_t(r * 3 + c)};
  }
};

// The break is sought backwards from character w + 1 plus the carets among the first w characters.
// For "^ESC^ to quit now" at width 8 that is 8 + 1 + 2 = 11, and the nearest blank is character 9,
// so the first line is "^ESC^ to ". The blank stays at the end of its line, while blanks at the
// start of a line are dropped.
TEST(WrapMessage, Table) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Short text.", 20, {"Short text."}},
      {"abcde fgh ij", 5, {"abcde ", "fgh ij"}},  // w characters then a blank: break after it;
                                                   // a rest of w + 1 characters stays whole
      {"  lead  blanks", 20, {"lead  blanks"}},
      {"^ESC^ to quit now", 8, {"^ESC^ to ", "quit now"}},  // carets within w lengthen the line
      {"go ^ENTER^ xy", 9, {"go ^ENTER^ ", "xy"}},
      {"abcdef gh", 5, {"abcdef", "gh"}},  // no blank within reach: the word alone
      {"abcdefghijkl mn op", 5, {"abcdefghijkl", "mn op"}},
      {"ab ^LONGNAME^ is bad", 5, {"ab ", "^LONGNAME^", "is bad"}},
      {"oneverylongword", 5, {"oneverylongword"}},
      // A word longer than the screen allows is broken after 75 characters, a
      // highlight going on in the next line.
      {"x " + std::string(80, 'y'), 10, {"x ", std::string(75, 'y'), "yyyyy"}},
      {"^" + std::string(76, 'z') + "^ ok", 10, {"^" + std::string(75, 'z') + "^", "^z^ ok"}},
      {"^" + std::string(75, 'z') + "^ ok", 10, {"^" + std::string(75, 'z') + "^", "ok"}},
      // A text area wider than the screen allows wraps as the widest one.
      {std::string(74, 'a') + " " + std::string(70, 'b'), 90,
       {std::string(74, 'a') + " ", std::string(70, 'b')}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapMessage(c.text, c.width), c.lines) << c.text;
}

TEST_F(BoxTest, GeometryForWidths60And53) {
  // Width 60 makes a box of 64 columns starting at 40 - 32 = 8. Width 53 makes 57, whose half
  // rounds down to 28, so it starts at 12.
  for (auto [width, left] : {std::pair{60, 8}, std::pair{53, 12}}) {
    fe.box.boxRow = 9;
    fe.box.boxWidth = width;
    fe.box.messageText = "Hello";
    ShowBox(fe);
    EXPECT_EQ(s.CellAt(9, left).ch, 201) << width;
    EXPECT_EQ(s.CellAt(9, left + width + 3).ch, 187) << width;
    EXPECT_EQ(s.CellAt(10, left).ch, 186);
    EXPECT_EQ(s.CellAt(10, left + 2).ch, 'H');
    EXPECT_EQ(s.CellAt(10, left + 2).attr, 0x71);
    EXPECT_EQ(s.CellAt(11, left).ch, 200);
    EXPECT_EQ(s.CellAt(9, left).attr, 0x79);
    // Shadow: two columns right of the box, one row below it.
    EXPECT_EQ(s.CellAt(10, left + width + 4).attr, 0x08);
    EXPECT_EQ(s.CellAt(11, left + width + 5).attr, 0x08);
    EXPECT_EQ(s.CellAt(12, left + 2).attr, 0x08);
    // The shadow below starts two columns in from the left border, so this cell keeps the screen's
    // own attribute.
    EXPECT_EQ(s.CellAt(12, left + 1).attr, 0x07);
    EXPECT_EQ(s.CellAt(9, left + width + 4).attr, 0x07);
    EXPECT_TRUE(fe.box.messageText.empty());
    EXPECT_FALSE(s.CursorVisible());
    // The text is empty by now, so this call removes the box and brings the cursor back.
    ShowBox(fe);
    EXPECT_TRUE(s.CursorVisible());
  }
}

TEST_F(BoxTest, CaretsHighlightInTheScreenColourAndEmphasisIsOneShot) {
  fe.box.boxWidth = 40;
  fe.box.emphasisFlag = true;
  fe.box.messageText = "Press ^ESC^ now";
  ShowBox(fe);
  // 44 is the width of 40 plus a border and a blank on each side, which puts the left border in
  // column 18.
  int l = 40 - 44 / 2;
  // RowText counts from 0 and columns from 1, so l + 1 is where column l + 2, the first of the
  // text, is found. The carets take up no cell.
  EXPECT_EQ(s.RowText(10).substr(size_t(l + 1), 15), "Press ESC now  ");
  EXPECT_EQ(s.CellAt(10, l + 2).attr, 0x7F);
  EXPECT_EQ(s.CellAt(10, l + 8).attr, 0x17);
  ShowBox(fe);
  fe.box.messageText = "Again";
  ShowBox(fe);
  EXPECT_EQ(s.CellAt(10, l + 2).attr, 0x71);
  // Two texts for three calls: removing a box tells the presenter nothing. The text it gets still
  // has its carets.
  ASSERT_EQ(tm.presenter.boxes.size(), 2u);
  EXPECT_EQ(tm.presenter.boxes[0], "Press ^ESC^ now");
}

TEST_F(BoxTest, AskBoxRestoresEveryCellAndIgnoresKeysPressedBefore) {
  FillScreenWithPattern();
  // A real copy, taken before anything is drawn; s itself changes with the box.
  platform::Screen before = s;
  fe.box.boxRow = 12;
  fe.box.boxWidth = 50;
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ^" + std::to_string(i) + "^ ";
  fe.box.messageText = words;
  tm.keys.TypeAhead('a');
  tm.keys.Type('b');
  // 'a' was waiting before the box appeared and must not answer it; only 'b', typed afterwards,
  // does.
  EXPECT_EQ(AskBox(fe), 'b');
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.RowText(r), before.RowText(r)) << r;
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.RowAttributes(r), before.RowAttributes(r)) << r;
  // Neither key is left over for whoever reads the keyboard next.
  EXPECT_EQ(tm.keys.PollKey(), 0);
}

// Lines that fit the text area or the column beside it keep the width; a
// longer word widens the box as far as it needs, up to the screen's width.
TEST_F(BoxTest, WidthOfTheBoxAndEveryCharacterShown) {
  // The box grows only when a line shows more than w + 1 characters. Twelve characters at width 10
  // raise w to 11, so the box has 15 columns, from 33 to 47. At most 75 characters fit a line,
  // which gives w = 74 and columns 1 to 78, with the last two columns left for the shadow.
  struct Case {
    std::string text;
    int width, left, right;
  } cases[] = {
      {"abcdefghij", 10, 33, 46},                              // w + 4 = 14 columns
      {"abcdefghijk", 10, 33, 46},                             // w + 1 still fits
      {"abcde fghijk", 10, 33, 46},                            // as a last line, too
      {"abcdefghijkl", 10, 33, 47},                            // one column more
      {"Name C:\\A\\VERY\\LONG\\NAME.TXT and more", 10, 27, 52},  // 23 characters
      {std::string(75, 'x'), 10, 1, 78},                       // the widest box
      {std::string(100, 'x') + " end", 10, 1, 78},             // broken in two
      {std::string(140, 'x'), 90, 1, 78},
  };
  for (const Case& c : cases) {
    fe.box.boxWidth = c.width;
    fe.box.messageText = c.text;
    ShowBox(fe);
    DrawnBox box = ReadBox(s);
    EXPECT_TRUE(box.frameWhole) << c.text;
    EXPECT_EQ(box.left, c.left) << c.text;
    EXPECT_EQ(box.right, c.right) << c.text;
    EXPECT_EQ(box.text, ShownCharacters(c.text)) << c.text;
    EXPECT_EQ(s.CellAt(box.top + 1, box.left + 1).ch, ' ') << c.text;  // text from l + 2
    ShowBox(fe);
  }
}

TEST_F(BoxTest, ABoxThatWouldRunPastRow24MovesUp) {
  fe.box.boxRow = 12;
  fe.box.boxWidth = 10;
  std::string text;
  // Each word has 9 characters, and two do not fit a width of 10, so the text makes 14 lines. The
  // top row is then 23 - 14 = 9 instead of 12, and the bottom border lands on row 24.
  for (int i = 0; i < 14; ++i) text += "line" + std::to_string(i % 10) + "wide ";
  fe.box.messageText = text;
  ShowBox(fe);
  DrawnBox box = ReadBox(s);
  EXPECT_EQ(box.top, 9);
  EXPECT_EQ(box.bottom, 24);
  EXPECT_EQ(box.text, ShownCharacters(text));
}

TEST(DrawFrame, Styles) {
  platform::Screen s;
  // Styles 1 to 4 pick a set of line characters; '*' is drawn as itself on all sides.
  struct Case {
    int style;
    uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
  } cases[] = {{1, 218, 196, 191, 179, 192, 217}, {2, 201, 205, 187, 186, 200, 188},
               {3, 213, 205, 184, 179, 212, 190}, {4, 214, 196, 183, 186, 211, 189},
               {'*', '*', '*', '*', '*', '*', '*'}};
  for (const Case& c : cases) {
    s.CellAt(3, 4).attr = 0x55;
    // The rectangle is given as top, left, bottom, right. An attribute of 255 means that the cells
    // keep the one they have.
    DrawFrame(s, {2, 3, 5, 9}, c.style, 255);
    EXPECT_EQ(s.CellAt(2, 3).ch, c.topLeft) << c.style;
    EXPECT_EQ(s.CellAt(2, 5).ch, c.horizontal) << c.style;
    EXPECT_EQ(s.CellAt(2, 9).ch, c.topRight) << c.style;
    EXPECT_EQ(s.CellAt(3, 3).ch, c.vertical) << c.style;
    EXPECT_EQ(s.CellAt(5, 3).ch, c.bottomLeft) << c.style;
    EXPECT_EQ(s.CellAt(5, 9).ch, c.bottomRight) << c.style;
    EXPECT_EQ(s.CellAt(3, 4).ch, ' ') << c.style;  // inside untouched
    EXPECT_EQ(s.CellAt(2, 3).attr, 0x07) << c.style;  // attributes kept
  }
  // Any other attribute colours the frame as it is drawn.
  DrawFrame(s, {2, 3, 5, 9}, 1, 0x1E);
  EXPECT_EQ(s.CellAt(5, 9).attr, 0x1E);
}

TEST(ScreenOps, TextRunsOnIntoTheNextRowAndCaretsSwitch) {
  platform::Screen s;
  // 'a' and 'b' fill columns 79 and 80, so 'c' runs on into row 2.
  PrintAtColour(s, "abc", 1, 79, 0x12);
  EXPECT_EQ(s.CellAt(2, 1).ch, 'c');
  EXPECT_EQ(s.CellAt(2, 1).attr, 0x12);
  PrintAtColour(s, "xyz", 25, 80, 0x12);  // nothing beyond the last cell
  EXPECT_EQ(s.CellAt(25, 80).ch, 'x');
  // A caret switches between the two attributes and takes no cell, so five characters fill three
  // cells.
  PrintCaret(s, "a^b^c", 3, 1, 0x01, 0x02);
  EXPECT_EQ(s.RowText(3).substr(0, 4), "abc ");
  EXPECT_EQ(s.RowAttributes(3).substr(0, 3), "\x01\x02\x01");
  // FillRect with 255 changes characters and keeps attributes; PaintRect below does the reverse,
  // so 0xD7 is still there after it.
  FillRect(s, {4, 1, 4, 3}, 255, 0xD7);
  EXPECT_EQ(s.CellAt(4, 2).ch, 0xD7);
  EXPECT_EQ(s.CellAt(4, 2).attr, 0x07);
  PaintRect(s, {4, 1, 4, 3}, 0x1F);
  EXPECT_EQ(s.CellAt(4, 3).ch, 0xD7);
  EXPECT_EQ(s.CellAt(4, 3).attr, 0x1F);
}

}  // namespace
}  // namespace dos
