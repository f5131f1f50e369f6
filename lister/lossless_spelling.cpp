#include "lister/lossless_spelling.h"

#include "lister/text_builder.h"
#include "macro/char_maps.h"
#include "macro/header.h"

namespace lister {
namespace {

using macro::Word;

// The WordPerfect character that KL makes of the DEL byte 0x7F.
const Word kDelWord = macro::HighCharacterWord(0x7F);

// The characters that KL reads back unchanged behind "{ALT ": printable
// ASCII but lower-case letters, blank, '"', '*', '+', ',', '.', '/',
// ':' - '?', '[' - ']' and '|'.
bool AltSpellable(uint8_t c) {
  return c == 0x21 || (c >= 0x23 && c <= 0x29) || c == 0x2D || (c >= 0x30 && c <= 0x39) ||
         (c >= 0x40 && c <= 0x5A) || (c >= 0x5E && c <= 0x60) || c == 0x7B || c == 0x7D ||
         c == 0x7E;
}

// Whether KL reads the DOS text of w back as w.
bool DosTextHolds(Word w, bool document) {
  const uint8_t hi = macro::HighByte(w), lo = macro::LowByte(w);
  switch (hi) {
    case 0x00:  // printable ASCII, the tab and the line end
      return (lo >= 0x20 && lo <= 0x7E) || lo == 0x09 || lo == 0x0A;
    case macro::kCommandClass:  // command 0 is listed as key 87's name
      return lo != 0 && lo != 0xFF;
    case macro::kKeyClass: return lo != 0xFF;
    case macro::kKeyMacroClass: return lo != 0 && lo != 0xFF;
    case macro::kAltClass: return AltSpellable(lo);
    case macro::kVariableClass: return lo <= 9;
  }
  if (!macro::IsWordPerfectCharacter(w)) return false;  // listed as nothing
  // The DOS text is "{c}", the character itself or the raw form, except
  // that a raw DEL would not come back.
  return document || w != kDelWord;
}

}  // namespace

LengthPrefixed RawText(Word w) {
  TextBuilder t;
  t << '{';
  t.Decimal(macro::HighByte(w)) << ',';
  t.Decimal(macro::LowByte(w)) << '}';
  return t.text;
}

const LengthPrefixed kSpelledCloseBrace = [] {
  TextBuilder t;
  t << "{125}";
  return t.text;
}();

LengthPrefixed LosslessText(Word w, const LengthPrefixed& dosText, bool document) {
  if (w == macro::kEndOfBody || DosTextHolds(w, document)) return dosText;
  if (w == kDelWord) {
    TextBuilder t;
    t << "{127}";
    return t.text;
  }
  return RawText(w);
}

std::string_view HeldDescription(std::string_view description, OutputMode mode) {
  size_t held = 0;
  for (; held < description.size() && held < size_t(macro::kMaxDescription); ++held) {
    const uint8_t c = uint8_t(description[held]);
    const bool printable = (c >= 0x20 && c <= 0x7D) || c == '\t' || c >= 0x80;
    if (!printable || (mode == OutputMode::kDocument && (c < 0x20 || c > 0x7D))) break;
  }
  while (held > 0 && description[held - 1] == ' ') --held;
  return description.substr(0, held);
}

}  // namespace lister
