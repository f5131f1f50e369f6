#pragma once
#include <cstdint>

#include "dos/terminal/screen.h"

namespace platform {

// How a cell attribute shows on a terminal. Colours are curses colour
// numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan,
// 7 white, 8 - 15 their bright forms); grey on black, the DOS default, is
// the terminal's own colours (kTerminalColour for both). Without colours
// the monochrome adapter's rules apply (reverse, underline, bright,
// invisible).
constexpr int kTerminalColour = -1;

struct CellStyle {
  int foreground = kTerminalColour;
  int background = kTerminalColour;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool invisible = false;
  bool operator==(const CellStyle&) const = default;
};

// colours: 16, 8 (bright foregrounds become bold) or 0 (monochrome).
CellStyle StyleOf(uint8_t attribute, int colours);

// The rows, counted from the top, that stay in the terminal after the
// program: down to the cursor's row, or further to the last row that is
// not blank in attribute 0x07.
int RowsLeftInView(const Screen& screen);

// Nothing has been written to the screen since it was made.
bool Untouched(const Screen& screen);

}  // namespace platform
