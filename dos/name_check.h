#pragma once
#include <string>

namespace dos {

struct FrontEnd;

// A file name checked and split.
struct CheckedName {
  std::string fullName;   // drive + directory + file part; the input itself on rejection
  std::string drive;      // "C:"
  std::string directory;  // absolute, begins and ends with "\"
  std::string filePart;   // may be empty, may hold "*" and "?"
  bool error = false;     // rejected: a box has told the user why
};

// Accepts fileSpec (upper case, blanks removed) or rejects it after a message box;
// Esc at the box leads to the quit confirmation.
CheckedName CheckName(FrontEnd& fe, const std::string& fileSpec);

// The character-level test of a directory text or a file part.
bool IsValidPathName(const std::string& text);

}  // namespace dos
