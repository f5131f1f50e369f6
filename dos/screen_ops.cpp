/*
 * Writes text, fills and frames straight into the cells of a platform::Screen, and copies
 * rectangles out and back. Text and frames go cell by cell through Put, where attribute 255 leaves
 * the colour alone; filling and recolouring share a row walk clipped to the screen. Frames, saving
 * and restoring use the rectangle as given. No state is kept here between calls, so a caller holds
 * the SavedRect itself and passes the same rectangle back to restore it.
 */
#include "dos/screen_ops.h"

#include <algorithm>

namespace dos {
namespace {

// A null cell is skipped, so a position that yields no cell drops that character and the printing
// loop carries on.
void Put(platform::Cell* cell, uint8_t ch, uint8_t attr) {
  if (!cell) return;
  cell->ch = ch;
  if (attr != 255) cell->attr = attr;
}

struct FrameChars {
  uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

// A style outside 1 to 4 is cut to one byte: 42 frames with asterisks, and so does 298.
FrameChars FrameFor(int style) {
  switch (style) {
    case 1: return {218, 196, 191, 179, 192, 217};
    case 2: return {201, 205, 187, 186, 200, 188};
    case 3: return {213, 205, 184, 179, 212, 190};
    case 4: return {214, 196, 183, 186, 211, 189};
    default: {
      uint8_t c = uint8_t(style);
      return {c, c, c, c, c, c};
    }
  }
}

}  // namespace

void PrintAtColour(platform::Screen& s, const std::string& text, int row, int column, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i)
    Put(s.CellAfter(row, column, int(i)), uint8_t(text[i]), attr);
}

void PrintCaret(platform::Screen& s, const std::string& text, int row, int column,
                uint8_t normal, uint8_t highlight) {
  bool high = false;
  int offset = 0;
  for (char c : text) {
    if (c == '^') {
      high = !high;
      continue;
    }
    // The offset advances for shown characters alone, so carets leave no gap: "^A^B" puts a
    // highlighted A at offset 0 and a normal B at offset 1.
    Put(s.CellAfter(row, column, offset++), uint8_t(c), high ? highlight : normal);
  }
}

void ClearRect(platform::Screen& s, Rect r, uint8_t attr) { FillRect(s, r, attr, ' '); }

namespace {

// What lies off the screen is never shown: visits the cells of r that are on
// it, a row's run at a time, as visit(first cell, count).
template <typename Visit>
void ForEachRowRun(platform::Screen& s, Rect r, Visit visit) {
  // With 80 columns, r = {0, 70, 3, 90} is cut to rows 1 to 3 and columns 70 to 80, giving three
  // runs of 11 cells. Visitors index past the first cell, so a row's cells must lie side by side.
  const int left = std::max(r.left, 1), right = std::min(r.right, platform::Screen::kColumns);
  if (left > right) return;
  for (int row = std::max(r.top, 1); row <= std::min(r.bottom, platform::Screen::kRows); ++row)
    visit(&s.CellAt(row, left), right - left + 1);
}

}  // namespace

void FillRect(platform::Screen& s, Rect r, uint8_t attr, uint8_t ch) {
  ForEachRowRun(s, r, [&](platform::Cell* cells, int count) {
    // std::fill replaces whole cells, attribute included, so keeping the colours needs its own
    // loop.
    if (attr != 255) {
      std::fill(cells, cells + count, platform::Cell{ch, attr});
    } else {
      for (int i = 0; i < count; ++i) cells[i].ch = ch;  // the colours stay
    }
  });
}

// Characters stay as they are. Unlike in FillRect, 255 has no special meaning here and is stored
// as an attribute.
void PaintRect(platform::Screen& s, Rect r, uint8_t attr) {
  ForEachRowRun(s, r, [&](platform::Cell* cells, int count) {
    for (int i = 0; i < count; ++i) cells[i].attr = attr;
  });
}

void DrawFrame(platform::Screen& s, Rect r, int style, uint8_t attr) {
  FrameChars f = FrameFor(style);
  // The edges stop short of the corners, which are written last: {1, 1, 24, 80} gets columns 2 to
  // 79 and rows 2 to 23 here.
  for (int column = r.left + 1; column < r.right; ++column) {
    Put(&s.CellAt(r.top, column), f.horizontal, attr);
    Put(&s.CellAt(r.bottom, column), f.horizontal, attr);
  }
  for (int row = r.top + 1; row < r.bottom; ++row) {
    Put(&s.CellAt(row, r.left), f.vertical, attr);
    Put(&s.CellAt(row, r.right), f.vertical, attr);
  }
  Put(&s.CellAt(r.top, r.left), f.topLeft, attr);
  Put(&s.CellAt(r.top, r.right), f.topRight, attr);
  Put(&s.CellAt(r.bottom, r.left), f.bottomLeft, attr);
  Put(&s.CellAt(r.bottom, r.right), f.bottomRight, attr);
}

SavedRect SaveRect(const platform::Screen& s, Rect r) {
  SavedRect saved;
  // An inverted rectangle saves nothing; without this test its negative size would turn into a
  // huge size_t.
  if (r.bottom >= r.top && r.right >= r.left)
    saved.reserve(size_t(r.bottom - r.top + 1) * size_t(r.right - r.left + 1));
  for (int row = r.top; row <= r.bottom; ++row)
    for (int column = r.left; column <= r.right; ++column) saved.push_back(s.CellAt(row, column));
  return saved;
}

// Walks the cells in SaveRect's order, row by row. When saved runs out, the remaining cells keep
// what they show.
void RestoreRect(platform::Screen& s, Rect r, const SavedRect& saved) {
  size_t i = 0;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int column = r.left; column <= r.right; ++column)
      if (i < saved.size()) s.CellAt(row, column) = saved[i++];
}

// Changes one bit of cursorStart, so the rest of its value survives hiding and showing.
void CursorHidden(platform::Screen& s, bool hidden) {
  if (hidden)
    s.cursorStart |= platform::Screen::kCursorHiddenBit;
  else
    s.cursorStart &= uint8_t(~platform::Screen::kCursorHiddenBit);
}

}  // namespace dos
