/*
 * Checks the attribute mapping and the two screen scans against tables of expected results. The
 * attribute cases compare whole CellStyle values, so a flag set by mistake fails as surely as a
 * wrong colour. The screen cases write a single cell into a new Screen, which leaves just that
 * cell and the cursor to decide the result.
 */
#include "dos/terminal/terminal_style.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

CellStyle Colours(int foreground, int background, bool bold = false) {
  CellStyle s;
  s.foreground = foreground;
  s.background = background;
  s.bold = bold;
  return s;
}

// Both colours stay at kTerminalColour, because StyleOf sets none when it is given 0 colours.
CellStyle Mono(bool bold, bool reverse, bool underline, bool invisible) {
  CellStyle s;
  s.bold = bold;
  s.reverse = reverse;
  s.underline = underline;
  s.invisible = invisible;
  return s;
}

// Take 0x79 with 8 colours: the foreground 9 is bright, so it turns into bold and 1, which maps to
// 4, while the background 7 stays 7.
TEST(TerminalStyle, AttributesOnEachKindOfTerminal) {
  const CellStyle own = CellStyle{};
  const CellStyle ownBold = Colours(kTerminalColour, kTerminalColour, true);
  struct Case {
    uint8_t attr;
    int colours;
    CellStyle style;
  } cases[] = {
      {0x17, 16, Colours(7, 4)},        {0x17, 8, Colours(7, 4)},
      {0x1F, 16, Colours(15, 4)},       {0x1F, 8, Colours(7, 4, true)},
      {0x71, 16, Colours(4, 7)},        {0x79, 16, Colours(12, 7)},
      {0x79, 8, Colours(4, 7, true)},   {0x7F, 8, Colours(7, 7, true)},
      {0x1A, 16, Colours(10, 4)},       {0x1C, 16, Colours(9, 4)},
      {0x1D, 16, Colours(13, 4)},       {0x1E, 16, Colours(11, 4)},
      {0x16, 16, Colours(3, 4)},        {0x43, 16, Colours(6, 1)},
      {0x25, 16, Colours(5, 2)},        {0x08, 16, Colours(8, 0)},
      {0x08, 8, Colours(0, 0, true)},   {0x70, 16, Colours(0, 7)},
      {0x07, 16, own},                  {0x07, 8, own},
      {0x87, 16, own},                  {0x0F, 16, Colours(15, 0)},
      {0x0F, 8, ownBold},
      {0x07, 0, Mono(false, false, false, false)},
      {0x0F, 0, Mono(true, false, false, false)},
      {0x70, 0, Mono(false, true, false, false)},
      {0x78, 0, Mono(true, true, false, false)},
      {0x01, 0, Mono(false, false, true, false)},
      {0x09, 0, Mono(true, false, true, false)},
      {0x00, 0, Mono(false, false, false, true)},
      {0x08, 0, Mono(false, false, false, true)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StyleOf(c.attr, c.colours), c.style)
        << "attribute 0x" << std::hex << int(c.attr) << " with " << std::dec << c.colours << " colours";
}

// One cell in the middle of a row is enough, since a single cell that is not blank makes the row
// count.
void Write(Screen& s, int row, uint8_t ch, uint8_t attr) { s.CellAt(row, 40) = {ch, attr}; }

TEST(TerminalStyle, RowsLeftInView) {
  struct Case {
    const char* name;
    int lastWrittenRow;
    uint8_t attr;
    int cursorRow;
    int rows;
  } cases[] = {
      {"row 25 cleared, cursor above it", 24, 0x07, 24, 24},
      {"text on the last row", 25, 0x07, 24, 25},
      {"blank in colour on the last row", 25, 0x17, 1, 25},
      {"cursor below the text", 3, 0x07, 8, 8},
      {"text below the cursor", 10, 0x07, 5, 10},
  };
  for (const Case& c : cases) {
    Screen s;
    // The coloured case writes a space, so the attribute alone has to keep the row in view.
    Write(s, c.lastWrittenRow, c.attr == 0x07 ? 'x' : ' ', c.attr);
    s.cursorRow = c.cursorRow;
    EXPECT_EQ(RowsLeftInView(s), c.rows) << c.name;
  }
}

TEST(TerminalStyle, UntouchedUntilACellChanges) {
  Screen s;
  // Moving the cursor does not count as a change; the comparison covers characters and attributes.
  s.cursorRow = 12;
  EXPECT_TRUE(Untouched(s));
  // The last cell changes in its attribute only, and below the first cell changes in its character
  // only, so each half of the comparison is tried alone.
  s.CellAt(25, 80).attr = 0x17;
  EXPECT_FALSE(Untouched(s));
  Screen t;
  t.CellAt(1, 1).ch = 'A';
  EXPECT_FALSE(Untouched(t));
}

}  // namespace
}  // namespace platform
