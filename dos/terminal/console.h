#pragma once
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
