#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lister/name_tables.h"
#include "lister/text_output.h"
#include "macro/words.h"

namespace lister {

// The text of every word below 0x0D00, the characters and the WordPerfect
// characters, in one output mode: looked up by the word itself.
class CharacterTexts {
 public:
  static constexpr macro::Word kCount = 0x0D00;
  explicit CharacterTexts(OutputMode mode);
  OutputMode mode() const { return mode_; }
  const LengthPrefixed& operator[](macro::Word w) const { return texts_[w]; }

 private:
  OutputMode mode_;
  std::vector<LengthPrefixed> texts_;
};

// Renders a block of little-endian macro words, ending in the terminator
// word, as brace-code text appended to the output. The buffer is written
// down after every word that fills a piece; with lastBlock the rest is
// written too. Write failures are left in the error state.
void RenderWords(TextOutput& out, const CharacterTexts& characters, std::string_view block,
                 bool lastBlock);

}  // namespace lister
