#include "dos/message_box.h"

#include <algorithm>

#include "dos/front_end.h"

namespace dos {
namespace {

// The widest text area that keeps the box and its shadow on the screen; a
// line may hold one character more, in the blank column before the border.
constexpr int kWidestArea = platform::Screen::kColumns - 6;

bool IsBlank(char c) { return c == ' ' || c == '\0'; }

// Visible width of a wrapped line: carets and trailing blanks do not count.
int VisibleWidth(const std::string& line) {
  std::string plain = WithoutCarets(line);
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  return int(plain.size());
}

// The length of the first word of text, cut before its character number
// visible + 1 (carets do not count).
size_t WordLength(const std::string& text, int visible) {
  size_t end = 0;
  for (int seen = 0; end < text.size() && text[end] != ' '; ++end) {
    if (text[end] == '^') continue;
    if (seen == visible) break;
    ++seen;
  }
  return end;
}

void DrawBox(FrontEnd& fe) {
  platform::Screen& s = fe.screen();
  MessageBox& box = fe.box;
  uint8_t textAttr = fe.palette[box.emphasisFlag ? kEmphasisColour : kHighlightColour];
  box.emphasisFlag = false;
  uint8_t frameAttr = fe.palette[kBoxColour];
  CursorHidden(s, true);
  fe.machine.presenter.BoxText(box.messageText);

  std::vector<std::string> lines = WrapMessage(box.messageText, box.boxWidth);
  box.messageText.clear();
  // A line fills at most the column before the right border; only a word
  // wider than that widens the box, as far as it needs.
  int w = std::min(box.boxWidth, kWidestArea);
  for (const std::string& line : lines) w = std::max(w, VisibleWidth(line) - 1);

  int n = int(lines.size());
  // A box that would run past row 24 moves up.
  int top = std::clamp(std::min(box.boxRow, 23 - n), 1, platform::Screen::kRows - 2);
  int bottom = std::min(top + n + 1, 24);
  box.saved = {top, 1, bottom + 1, platform::Screen::kColumns};
  box.savedCells = SaveRect(s, box.saved);

  int e = w + 4;
  int l = 40 - e / 2;
  std::string rule(size_t(w + 2), char(205));
  PrintAtColour(s, char(201) + rule + char(187), top, l, frameAttr);
  for (int i = 1; top + i < bottom; ++i) {
    PrintAtColour(s, char(186) + std::string(size_t(w + 2), ' ') + char(186), top + i, l, frameAttr);
    PrintCaret(s, lines[size_t(i - 1)], top + i, l + 2, textAttr, fe.palette[kScreenColour]);
  }
  PrintAtColour(s, char(200) + rule + char(188), bottom, l, frameAttr);
  int right = std::min(l + e + 1, platform::Screen::kColumns);
  if (l + e <= platform::Screen::kColumns)
    PaintRect(s, {top + 1, l + e, bottom, right}, kShadowAttribute);
  if (bottom + 1 <= platform::Screen::kRows)
    PaintRect(s, {bottom + 1, l + 2, bottom + 1, right}, kShadowAttribute);
  box.shown = true;
}

void RemoveBox(FrontEnd& fe) {
  RestoreRect(fe.screen(), fe.box.saved, fe.box.savedCells);
  fe.box.savedCells.clear();
  CursorHidden(fe.screen(), false);
  fe.box.shown = false;
}

}  // namespace

std::vector<std::string> WrapMessage(std::string text, int width) {
  width = std::min(width, kWidestArea);
  std::vector<std::string> lines;
  for (;;) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    text.erase(0, start);
    if (text.empty()) break;
    int len = int(text.size());
    int carets = int(std::count(text.begin(), text.begin() + std::min(width, len), '^'));
    int p = carets + width + 1;  // 1-based
    while (p >= 1 && p < len && text[size_t(p - 1)] != ' ') --p;
    size_t cut = size_t(std::min(p, len));
    bool carriesHighlight = false;
    if (p < 1) {
      // No blank within reach: the word alone, broken where the screen ends.
      cut = WordLength(text, kWidestArea + 1);
      carriesHighlight = cut < text.size() && text[cut] != ' ' &&
                         std::count(text.begin(), text.begin() + long(cut), '^') % 2 == 1;
    }
    lines.push_back(text.substr(0, cut));
    text.erase(0, cut);
    if (carriesHighlight) {  // a highlight cut in two goes on in the next line
      lines.back() += '^';
      text.insert(0, 1, '^');
    }
  }
  return lines;
}

void ShowBox(FrontEnd& fe) {
  if (!fe.box.messageText.empty()) {
    if (fe.box.shown) RemoveBox(fe);
    DrawBox(fe);
  } else if (fe.box.shown) {
    RemoveBox(fe);
  }
}

int AskBox(FrontEnd& fe) {
  ShowBox(fe);
  int key = WaitKey(fe);
  ShowBox(fe);
  return key;
}

}  // namespace dos
