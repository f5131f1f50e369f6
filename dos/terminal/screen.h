#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// The 80 x 25 text screen as the programs see it: code page 437 characters
// with attributes, the cursor position and the cursor shape.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr uint8_t kCursorHiddenBit = 0x20;

  // Rows and columns count from 1. Off the screen the cell is a spare one
  // that reads as a blank: what is written there is never shown.
  Cell& CellAt(int row, int column);
  const Cell& CellAt(int row, int column) const;
  // The cell at a linear offset from (row, column): text that runs past
  // column 80 continues on the next row. Null beyond the last cell.
  Cell* CellAfter(int row, int column, int offset);
  // The 80 characters of a row.
  std::string RowText(int row) const;
  // The 80 attributes of a row.
  std::string RowAttributes(int row) const;

  int cursorRow = 1;
  int cursorColumn = 1;
  uint8_t cursorStart = 6;  // bit 5 set hides the cursor
  uint8_t cursorEnd = 7;
  bool monochrome = false;  // the adapter kind

  bool CursorVisible() const { return (cursorStart & kCursorHiddenBit) == 0; }

 private:
  static bool OnScreen(int row, int column) {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
  }
  static int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  Cell cells_[kRows * kColumns];
  Cell offScreen_;
};

}  // namespace platform
