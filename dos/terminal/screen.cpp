/*
 * Maps rows and columns counted from 1 onto one array of 2000 cells, row after row. CellAt guards
 * both coordinates, and the row readers go through it, so a row off the screen reads as 80 blanks.
 */
#include "dos/terminal/screen.h"

namespace platform {

Cell& Screen::CellAt(int row, int column) {
  if (OnScreen(row, column)) return cells_[Index(row, column)];
  // Cleared at each request, so an earlier off-screen write is not read back.
  offScreen_ = Cell{};
  return offScreen_;
}

const Cell& Screen::CellAt(int row, int column) const {
  static constexpr Cell kBlank{};
  return OnScreen(row, column) ? cells_[Index(row, column)] : kBlank;
}

Cell* Screen::CellAfter(int row, int column, int offset) {
  int index = Index(row, column) + offset;
  if (index < 0 || index >= kRows * kColumns) return nullptr;
  return &cells_[index];
}

std::string Screen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) text += char(CellAt(row, column).ch);
  return text;
}

std::string Screen::RowAttributes(int row) const {
  std::string attrs;
  for (int column = 1; column <= kColumns; ++column) attrs += char(CellAt(row, column).attr);
  return attrs;
}

}  // namespace platform
