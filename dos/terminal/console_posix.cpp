#include <unistd.h>

#include <cstdio>

#include "dos/terminal/console.h"
#include "dos/terminal/headless.h"
#include "dos/terminal/terminal.h"

namespace platform {

Console OpenConsole() {
  // With a valid TERM curses would start even on a pipe: ask first.
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    std::string whyNot;
    if (std::optional<Console> terminal = OpenTerminal(whyNot)) return std::move(*terminal);
    std::fprintf(stderr, "%s\n", whyNot.c_str());
  }
  Console console;
  console.presenter = std::make_unique<HeadlessPresenter>();
  console.keyboard = std::make_unique<HeadlessKeyboard>();
  return console;
}

}  // namespace platform
