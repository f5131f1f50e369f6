/*
 * Shows messages in a framed box on the text screen and puts the covered cells back afterwards.
 * ShowBox goes by box.messageText: text there draws a box, an empty one removes the box that
 * stands. DrawBox wraps the text, saves the cells beneath and empties messageText, so a second
 * ShowBox call without new text takes the box down.
 */
#include "common/message_box.h"

#include <algorithm>

#include "common/front_end.h"

namespace common {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\0'; }

// Visible width of a wrapped line: carets and trailing blanks do not count.
int VisibleWidth(const std::string& line) {
  std::string plain = WithoutCarets(line);
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  return int(plain.size());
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
  // A single word wider than the text area widens the box to hold it.
  int w = box.boxWidth;
  for (const std::string& line : lines) w = std::max(w, VisibleWidth(line));
  // Leaves room for frame and shadow: on 80 columns w stops at 74, so e is 78, l is 1 and the
  // shadow takes columns 79 and 80.
  w = std::min(w, platform::Screen::kColumns - 6);

  int top = std::clamp(box.boxRow, 1, platform::Screen::kRows - 2);
  int n = int(lines.size());
  int bottom = std::min(top + n + 1, 24);
  // Must be saved before the frame is drawn, and reaches one row past bottom because the shadow
  // falls there.
  box.saved = {top, 1, bottom + 1, platform::Screen::kColumns};
  box.savedCells = SaveRect(s, box.saved);

  int e = w + 4;
  int l = 40 - e / 2;
  std::string rule(size_t(w + 2), char(205));
  PrintAtColour(s, char(201) + rule + char(187), top, l, frameAttr);
  for (int i = 1; top + i < bottom; ++i) {
    PrintAtColour(s, char(186) + std::string(size_t(w + 2), ' ') + char(186), top + i, l, frameAttr);
    std::string line = lines[size_t(i - 1)];
    std::string shown;
    for (char c : line) {  // keep the line inside the frame
      // The text starts at l + 2, so w + 1 characters reach the last column inside the frame.
      if (int(WithoutCarets(shown).size()) >= w + 1 && c != '^') break;
      shown += c;
    }
    PrintCaret(s, shown, top + i, l + 2, textAttr, fe.palette[kScreenColour]);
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
  std::vector<std::string> lines;
  for (;;) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    text.erase(0, start);
    if (text.empty()) break;
    int len = int(text.size());
    // Carets take no room, so each one among the first width characters moves the break one place
    // on.
    int carets = int(std::count(text.begin(), text.begin() + std::min(width, len), '^'));
    // With width 4, "AAAA BB" breaks at the blank at p = 5 and gives "AAAA " and "BB".
    int p = carets + width + 1;  // 1-based
    while (p >= 1 && p < len && text[size_t(p - 1)] != ' ') --p;
    if (p < 1 || p > len) p = len;
    lines.push_back(text.substr(0, size_t(p)));
    text.erase(0, size_t(p));
  }
  return lines;
}

void ShowBox(FrontEnd& fe) {
  if (!fe.box.messageText.empty()) {
    // Drawing over a standing box would save that box as background and lose the cells beneath it.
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

}  // namespace common
