// EditField and EditLoop fed random keys, fields and texts.
//
// Input: a header of 5 bytes, the text, then the keys.
//   0  width - 1 (1 to 256)
//   1  row: 1 + byte % 25          2  column: 1 + byte % 80
//   3  flags: bit 0 EditLoop (else EditField, resumed after every return
//      and started afresh after F10); bit 1 a tall cursor before the start;
//      bit 2 monochrome; bit 3 EditLoop accepts Up and Down besides Enter
//      and Esc
//   4  length of the text (0 to 255)
// Each key byte is a key code, except 0, which makes the next byte an
// extended key (minus it, as the BIOS reports a scan code). Keys past the
// first kMaxKeys are not typed.
// Seeds are binary; fuzz/corpus/field_editor_fuzz holds a few.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "dos/field_editor.h"
#include "dos/front_end.h"
#include "dos/keyloom.h"
#include "dos/terminal/keyboard.h"
#include "posix/program_end.h"
#include "tests/support/no_hooks.h"
#include "tests/support/script_keyboard.h"

namespace {

namespace key = platform::key;
using platform::Screen;

constexpr uint8_t kExit = 0x17, kEdit = 0x71;
constexpr int kCells = Screen::kRows * Screen::kColumns;
// Enough to fill the widest field four times over; every key costs a look
// at the whole field, so more of them only slow the run.
constexpr size_t kMaxKeys = 1024;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

int Linear(int row, int column) { return (row - 1) * Screen::kColumns + (column - 1); }

// The cells lie row after row in one array, as CellAfter counts them.
const platform::Cell& CellOf(const Screen& s, int linear) { return (&s.CellAt(1, 1))[linear]; }

// The cells a field occupies, as a run of linear screen offsets.
struct Span {
  int first = 0, count = 0;
  bool Holds(int linear) const { return linear >= first && linear < first + count; }
};

Span FieldSpan(int row, int column, size_t textSize) {
  int first = Linear(row, column);
  int count = int(textSize);
  if (count < 1) count = 1;
  if (count > kCells - first) count = kCells - first;
  return {first, count};
}

// A screen full of lower-case letters and colours the editor never uses.
const Screen& FilledScreen() {
  static const Screen filled = [] {
    Screen s;
    for (int i = 0; i < kCells; ++i) {
      platform::Cell& c = s.CellAt(i / Screen::kColumns + 1, i % Screen::kColumns + 1);
      c.ch = uint8_t('a' + i % 26);
      c.attr = uint8_t(0x40 + i % 7);
    }
    return s;
  }();
  return filled;
}

// Checks the screen each time the editor waits for a key: the cursor inside
// the field, upper-case letters only, the field in the edit attribute, and
// every other cell as it was.
class Watcher : public platform::Presenter {
 public:
  void Expect(Span span) {
    span_ = span;
    watching_ = true;
  }
  void Stop() { watching_ = false; }

  void Show(const Screen& s) override {
    if (!watching_) return;
    if (s.cursorRow < 1 || s.cursorRow > Screen::kRows || s.cursorColumn < 1 ||
        s.cursorColumn > Screen::kColumns)
      Fail("cursor off the screen");
    if (!span_.Holds(Linear(s.cursorRow, s.cursorColumn))) Fail("cursor left the field");
    CheckField(s, kEdit);
  }

  void CheckField(const Screen& s, uint8_t attr) const {
    const platform::Cell* field = &CellOf(s, span_.first);
    bool lower = false, otherAttr = false;
    for (int i = 0; i < span_.count; ++i) {
      lower |= field[i].ch >= 'a' && field[i].ch <= 'z';
      otherAttr |= field[i].attr != attr;
    }
    if (lower) Fail("lower case in the field");
    if (otherAttr) Fail("field cell in the wrong attribute");
  }
  // Checked once an input is done: the editor never writes the letters and
  // colours of FilledScreen, so a stray write stays visible.
  void CheckOutside(const Screen& s) const {
    const auto same = [&s](int first, int end) {
      return std::memcmp(&CellOf(s, first), &CellOf(FilledScreen(), first),
                         sizeof(platform::Cell) * size_t(end - first)) == 0;
    };
    if (!same(0, span_.first) || !same(span_.first + span_.count, kCells))
      Fail("a cell outside the field changed");
  }

