#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "lister/name_tables.h"
#include "lister/text_output.h"
#include "macro/words.h"

namespace lister {

// The text of every macro word in one output mode and spelling: characters,
// WordPerfect characters, names and numbered forms alike are looked up by
// the word itself, so rendering takes one look-up a word. The texts are
// made a class at a time, when a word of the class first comes, so that a
// short run makes only the few it needs.
class WordTexts {
 public:
  // The texts of all 65,536 words, indexed by the word: each text's bytes
  // in a slot of 16 (copied whole, whatever the length) and its length.
  // An entry of length 0 is a word of a class not yet made (MakeClass
  // makes it), or else nothing in the DOS spelling; in the lossless one it
  // is a word that the renderer decides itself: the "}" character or
  // 0x0000, which is nothing.
  struct alignas(16) Slot {
    uint8_t bytes[16];
  };
  struct Table {
    Slot text[0x10000];
    uint8_t length[0x10000];
  };

  // With linuxText (lossless ASCII texts only), the lossless texts are
  // those of that Linux text file.
  explicit WordTexts(OutputMode mode, Spelling spelling = Spelling::kDos,
                     std::optional<LinuxText> linuxText = std::nullopt);
  OutputMode mode() const { return mode_; }
  Spelling spelling() const { return spelling_; }
  LengthPrefixed operator[](macro::Word w) const;
  const Table& table() const { return *table_; }
  bool MakeClass(uint8_t hi) const;

 private:
  struct Free {
    void operator()(Table* p) const;
  };

  LengthPrefixed DosText(macro::Word w) const;
  // Whether the class has texts; the DOS spelling lists some as nothing.
  bool Listed(uint8_t hi) const;
  void Store(macro::Word w, const LengthPrefixed& text) const;

  OutputMode mode_;
  Spelling spelling_;
  std::optional<LinuxText> linuxText_;
  NameTables names_;
  // Zeroed memory that the system gives a page at a time as texts are
  // stored: the classes listed as nothing (0x0D - 0x7F, 0x81 - 0xFB) and
  // the classes not yet made take none.
  std::unique_ptr<Table, Free> table_;
  mutable std::array<bool, 256> classMade_{};
};

// Renders a block of little-endian macro words (an odd last byte is left
// out) as brace-code text appended to the output; in the lossless spelling
// a "}" character is spelled by what the text before it holds. The buffer
// is written down whenever it holds a piece; with lastBlock the rest is
// written too. Write failures are left in the error state.
void RenderWords(TextOutput& out, const WordTexts& texts, std::string_view block,
                 bool lastBlock);

}  // namespace lister
