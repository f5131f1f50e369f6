#include "checker/label_names.h"

#include "macro/char_maps.h"
#include "macro/commands.h"

namespace checker {

using macro::Word;

namespace {

// The code page 437 byte that shows the word, or "?".
char TextOf(Word w) {
  if (w >= 0x20 && w < 0x7F) return char(w);
  if (w == macro::kLiteralTilde) return '~';
  if (uint8_t c = macro::ControlCharacterFor(w)) return char(c);
  if (uint8_t c = macro::HighCharacterFor(w)) return char(c);
  return '?';
}

Word Folded(Word w) { return (w >= 'a' && w <= 'z') ? Word(w - 'a' + 'A') : w; }

}  // namespace

void LabelName::Add(Word w) {
  if (w == macro::kTab || w == macro::kHardReturn || w == 0) return;
  // Only characters spell a name: a variable, a command or a key computes it.
  const bool character = macro::HighByte(w) <= 0x0C || w == macro::kLiteralTilde;
  if (!character) {
    literal_ = false;
    return;
  }
  if (key_.size() >= maxLength_) return;
  key_.push_back(char16_t(Folded(w)));
  text_.push_back(TextOf(w));
}

void LabelName::Clear() {
  literal_ = true;
  key_.clear();
  text_.clear();
}

}  // namespace checker
