#include "unixcli/diagnostics.h"

#include <algorithm>

#include "text/text_encoding.h"
#include "unixcli/cli.h"

namespace unixcli {

void Diagnostics::Failed(std::string_view file, std::string_view message) {
  err_ << ProgramName(program_) << ": " << file << ": " << message << '\n';
  status_ = std::max(status_, kNotConverted);
}

void Diagnostics::FailedAt(std::string_view file, int64_t line, int64_t column,
                           std::string_view message) {
  err_ << file << ':' << line << ':' << column << ": error: " << message << '\n';
  status_ = std::max(status_, kNotConverted);
}

bool Diagnostics::Warning() {
  ++warnings_;
  if (warningMode_ == WarningMode::kError) status_ = std::max(status_, kNotConverted);
  lastShown_ = warningMode_ != WarningMode::kNone;
  return lastShown_;
}

void Diagnostics::WarnAt(std::string_view file, int64_t line, int64_t column,
                         std::string_view message) {
  if (!Warning()) return;
  err_ << file << ':' << line << ':' << column << ": warning: " << message << '\n';
}

void Diagnostics::Warn(std::string_view file, std::string_view message) {
  if (!Warning()) return;
  err_ << file << ": warning: " << message << '\n';
}

void Diagnostics::NoteAt(std::string_view file, int64_t line, int64_t column,
                         std::string_view message) {
  if (lastShown_) err_ << file << ':' << line << ':' << column << ": note: " << message << '\n';
}

void Diagnostics::Usage(std::string_view message) {
  const std::string_view name = ProgramName(program_);
  err_ << name << ": " << message << "; try '" << name << " --help'\n";
  status_ = kBadUsage;
}

std::string DisplayName(const std::string& operand) {
  return operand == "-" ? "<stdin>" : operand;
}

std::string Utf8OfCp437(std::string_view bytes) {
  std::string out;
  for (char c : bytes) platform::AppendUtf8OfCp437(uint8_t(c), out);
  return out;
}

}  // namespace unixcli
