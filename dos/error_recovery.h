#pragma once
#include <cstdint>
#include <string>

namespace dos {

struct FrontEnd;

struct Recovery {
  bool convertAgain = false;  // after a full disk: the same pair once more
};

// The recorded error number, system codes translated; 0 when none.
uint16_t ErrorNumber(FrontEnd& fe);
// Records n, replacing what was recorded.
void RaiseError(FrontEnd& fe, uint16_t n);
// The message for an error number.
std::string ErrorMessage(uint16_t n);
// Closes every file, explains the recorded error in a box and lets the user
// quit or carry on.
void ReportError(FrontEnd& fe);

}  // namespace dos