 private:
  Span span_;
  bool watching_ = false;
};

// Key bytes as key codes.
std::vector<int> Keys(const uint8_t* data, size_t size) {
  std::vector<int> keys;
  for (size_t i = 0; i < size && keys.size() < kMaxKeys; ++i) {
    if (data[i] != 0) {
      keys.push_back(data[i]);
    } else if (i + 1 < size) {
      keys.push_back(-int(data[++i]));
    }
  }
  return keys;
}

// The control characters (below 0x20) of a text, bit c for character c.
uint32_t ControlsIn(const std::string& text) {
  uint32_t controls = 0;
  for (char c : text)
    if (uint8_t(c) < 0x20) controls |= 1u << uint8_t(c);
  return controls;
}

// Characters below 0x20 in the result must come from the text given.
void CheckControls(const std::string& result, uint32_t given) {
  if ((ControlsIn(result) & ~given) != 0)
    Fail("a control character appeared that was not in the text");
}

void CheckReturn(const Screen& s, const Watcher& w, const std::string& text, Span span,
                 uint8_t shapeStart, uint8_t shapeEnd) {
  w.CheckField(s, kExit);
  if (!span.Holds(Linear(s.cursorRow, s.cursorColumn))) Fail("cursor left the field on return");
  if (s.cursorStart != shapeStart || s.cursorEnd != shapeEnd) Fail("cursor shape not restored");
  if (text.size() < size_t(span.count)) Fail("returned text shorter than the field");
  for (int i = 0; i < span.count; ++i)
    if (uint8_t(text[size_t(i)]) != CellOf(s, span.first + i).ch)
      Fail("returned text differs from the field");
}

void RunEditField(dos::FrontEnd& fe, Watcher& w, testing_support::ScriptKeyboard& keys,
                  std::string text, int row, int column) {
  Screen& s = fe.screen();
  const uint32_t given = ControlsIn(text);
  const size_t size = std::max<size_t>(text.size(), 1);
  const uint8_t shapeStart = s.cursorStart, shapeEnd = s.cursorEnd;
  Span span = FieldSpan(row, column, text.size());
  w.Expect(span);
  int mode = 0;
  do {
    EditField(fe, text, mode, kExit, kEdit, row, column);
    CheckReturn(s, w, text, span, shapeStart, shapeEnd);
    if (text.size() != size) Fail("returned text changed its length");
    CheckControls(text, given);
    mode = mode == key::kF10 ? 0 : 1;
  } while (!keys.Exhausted());
  w.CheckOutside(s);
}

void RunEditLoop(dos::FrontEnd& fe, Watcher& w, std::string text, int width, int row,
                 int column, bool upDown) {
  Screen& s = fe.screen();
  const uint32_t given = ControlsIn(text);
  const uint8_t shapeStart = s.cursorStart, shapeEnd = s.cursorEnd;
  // The field shows at most width characters, a long text by its end.
  Span span = FieldSpan(row, column, size_t(width));
  w.Expect(span);
  int accepted = dos::EditLoop(fe, text, width, row, column, [upDown](int k) {
    return k == key::kEnter || k == key::kEsc || (upDown && (k == key::kUp || k == key::kDown));
  });
  if (!(accepted == key::kEnter || accepted == key::kEsc ||
        (upDown && (accepted == key::kUp || accepted == key::kDown))))
    Fail("EditLoop returned a key it does not accept");
  w.CheckField(s, kExit);
  w.CheckOutside(s);
  if (!span.Holds(Linear(s.cursorRow, s.cursorColumn))) Fail("cursor left the field on return");
  if (s.cursorStart != shapeStart || s.cursorEnd != shapeEnd) Fail("cursor shape not restored");
  if (text != dos::SqueezeBlanks(text)) Fail("EditLoop result keeps blanks outside quotes");
  CheckControls(text, given);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 5;
  if (size < kHeader) return 0;
  const int width = data[0] + 1;
  const int row = 1 + data[1] % Screen::kRows;
  const int column = 1 + data[2] % Screen::kColumns;
  const uint8_t flags = data[3];
  const size_t textSize = std::min<size_t>(data[4], size - kHeader);
  std::string text(reinterpret_cast<const char*>(data + kHeader), textSize);
  std::vector<int> typed = Keys(data + kHeader + textSize, size - kHeader - textSize);

  testing_support::ScriptKeyboard keys;
  for (int k : typed) keys.Type(k);
  Watcher watcher;
  static std::ostringstream out;
  platform::Machine machine(keys, watcher, out);
  testing_support::NoHooks hooks;
  dos::FrontEnd fe(machine, programs::kKeyloomTexts, hooks);
  Screen& s = machine.screen;
  s = FilledScreen();
  s.monochrome = flags & 4;
  if (flags & 2) s.cursorStart = 0;

  try {
    if (flags & 1)
      RunEditLoop(fe, watcher, text, width, row, column, flags & 8);
    else
      RunEditField(fe, watcher, keys, text, row, column);
  } catch (const platform::ProgramEnd&) {
    Fail("the editor asked for keys long past the end of its input");
  }
  return 0;
}
