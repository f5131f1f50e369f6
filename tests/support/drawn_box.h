#pragma once
// A message box read back from the screen: where its double frame stands,
// whether every cell of the frame is right, and the characters inside it.
#include <array>
#include <cstdint>
#include <string>

#include "dos/terminal/screen.h"

namespace testing_support {

struct DrawnBox {
  int top = 0, left = 0, bottom = 0, right = 0;  // the frame's rows and columns
  bool frameWhole = false;  // borders of ═ and ║ between the four corners
  std::string text;         // the text area's characters, blanks left out
};

// rows[r] is the text of screen row r, 1 to 25; the box is the first ╔ found.
inline DrawnBox ReadBox(const std::array<std::string, 26>& rows) {
  auto at = [&](int r, int c) { return uint8_t(rows[size_t(r)][size_t(c - 1)]); };
  DrawnBox box;
  for (int r = 1; r <= 25 && !box.top; ++r)
    for (int c = 1; c <= 80 && !box.top; ++c)
      if (at(r, c) == 201) box.top = r, box.left = c;
  if (!box.top) return box;
  for (int c = box.left + 1; c <= 80 && !box.right; ++c)
    if (at(box.top, c) != 205) box.right = c;
  for (int r = box.top + 1; r <= 25 && !box.bottom; ++r)
    if (at(r, box.left) != 186) box.bottom = r;
  if (!box.right || !box.bottom) return box;
  box.frameWhole = at(box.top, box.right) == 187 && at(box.bottom, box.left) == 200 &&
                   at(box.bottom, box.right) == 188;
  for (int c = box.left + 1; c < box.right; ++c) box.frameWhole &= at(box.bottom, c) == 205;
  for (int r = box.top + 1; r < box.bottom; ++r) {
    box.frameWhole &= at(r, box.right) == 186;
    for (int c = box.left + 1; c < box.right; ++c)
      if (at(r, c) != ' ') box.text += char(at(r, c));
  }
  return box;
}

inline DrawnBox ReadBox(const platform::Screen& s) {
  std::array<std::string, 26> rows;
  for (int r = 1; r <= platform::Screen::kRows; ++r) rows[size_t(r)] = s.RowText(r);
  return ReadBox(rows);
}

// What a box must show of a message: every character but blanks and carets.
inline std::string ShownCharacters(const std::string& message) {
  std::string kept;
  for (char c : message)
    if (c != ' ' && c != '^') kept += c;
  return kept;
}

}  // namespace testing_support
