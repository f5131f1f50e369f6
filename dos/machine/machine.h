#pragma once
// dos/machine/: the DOS PC the DOS interface sees: drive C:, DOS names, file slots, error number.
// May use: dos/terminal/, text/ and posix/.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

#include "dos/machine/error_state.h"
#include "dos/machine/files.h"
#include "dos/terminal/keyboard.h"
#include "dos/terminal/presenter.h"
#include "dos/terminal/screen.h"

namespace platform {

// What a program believes it runs on: screen, keyboard, files with the one
// error number, standard output, its own directory and its command tail.
struct Machine {
  Machine(Keyboard& keys, Presenter& view, std::ostream& out)
      : keyboard(keys), presenter(view), standardOutput(out) {}

  Screen screen;
  Keyboard& keyboard;
  Presenter& presenter;
  std::ostream& standardOutput;
  ErrorState error;
  Files files{error};
  std::string programDirectory;  // "C:\USR\LOCAL\BIN\", or empty
  std::string commandTail;       // the arguments joined by single blanks
  // Asks the allocator for a block of the given size.
  std::function<bool(size_t)> canAllocate = DefaultCanAllocate;

  static bool DefaultCanAllocate(size_t bytes);
};

// The directory of the running executable, the DOS way, ending in "\".
std::string ProgramDirectoryOfExecutable();
// The arguments (without the program name) joined by single blanks.
std::string CommandTailOf(int argc, char** argv);

}  // namespace platform
