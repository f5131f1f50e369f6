#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace dos {

struct FrontEnd;

// Kept between the start of an edit and its resumes. A field that passes
// column 80 goes on in the next row; its columns count on past 80.
struct EditorState {
  int row = 0;  // 0 until an edit has started
  int firstColumn = 0;
  int lastColumn = 0;
  int cursorColumn = 0;
  bool insert = false;
  uint8_t startCursorStart = 6;  // the cursor shape found at the start
  uint8_t startCursorEnd = 7;
  std::string restoreText;  // what Alt-R brings back
  std::string beyondScreen;  // the end of a text too long for the screen, kept as it was
};

// Edits text (its length is the field width) at (row, column) until a key it
// does not handle; fieldMode 1 resumes the previous edit, and on return holds
// that key. The text is what the field shows on return.
void EditField(FrontEnd& fe, std::string& text, int& fieldMode, uint8_t exitAttr,
               uint8_t editAttr, int row, int column);

// Removes every blank that is not between double quotes.
std::string SqueezeBlanks(const std::string& text);

// Marks the left edge of a name shown by its end.
constexpr uint8_t kLongNameMark = 0x11;

// The edit loop of the file form: pads text to width, edits until accepts(key)
// holds, removes blanks; returns the accepting key. A text longer than the
// field is shown and edited by its end behind kLongNameMark; while the mark
// stays in the field, wherever typing has moved it, it stands for the hidden
// beginning.
int EditLoop(FrontEnd& fe, std::string& text, int width, int row, int column,
             const std::function<bool(int)>& accepts);

}  // namespace dos
