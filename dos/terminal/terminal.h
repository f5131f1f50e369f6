#pragma once
#include <optional>
#include <string>

#include "dos/terminal/console.h"

namespace platform {

// The presenter and keyboard of a real terminal on standard input and
// output (both must be one). Nothing (and the reason, as one line, in
// whyNot) when the terminal type is unknown or cannot address the cursor.
// Curses starts with the first Show; until then the terminal is untouched.
// SIGTERM and SIGHUP end the program at its next key, the terminal restored.
std::optional<Console> OpenTerminal(std::string& whyNot);

}  // namespace platform
