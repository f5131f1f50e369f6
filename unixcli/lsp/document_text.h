#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace unixcli::lsp {

// A place in a document as the protocol counts it: 0-based line and
// character, the character in UTF-16 code units.
struct Position {
  int64_t line = 0;
  int64_t character = 0;
};

// A document's UTF-8 text as the compiler reads it: code page 437 with
// CR LF line ends. A character that code page 437 lacks stands as "?", two
// of them for one that takes two UTF-16 units, so a byte's place in its
// line is its UTF-16 column.
class DocumentText {
 public:
  explicit DocumentText(std::string_view utf8);

  // The text in code page 437.
  const std::string& bytes() const { return bytes_; }
  // How much of it the compiler reads: a final line end left out.
  size_t compiledLength() const { return compiledLength_; }
  // Where each character that code page 437 lacks stands, and its width.
  struct Fault {
    size_t offset;
    size_t width;
  };
  const std::vector<Fault>& faults() const { return faults_; }

  // Lines end at CR LF, LF or a lone CR, as the protocol has it.
  Position PositionOf(size_t offset) const;
  // A position beyond its line's end is that end; beyond the text, its end.
  size_t OffsetOf(Position position) const;
  size_t LineCount() const { return lineStarts_.size(); }
  // The line's bytes without its line end.
  std::string_view Line(size_t line) const;

 private:
  std::string bytes_;
  size_t compiledLength_ = 0;
  std::vector<Fault> faults_;
  std::vector<uint32_t> lineStarts_;
};

}  // namespace unixcli::lsp
