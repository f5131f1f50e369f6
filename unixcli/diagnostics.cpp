/*
 * Turns messages into lines of plain visible text, gathers them in one buffer and writes that
 * buffer to the error stream, while adding up warnings and the exit status. Each reporting method
 * builds its text and hands it to Line, which appends it; Flush does the writing, once 64 KiB have
 * gathered or when a file ends. A hold marks a point in the buffer and copies the counters beside
 * it, so that Drop can go back to both. EndFile has to follow each file, since the count of places
 * starts again there.
 */
#include "unixcli/diagnostics.h"

#include <algorithm>
#include <cstdio>

#include "text/text_encoding.h"
#include "unixcli/cli.h"

namespace unixcli {
namespace {

constexpr size_t kFlushAt = 64 * 1024;

// The length of the UTF-8 sequence at text[i], or 0 when none stands there.
size_t SequenceLength(std::string_view text, size_t i, char32_t& c) {
  const uint8_t b = uint8_t(text[i]);
  const size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  c = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const uint8_t next = uint8_t(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = c << 6 | (next & 0x3F);
  }
  // The least value for each length turns away overlong forms: E0 80 AF decodes to 0x2F, which is
  // below 0x800. Surrogates are turned away as well.
  const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char escape[8];
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = uint8_t(text[i]);
    if (b < 0x20 || b == 0x7F) {
      out += '^';
      // Flipping bit 6 gives the sign to show: 0x1B becomes '[' and 0x7F becomes '?'. A newline
      // inside a message comes out as ^J, so one message stays one line.
      out += char(b ^ 0x40);
      ++i;
    } else if (b < 0x80) {
      out += char(b);
      ++i;
    } else if (char32_t c; size_t n = SequenceLength(text, i, c)) {
      if (c < 0xA0) {
        std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
        out += escape;
      } else {
        out.append(text.substr(i, n));
      }
      i += n;
    } else {
      std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(b));
      out += escape;
      // Only this byte is passed over, so a good character right behind it is still shown as it
      // is.
      ++i;
    }
  }
  return out;
}

void Diagnostics::Line(std::string_view text) {
  gathered_ += VisibleText(text);
  gathered_ += '\n';
  if (gathered_.size() >= kFlushAt && !held_) Flush();
}

// Counting goes on past the limit because EndFile needs the excess: a limit of 3 and 5 messages
// leave 2 to tell of.
bool Diagnostics::CountPlace() { return placeLimit_ == 0 || ++places_ <= placeLimit_; }

void Diagnostics::Failed(std::string_view file, std::string_view message) {
  Line(std::string(ProgramName(program_)) + ": " + std::string(file) + ": " + std::string(message));
  status_ = std::max(status_, kNotConverted);
}

void Diagnostics::FailedAt(std::string_view file, int64_t line, int64_t column,
                           std::string_view message) {
  // Set before the limit is asked, so an error that is left out of the output still fails the run.
  status_ = std::max(status_, kNotConverted);
  if (!CountPlace()) return;
  Line(std::string(file) + ':' + std::to_string(line) + ':' + std::to_string(column) +
       ": error: " + std::string(message));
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
  if (!CountPlace()) {
    // A warning past the limit takes its notes with it.
    lastShown_ = false;
    return;
  }
  Line(std::string(file) + ':' + std::to_string(line) + ':' + std::to_string(column) +
       ": warning: " + std::string(message));
}

void Diagnostics::Warn(std::string_view file, std::string_view message) {
  if (!Warning()) return;
  Line(std::string(file) + ": warning: " + std::string(message));
}

void Diagnostics::NoteAt(std::string_view file, int64_t line, int64_t column,
                         std::string_view message) {
  if (lastShown_)
    Line(std::string(file) + ':' + std::to_string(line) + ':' + std::to_string(column) +
         ": note: " + std::string(message));
}

void Diagnostics::Usage(std::string_view message) {
  const std::string name(ProgramName(program_));
  Line(name + ": " + std::string(message) + "; try '" + name + " --help'");
  status_ = kBadUsage;
}

void Diagnostics::EndFile(std::string_view file) {
  // The hold must end first, or the Flush below would stop at heldFrom_.
  held_ = false;
  if (placeLimit_ != 0 && places_ > placeLimit_)
    Line(std::string(file) + ": note: " + std::to_string(places_ - placeLimit_) +
         " more messages not shown; --max-warnings=0 shows them all");
  places_ = 0;
  Flush();
}

void Diagnostics::Hold() {
  // A second call keeps the first mark.
  if (held_) return;
  held_ = true;
  heldFrom_ = gathered_.size();
  heldPlaces_ = places_;
  heldStatus_ = status_;
  heldWarnings_ = warnings_;
}

void Diagnostics::Drop() {
  if (!held_) return;
  gathered_.resize(heldFrom_);
  places_ = heldPlaces_;
  status_ = heldStatus_;
  warnings_ = heldWarnings_;
  held_ = false;
}

void Diagnostics::Flush() {
  // Under a hold only the part before the mark goes out: with heldFrom_ at 100 of 250 bytes, 100
  // are written, 150 stay and the mark moves to 0.
  const size_t ready = held_ ? heldFrom_ : gathered_.size();
  if (ready == 0) return;
  err_.write(gathered_.data(), std::streamsize(ready));
  err_.flush();
  gathered_.erase(0, ready);
  heldFrom_ -= held_ ? ready : 0;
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
