#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dos/terminal/screen.h"
#include "text/dos_text.h"

namespace dos {

// A rectangle of screen cells, rows and columns from 1, inclusive.
struct Rect {
  int top, left, bottom, right;
};

// Text written at a position runs on past column 80 into the next row; the
// cursor does not move. Attribute 255 keeps the attributes on screen.
void PrintAtColour(platform::Screen& s, const std::string& text, int row, int column, uint8_t attr);
// Each "^" switches between the normal and the highlight attribute and is
// not shown.
void PrintCaret(platform::Screen& s, const std::string& text, int row, int column,
                uint8_t normal, uint8_t highlight);
void ClearRect(platform::Screen& s, Rect r, uint8_t attr);
void FillRect(platform::Screen& s, Rect r, uint8_t attr, uint8_t ch);
void PaintRect(platform::Screen& s, Rect r, uint8_t attr);
// Style 1 single, 2 double, 3 double horizontal with single vertical,
// 4 single horizontal with double vertical; any other value draws every
// border cell with that character code.
void DrawFrame(platform::Screen& s, Rect r, int style, uint8_t attr);

using SavedRect = std::vector<platform::Cell>;
SavedRect SaveRect(const platform::Screen& s, Rect r);
void RestoreRect(platform::Screen& s, Rect r, const SavedRect& saved);

void CursorHidden(platform::Screen& s, bool hidden);

using platform::WithoutCarets;

}  // namespace dos
