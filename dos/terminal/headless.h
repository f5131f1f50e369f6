#pragma once
#include <cstdio>
#include <string>

#include "dos/terminal/keyboard.h"
#include "dos/terminal/presenter.h"

namespace platform {

// Without a terminal nothing is drawn: the text of every message box goes to
// standard error, carets removed, one line a box, each byte as its code page
// 437 glyph in UTF-8.
class HeadlessPresenter : public Presenter {
 public:
  explicit HeadlessPresenter(std::FILE* errors = stderr) : errors_(errors) {}
  void BoxText(const std::string& textWithCarets) override;

 private:
  std::FILE* errors_;
};

// Keys from standard input, one a byte, in order and never discarded: CR and
// LF are Enter, 0x7F Backspace, NUL and a scan code an extended key. At the
// end of input every key is Esc; asked too often past it, it ends the program.
// A signal that asks the program to end ends it at the next key.
class HeadlessKeyboard : public Keyboard {
 public:
  explicit HeadlessKeyboard(int fd = 0) : fd_(fd) {}
  int ReadKey() override;
  int PollKey() override;
  void DiscardWaiting() override {}

 private:
  int NextByte();
  int fd_;
  bool ended_ = false;
  int keysPastEnd_ = 0;
};

// Turns one byte of piped keys (and the scan code after a NUL) into a key code.
int HeadlessKeyCode(int byte, int scanCode);

}  // namespace platform
