#include "dos/field_editor.h"

#include <algorithm>

#include "dos/front_end.h"
#include "dos/terminal/keyboard.h"
#include "text/dos_text.h"

namespace dos {
namespace {

namespace key = platform::key;
using platform::Screen;

// Cursor scan lines: monochrome adapters have 14-line cells, the others 8.
struct CursorShape {
  uint8_t start, end;
};
constexpr CursorShape kOverwriteMono{12, 13}, kInsertMono{6, 13};
constexpr CursorShape kOverwriteColour{6, 7}, kInsertColour{3, 7};

// The field is a run of cells of the screen buffer: a field that passes
// column 80 goes on in the next row, as text written there does. Columns
// in EditorState count on past 80 in the same way.
class Field {
 public:
  Field(Screen& s, EditorState& e)
      : s_(s),
        e_(e),
        cells_(s.CellAfter(e.row, e.firstColumn, 0)),
        width_(e.lastColumn - e.firstColumn + 1) {}

  int Width() const { return width_; }
  int Cursor() const { return e_.cursorColumn - e_.firstColumn; }  // 0-based
  bool OnFirst() const { return e_.cursorColumn == e_.firstColumn; }
  bool OnLast() const { return e_.cursorColumn == e_.lastColumn; }

  platform::Cell& At(int i) { return cells_[i]; }
  uint8_t Char(int i) { return At(i).ch; }
  void Put(int i, uint8_t ch) { At(i).ch = ch; }

  // The characters of the field into text, in place of what it held.
  void CopyText(std::string& text) {
    text.resize(size_t(Width()));
    for (int i = 0; i < Width(); ++i) text[size_t(i)] = char(Char(i));
  }
  void Write(const std::string& text) {
    for (int i = 0; i < Width(); ++i) Put(i, uint8_t(platform::UpperAscii(text[size_t(i)])));
  }
  void Paint(uint8_t attr) {
    for (int i = 0; i < Width(); ++i) At(i).attr = attr;
  }
  void BlankFrom(int from) {
    for (int i = from; i < Width(); ++i) Put(i, ' ');
  }
  // The characters after position i move one place left; a blank enters at
  // the end.
  void DeleteAt(int i) {
    for (; i + 1 < Width(); ++i) Put(i, Char(i + 1));
    Put(Width() - 1, ' ');
  }
  // The characters from position i move one place right; the last is lost.
  void OpenAt(int i) {
    for (int j = Width() - 1; j > i; --j) Put(j, Char(j - 1));
  }
  int AfterLastNonBlank() {
    int i = Width();
    while (i > 0 && Char(i - 1) == ' ') --i;
    return std::min(i, Width() - 1);
  }

  void MoveTo(int i) {
    e_.cursorColumn = e_.firstColumn + i;
    int linear = e_.cursorColumn - 1;
    s_.cursorRow = e_.row + linear / Screen::kColumns;
    s_.cursorColumn = linear % Screen::kColumns + 1;
  }
  void SetShape() {
    CursorShape shape = s_.monochrome ? (e_.insert ? kInsertMono : kOverwriteMono)
                                      : (e_.insert ? kInsertColour : kOverwriteColour);
    s_.cursorStart = shape.start;
    s_.cursorEnd = shape.end;
  }

