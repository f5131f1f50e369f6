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
  // "FILE:LINE:COLUMN: note: ...", beside the warning before it.
  void NoteAt(std::string_view file, int64_t line, int64_t column, std::string_view message);
  // Warnings reported, failing the file or silenced (--warnings).
  void SetWarningMode(WarningMode mode) { warningMode_ = mode; }
  // The warnings so far (silenced ones too): a file whose count grew while
  // it was converted failed when warnings are errors.
  int64_t warnings() const { return warnings_; }
  bool WarningsFail(int64_t before) const {
    return warningMode_ == WarningMode::kError && warnings_ > before;
  }
  // Bad usage: one line with the reason and a pointer to --help.
  void Usage(std::string_view message);

  int status() const { return status_; }

 private:
  Program program_;
  std::ostream& err_;
  int status_ = 0;
  WarningMode warningMode_ = WarningMode::kReport;
  int64_t warnings_ = 0;
  bool lastShown_ = true;  // the last warning was written: its notes are too
  // Counts a warning; true when it is to be written.
  bool Warning();
};

// How a file is named in messages: as the user gave it, "<stdin>" for "-".
std::string DisplayName(const std::string& operand);

// Code page 437 bytes as UTF-8, for messages.
std::string Utf8OfCp437(std::string_view bytes);

}  // namespace unixcli
