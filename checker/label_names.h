#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "macro/words.h"

namespace checker {

// A code page 437 character as label names are compared: its letters, the
// accented ones too, in upper case.
uint8_t FoldedLabelCharacter(uint8_t c);

// A label name as its argument's words come: the words compared (letters
// folded, layout left out, at most a bound of them) and the name as code
// page 437 text. A variable, command or key in it makes it computed, which
// is not checked.
class LabelName {
 public:
  explicit LabelName(size_t maxLength = 128) : maxLength_(maxLength) {}

  void Add(macro::Word w);
  void MarkComputed() { literal_ = false; }
  void Clear();

  bool literal() const { return literal_; }
  const std::u16string& key() const { return key_; }
  const std::string& text() const { return text_; }

 private:
  size_t maxLength_;
  bool literal_ = true;
  std::u16string key_;
  std::string text_;
};

}  // namespace checker
