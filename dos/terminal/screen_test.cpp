#include "dos/terminal/screen.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Screen, CellsOffTheScreenAreClipped) {
  Screen s;
  s.CellAt(25, 80) = {'z', 0x17};
  const std::pair<int, int> off[] = {{0, 1}, {1, 0}, {1, 81}, {26, 1}, {25, 81}, {-3, 200}};
  for (auto [row, column] : off) {
    s.CellAt(row, column) = {'x', 0x4F};
    EXPECT_EQ(s.CellAt(row, column), Cell{}) << row << "," << column << ": reads as a blank";
    EXPECT_EQ(std::as_const(s).CellAt(row, column), Cell{}) << row << "," << column;
  }
  // Nothing on the screen changed: row 2 column 1 (what (1, 81) would have
  // been) and the last cell keep their contents.
  EXPECT_EQ(s.RowText(2), std::string(80, ' '));
  EXPECT_EQ(s.CellAt(25, 80), (Cell{'z', 0x17}));
  EXPECT_EQ(s.CellAfter(25, 80, 1), nullptr);
  EXPECT_EQ(s.CellAfter(1, 80, 1), &s.CellAt(2, 1));  // linear offsets run on
}

}  // namespace
}  // namespace platform
