#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "unixcli/command_line.h"

namespace unixcli {

// Messages on standard error in the form compilers use, and the exit
// status they add up to. They are gathered and written in large pieces;
// control characters in them are shown as ^X. Of the messages at a place
// in one file, those past the limit are only counted.
class Diagnostics {
 public:
  Diagnostics(Program program, std::ostream& err) : program_(program), err_(err) {}
  ~Diagnostics() { Flush(); }
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;

  // At most limit messages at a place in each file; 0: no limit.
  void SetPlaceLimit(int64_t limit) { placeLimit_ = limit; }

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
  bool silenced() const { return warningMode_ == WarningMode::kNone; }
  // The warnings so far (silenced ones too): a file whose count grew while
  // it was converted failed when warnings are errors.
  int64_t warnings() const { return warnings_; }
  bool WarningsFail(int64_t before) const {
    return warningMode_ == WarningMode::kError && warnings_ > before;
  }
  // Bad usage: one line with the reason and a pointer to --help.
  void Usage(std::string_view message);

  // A file is done: one line tells how many of its messages the limit
  // left out, and what is gathered is written.
  void EndFile(std::string_view file);
  // The messages of a pass that may be done again are held back: Release
  // lets them go out, Drop takes them back.
  void Hold();
  void Release() { held_ = false; }
  void Drop();
  void Flush();

  int status() const { return status_; }

 private:
  // False when the limit leaves out this message at a place.
  bool CountPlace();
  void Line(std::string_view text);

  Program program_;
  std::ostream& err_;
  std::string gathered_;
  bool held_ = false;
  size_t heldFrom_ = 0;     // of gathered_, where the held messages begin
  int64_t heldPlaces_ = 0;  // places_ when the hold began
  int64_t placeLimit_ = kDefaultMaxWarnings;
  int64_t places_ = 0;  // messages at a place in this file
  int status_ = 0;
  int heldStatus_ = 0;
  int64_t heldWarnings_ = 0;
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

// Text for a terminal: control characters as ^X (DEL as ^?), C1 controls
// as \u0080, bytes that are not UTF-8 as \xFF; the rest as it is.
std::string VisibleText(std::string_view text);

}  // namespace unixcli