 private:
  Screen& s_;
  EditorState& e_;
  // Start keeps the field on the screen and fixes its place and width.
  platform::Cell* cells_;  // the field's first cell
  int width_;
};

void Start(Screen& s, EditorState& e, const std::string& text, int row, int column) {
  e.startCursorStart = s.cursorStart;
  e.startCursorEnd = s.cursorEnd;
  // A tall cursor means insert; a hidden cursor is judged by its lines.
  int start = s.cursorStart & ~Screen::kCursorHiddenBit;
  e.insert = s.cursorEnd - start >= 4;
  e.row = row;
  e.firstColumn = column;
  // Never past the last cell of the screen.
  int room = Screen::kRows * Screen::kColumns - ((row - 1) * Screen::kColumns + column - 1);
  int width = std::clamp(int(text.size()), 1, room);
  e.lastColumn = column + width - 1;
  e.beyondScreen = text.size() > size_t(width) ? text.substr(size_t(width)) : "";
  std::string shown = text;
  shown.resize(size_t(width), ' ');
  Field f(s, e);
  f.Write(shown);
  f.MoveTo(0);
}

}  // namespace

void EditField(FrontEnd& fe, std::string& text, int& fieldMode, uint8_t exitAttr,
               uint8_t editAttr, int row, int column) {
  Screen& s = fe.screen();
  EditorState& e = fe.editor;
  if (fieldMode != 1 || e.row == 0) Start(s, e, text, row, column);
  Field f(s, e);
  f.Paint(editAttr);
  f.MoveTo(f.Cursor());
  f.SetShape();
  f.CopyText(e.restoreText);

  int exitKey = 0;  // no key has the code 0
  while (exitKey == 0) {
    fe.machine.presenter.Show(s);
    int k = fe.machine.keyboard.ReadKey();
    int at = f.Cursor();
    if (k >= 32 && k <= 255) {
      if (e.insert) f.OpenAt(at);
      f.Put(at, uint8_t(platform::UpperAscii(char(k))));
      if (f.OnLast())
        exitKey = k;
      else
        f.MoveTo(at + 1);
    } else if (k == key::kBackspace) {
      if (f.OnFirst()) {
        exitKey = k;
      } else {
        f.MoveTo(at - 1);
        f.DeleteAt(at - 1);
      }
    } else if (k == key::kCtrlY || k == key::kAltC) {
      f.BlankFrom(0);
      f.MoveTo(0);
    } else if (k >= 0 && k < 32) {
      exitKey = k;
    } else if (k == key::kLeft) {
      if (f.OnFirst())
        exitKey = k;
      else
        f.MoveTo(at - 1);
    } else if (k == key::kRight) {
      if (f.OnLast())
        exitKey = k;
      else
        f.MoveTo(at + 1);
    } else if (k == key::kHome) {
      f.MoveTo(0);
    } else if (k == key::kEnd) {
      f.MoveTo(f.AfterLastNonBlank());
    } else if (k == key::kDel) {
      f.DeleteAt(at);
    } else if (k == key::kIns) {
      e.insert = !e.insert;
      f.SetShape();
    } else if (k == key::kAltR) {
      f.Write(e.restoreText);
    } else if (k == key::kCtrlEnd) {
      f.BlankFrom(at);
    } else {
      exitKey = k;
    }
  }

  fieldMode = exitKey;
  f.CopyText(text);
  text += e.beyondScreen;
  f.Paint(exitAttr);
  s.cursorStart = e.startCursorStart;
  s.cursorEnd = e.startCursorEnd;
}

std::string SqueezeBlanks(const std::string& text) {
  std::string squeezed;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c != ' ' || quoted) squeezed += c;
  }
  return squeezed;
}

int EditLoop(FrontEnd& fe, std::string& text, int width, int row, int column,
             const std::function<bool(int)>& accepts) {
  // A name longer than its field is edited by its end, behind a mark; the
  // part before the mark is kept as it was.
  std::string head;
  if (text.size() > size_t(width)) {
    size_t shown = size_t(width - 1);
    head = text.substr(0, text.size() - shown);
    text = char(kLongNameMark) + text.substr(text.size() - shown);
  }
  if (text.size() < size_t(width)) text.resize(size_t(width), ' ');
  uint8_t exitAttr = fe.palette[kScreenColour];
  uint8_t editAttr = fe.palette[kHighlightColour];
  int fieldMode = 0;
  EditField(fe, text, fieldMode, exitAttr, editAttr, row, column);
  while (!accepts(fieldMode)) {
    fieldMode = 1;
    EditField(fe, text, fieldMode, exitAttr, editAttr, row, column);
  }
  // The mark stands for the hidden beginning wherever typing has moved it.
  if (!head.empty()) {
    size_t mark = text.find(char(kLongNameMark));
    if (mark != std::string::npos) text.replace(mark, 1, head);
  }
  text = SqueezeBlanks(text);
  return fieldMode;
}

}  // namespace dos
