#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lister/name_tables.h"
#include "lister/text_output.h"
#include "macro/words.h"

namespace lister {

// The text of every macro word in one output mode and spelling, made once:
// characters, WordPerfect characters, names and numbered forms alike are
// looked up by the word itself, so rendering takes one look-up a word.
class WordTexts {
 public:
  explicit WordTexts(OutputMode mode, Spelling spelling = Spelling::kDos);
  OutputMode mode() const { return mode_; }
  Spelling spelling() const { return spelling_; }
  LengthPrefixed operator[](macro::Word w) const;
  // The same look-up in two steps, for the renderer's loop; in the lossless
  // spelling a class of kRawRow has no row: its words take the raw form.
  static constexpr uint8_t kRawRow = 0xFF;
  const std::array<uint8_t, 256>& RowOfClass() const { return rowOfClass_; }
  const LengthPrefixed* Rows() const { return texts_.data(); }
  // Lossless spelling: for each text, the bytes behind its last "{".
  const uint8_t* BytesBehindBrace() const { return behindBrace_.data(); }

 private:
  OutputMode mode_;
  Spelling spelling_;
  // The texts in rows of 256, one row for each class that has names or
  // characters; every other class (0x0D - 0x7F, 0x81 - 0xFB) has row 0, all
  // empty, or in the lossless spelling kRawRow.
  std::array<uint8_t, 256> rowOfClass_{};
  std::vector<LengthPrefixed> texts_;
  std::vector<uint8_t> behindBrace_;
};

// Renders a block of little-endian macro words, ending in the terminator
// word, as brace-code text appended to the output; in the lossless spelling
// a "}" character is spelled by what the text before it holds. The buffer
// is written down after every word that fills a piece; with lastBlock the
// rest is written too. Write failures are left in the error state.
void RenderWords(TextOutput& out, const WordTexts& texts, std::string_view block,
                 bool lastBlock);

}  // namespace lister
