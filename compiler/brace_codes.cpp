/*
 * Turns brace tokens and stray closing braces into a word, the position to scan on from and, for
 * an unknown code, the text to report. ResolveBraceToken tries the generic forms first, then a
 * doubled "{{", and otherwise keeps a plain "{". ResolveClosingBrace looks back through the text
 * to decide whether a "}" needs a report. The two tables serve the inline parser in the header,
 * which finds Alt characters and number words by index.
 */
#include "compiler/brace_codes.h"

#include <algorithm>
#include <array>
#include <optional>

#include "compiler/scanner.h"
#include "macro/char_maps.h"

namespace compiler {
namespace {

using macro::Word;

struct AccentPair {
  uint8_t from, to;
};
constexpr AccentPair kAccentPairs[25] = {
    {0x84, 0x8E}, {0x83, 0x41}, {0x85, 0x41}, {0xA0, 0x41}, {0x86, 0x8F},
    {0x91, 0x92}, {0x87, 0x80}, {0x89, 0x45}, {0x88, 0x45}, {0x8A, 0x45},
    {0x82, 0x90}, {0x8B, 0x49}, {0x8C, 0x49}, {0x8D, 0x49}, {0xA1, 0x49},
    {0xA4, 0xA5}, {0x93, 0x4F}, {0x94, 0x99}, {0x95, 0x4F}, {0xA2, 0x4F},
    {0x96, 0x55}, {0x97, 0x55}, {0xA3, 0x55}, {0x81, 0x9A}, {0x98, 0x59},
};

// The byte at 1-based position p, or -1 outside the text.
int At(const std::string& text, int p) {
  return (p >= 1 && p <= int(text.size())) ? uint8_t(text[size_t(p - 1)]) : -1;
}

bool EndsReportText(int c) { return c == '\n' || c == '\r' || c == '{' || c == '}' || c == 0xC0; }

bool AltCharacterAllowed(int c) {
  return c == 0x21 || (c >= 0x23 && c <= 0x29) || c == 0x2D || (c >= 0x30 && c <= 0x39) ||
         (c >= 0x40 && c <= 0x5A) || (c >= 0x5E && c <= 0x7B) || (c >= 0x7D && c <= 0xFF);
}

// cut: the text ends before the code does, and the report leaves out the
// code's last character.
std::string UnknownTokenReportText(const std::string& text, int p, int length, bool& cut) {
  // The code with both braces takes length + 2 characters, and a longer token is held to 14. An
  // open "{FOO" has length 3 and no end character, so the result is "{FO" and cut is set.
  size_t wanted = length <= 14 ? size_t(length + 2) : 14;
  std::string s = text.substr(size_t(p - 1), wanted);
  for (size_t i = 1; i < s.size(); ++i) {
    int c = uint8_t(s[i]);
    if (!EndsReportText(c)) continue;
    return c == '}' ? s : s.substr(0, i);
  }
  cut = s.size() > size_t(length);
  return s.substr(0, size_t(length));
}

// a - z to A - Z and the accent pairs, where Alt takes the character.
std::array<uint8_t, 256> MakeAltCharacters() {
  std::array<uint8_t, 256> characters{};
  for (int c = 0; c < 256; ++c) characters[size_t(c)] = FoldLetter(uint8_t(c));
  for (const AccentPair& pair : kAccentPairs) characters[pair.from] = pair.to;
  // Comes last because it tests the folded results, not the bytes they came from; AltForm takes
  // the 0 as no valid form.
  for (uint8_t& c : characters)
    if (!AltCharacterAllowed(c)) c = 0;
  return characters;
}

// The index is the number in the braces. 0 gets its own word, 32 to 126 stand for themselves, and
// NumericForm turns away anything above 254 before it looks here.
std::array<Word, 255> MakeNumberWords() {
  std::array<Word, 255> words{};
  words[0] = 0x0402;
  for (int n = 1; n <= 254; ++n)
    words[size_t(n)] = n <= 31    ? macro::ControlCharacterWord(uint8_t(n))
                       : n <= 126 ? Word(n)
                                  : macro::HighCharacterWord(uint8_t(n));
  return words;
}

const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

const std::array<uint8_t, 256> kAltCharacters = MakeAltCharacters();
const std::array<Word, 255> kNumberWords = MakeNumberWords();

// A quote counts as a character itself and also switches whether blanks count. "ALT" with two
// blanks keeps only three characters and gives -1, which lets AltForm try the second "}".
int AltFourthCharacter(const uint8_t* token, int length) {
  int kept = 0;
  bool quoted = false;
  for (const uint8_t* c = token; c < token + length; ++c) {
    if (*c == '"') quoted = !quoted;
    if (*c == ' ' && !quoted) continue;
    if (++kept == 4) return *c;
  }
  return -1;
}

int ReadSpelledNumber(const uint8_t* s, const uint8_t* last) {
  while (s < last && *s == ' ') ++s;
  int value = 0;
  if (s < last && *s == '&') {
    for (s += 2; s < last; ++s) {
      const uint8_t c = *s;
      // Only capital hexadecimal digits count, since tokens arrive folded: "&H1F" gives 1, then 1
      // * 16 + 15 = 31.
      const int digit = IsDigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (digit < 0) break;
      // Capping at each digit keeps the next multiplication within int, however many digits
      // follow.
      value = std::min(value * 16 + digit, kNumberCeiling);
    }
    return value;
  }
  bool negative = false;
  if (s < last && (*s == '+' || *s == '-')) negative = *s++ == '-';
  const uint8_t* end;
  value = ReadDigits(s, last, end);
  return negative ? -value : value;
}

int64_t ReadNumber(std::string_view s) { return ReadNumber(Bytes(s), Bytes(s) + s.size()); }

std::optional<FormWord> ResolveGenericForm(const std::string& text, int p, std::string_view token) {
  const int length = int(token.size());
  // In "{ALT }}" at p = 1 the token has 4 characters, so the braces are at 6 and 7; the span of 7
  // then moves the position to 8.
  const bool doubleClosing = At(text, p + length + 1) == '}' && At(text, p + length + 2) == '}';
  const GenericForm form = GenericFormOf(Bytes(token), length, doubleClosing);
  if (form.span == 0) return std::nullopt;
  return FormWord{form.word, p + form.span};
}

Resolution ResolveBraceToken(const std::string& text, int p, std::string_view token) {
  const int length = int(token.size());
  if (auto form = ResolveGenericForm(text, p, token)) return {form->word, form->position, {}};
  if (At(text, p + 1) == '{') return {'{', p + 2, {}};
  bool cut = false;
  std::string report = UnknownTokenReportText(text, p, length, cut);
  // Only the "{" is consumed, so the rest of the unknown code is scanned as ordinary text.
  return {'{', p + 1, std::move(report), cut};
}

Resolution ResolveClosingBrace(const std::string& text, int p) {
  // b: the last "{" before p. Behind a "}" between them only a "{" within
  // 15 characters of p still matters, so the search stops there.
  int b = 0;
  bool closedBetween = false;
  for (int i = p - 1; i >= 1; --i) {
    const char c = text[size_t(i - 1)];  // p lies in the text, and so does i
    if (c == '{') {
      b = i;
      break;
    }
    if (c == '}') closedBetween = true;
    if (closedBetween && p - i >= 15) break;
  }
  // The "}" of a code with up to 14 characters between its braces, as in "{FOO}" where p - b is 4,
  // stays a plain "}" without a report.
  if (b != 0 && p - b < 16) return {'}', p + 1, {}};
  if (b != 0 && At(text, b - 1) == '{' && !closedBetween) return {'}', p + 1, {}};
  // A doubled "}}" gives one "}" and skips both.
  if (At(text, p + 1) == '}') return {'}', p + 2, {}};
  // The report holds at most 15 characters, the "}" included: with p = 21 it starts at 7. The loop
  // stops short of w, so an end character at w itself stays in the report.
  int w = std::max(1, p - 14);
  for (int i = p - 1; i > w; --i)
    if (EndsReportText(At(text, i))) {
      w = i + 1;
      break;
    }
  return {'}', p + 1, text.substr(size_t(w - 1), size_t(p - w + 1))};
}

}  // namespace compiler
