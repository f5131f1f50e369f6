#pragma once
// dos/terminal/: the 80 x 25 screen, keyboards and presenters (ncursesw, headless), key decoding.
// May use: text/, posix/ and ncursesw (terminal_ncurses.cpp alone includes it).
#include <memory>

#include "dos/terminal/keyboard.h"
#include "dos/terminal/presenter.h"

namespace platform {

// The person's side of the program: a terminal when standard input and
// output both are one, else headless.
struct Console {
  std::unique_ptr<Presenter> presenter;
  std::unique_ptr<Keyboard> keyboard;
};

Console OpenConsole();

}  // namespace platform
