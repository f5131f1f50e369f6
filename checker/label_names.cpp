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

Word Folded(Word w) {
  if (w < 0x80) return Word(FoldedLabelCharacter(uint8_t(w)));
  if (const uint8_t c = macro::HighCharacterFor(w))
    return macro::HighCharacterWord(FoldedLabelCharacter(c));
  return w;
}

}  // namespace

uint8_t FoldedLabelCharacter(uint8_t c) {
  // The lower-case letters of code page 437 that have an upper-case one there.
  constexpr struct {
    uint8_t lower, upper;
  } kCasePairs[] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
                    {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 'A');
  for (const auto& pair : kCasePairs)
    if (pair.lower == c) return pair.upper;
  return c;
}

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
