/*
 * Finds cells by offset and returns a row's characters or attributes as strings, one char per
 * column.
 */
#include "platform/screen.h"

namespace platform {

Cell* Screen::CellAfter(int row, int column, int offset) {
  // The offset may run on into other rows; only leaving the whole screen gives null.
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
