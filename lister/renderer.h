#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "lister/name_tables.h"
#include "lister/text_output.h"
#include "macro/words.h"

namespace lister {

// The text of every macro word in one output mode and spelling: characters,
// WordPerfect characters, names and numbered forms alike are looked up by
// the word itself, so rendering takes one look-up a word. The DOS texts are
// made at once; the lossless ones a class at a time, when a word of the
// class first comes.
class WordTexts {
 public:
  explicit WordTexts(OutputMode mode, Spelling spelling = Spelling::kDos);
  OutputMode mode() const { return mode_; }
  Spelling spelling() const { return spelling_; }
  LengthPrefixed operator[](macro::Word w) const;
  // The DOS look-up in two steps, for the renderer's loop.
  const std::array<uint8_t, 256>& RowOfClass() const { return rowOfClass_; }
  const LengthPrefixed* Rows() const { return texts_.data(); }
  // The lossless look-up, indexed by the word. An entry of length 0 is one
  // of the words the renderer decides itself: the "}" character, a word of
  // a class not yet made (MakeClass makes it) or 0x0000, which is nothing.
  const LengthPrefixed* LosslessTable() const { return lossless_.get(); }
  bool MakeClass(uint8_t hi) const;

 private:
  struct Free {
    void operator()(LengthPrefixed* p) const;
  };

  LengthPrefixed DosText(macro::Word w) const;

  OutputMode mode_;
  Spelling spelling_;
  NameTables names_;
  // The DOS texts in rows of 256, one row for each class that has names or
  // characters; every other class (0x0D - 0x7F, 0x81 - 0xFB) has row 0, all
  // empty.
  std::array<uint8_t, 256> rowOfClass_{};
  std::vector<LengthPrefixed> texts_;
  // The lossless texts of all 65,536 words, zeroed memory that the system
  // gives a page at a time as classes are made.
  std::unique_ptr<LengthPrefixed[], Free> lossless_;
  mutable std::array<bool, 256> classMade_{};
};

// Renders a block of little-endian macro words, ending in the terminator
// word, as brace-code text appended to the output; in the lossless spelling
// a "}" character is spelled by what the text before it holds. The buffer
// is written down after every word that fills a piece; with lastBlock the
// rest is written too. Write failures are left in the error state.
void RenderWords(TextOutput& out, const WordTexts& texts, std::string_view block,
                 bool lastBlock);

}  // namespace lister
