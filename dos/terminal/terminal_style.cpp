/*
 * Maps DOS attribute bytes to curses colours and text flags, and works out how much of a Screen
 * holds anything to show. StyleOf looks at one attribute by itself. The other two functions scan
 * rows, numbered from 1, and change nothing in the screen.
 */
#include "dos/terminal/terminal_style.h"

namespace platform {
namespace {

// DOS colour order (black, blue, green, cyan, red, magenta, brown, grey)
// to the curses order.
constexpr int kCursesColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool PlainBlankRow(const Screen& screen, int row) {
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const Cell& cell = screen.CellAt(row, column);
    if (cell.attr != 0x07 || (cell.ch != ' ' && cell.ch != 0)) return false;
  }
  return true;
}

}  // namespace

CellStyle StyleOf(uint8_t attribute, int colours) {
  int foreground = attribute & 0x0F;
  // Bit 7 is masked off, so 0x87 gives the same style as 0x07.
  int background = (attribute >> 4) & 0x07;
  bool bright = (foreground & 0x08) != 0;
  CellStyle style;
  if (colours == 0) {
    int base = foreground & 0x07;
    style.invisible = base == 0 && background == 0;
    style.reverse = base == 0 && background == 7;
    style.underline = base == 1 && background == 0;
    style.bold = bright && !style.invisible;
    return style;
  }
  if (bright && colours < 16) {
    style.bold = true;
    foreground &= 0x07;
  }
  // At 8 colours 0x0F has become 7 by now and leaves here bold; at 16 it is still 15 and goes on.
  if (foreground == 7 && background == 0) return style;
  style.background = kCursesColour[background];
  // For 0x1E at 16 colours, 6 maps to 3 and the bright bit adds 8, giving 11 on 4.
  style.foreground = kCursesColour[foreground & 0x07] + (foreground & 0x08);
  return style;
}

int RowsLeftInView(const Screen& screen) {
  int rows = Screen::kRows;
  while (rows > screen.cursorRow && PlainBlankRow(screen, rows)) --rows;
  return rows;
}

bool Untouched(const Screen& screen) {
  static const Screen kFresh;
  for (int row = 1; row <= Screen::kRows; ++row)
    if (screen.RowText(row) != kFresh.RowText(row) ||
        screen.RowAttributes(row) != kFresh.RowAttributes(row))
      return false;
  return true;
}

}  // namespace platform
