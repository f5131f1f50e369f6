#pragma once
#include <ostream>
#include <string>
#include <string_view>

#include "unixcli/command_line.h"

namespace unixcli {

// Messages on standard error in the form compilers use, and the exit
// status they add up to.
class Diagnostics {
 public:
  Diagnostics(Program program, std::ostream& err) : program_(program), err_(err) {}

  // "kl: FILE: No such file or directory"; the operand is not converted.
  void Failed(std::string_view file, std::string_view message);
  // "FILE:LINE:COLUMN: error: ..."; the operand is not converted.
  void FailedAt(std::string_view file, int64_t line, int64_t column, std::string_view message);
  // "FILE:LINE:COLUMN: warning: ..."
  void WarnAt(std::string_view file, int64_t line, int64_t column, std::string_view message);
  // "FILE: warning: ..."
  void Warn(std::string_view file, std::string_view message);
  // Bad usage: one line with the reason and a pointer to --help.
  void Usage(std::string_view message);

  int status() const { return status_; }

 private:
  Program program_;
  std::ostream& err_;
  int status_ = 0;
};

// How a file is named in messages: as the user gave it, "<stdin>" for "-".
std::string DisplayName(const std::string& operand);

// Code page 437 bytes as UTF-8, for messages.
std::string Utf8OfCp437(std::string_view bytes);

}  // namespace unixcli
