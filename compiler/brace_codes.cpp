#include "compiler/brace_codes.h"

#include <algorithm>
#include <array>
#include <optional>

#include "compiler/scanner.h"
#include "macro/char_maps.h"

namespace compiler {
namespace {

using macro::Word;

constexpr int64_t kNumberCeiling = 1 << 20;  // far beyond every range checked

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

// a - z to A - Z, and the accent pairs.
std::array<uint8_t, 256> MakeAltFold() {
  std::array<uint8_t, 256> fold{};
  for (int c = 0; c < 256; ++c) fold[size_t(c)] = FoldLetter(uint8_t(c));
  for (const AccentPair& pair : kAccentPairs) fold[pair.from] = pair.to;
  return fold;
}
const std::array<uint8_t, 256> kAltFold = MakeAltFold();

// The byte at 1-based position p, or -1 outside the text.
int At(const std::string& text, int p) {
  return (p >= 1 && p <= int(text.size())) ? uint8_t(text[size_t(p - 1)]) : -1;
}

bool EndsReportText(int c) { return c == '\n' || c == '\r' || c == '{' || c == '}' || c == 0xC0; }

bool AltCharacterAllowed(int c) {
  return c == 0x21 || (c >= 0x23 && c <= 0x29) || c == 0x2D || (c >= 0x30 && c <= 0x39) ||
         (c >= 0x40 && c <= 0x5A) || (c >= 0x5E && c <= 0x7B) || (c >= 0x7D && c <= 0xFF);
}

std::optional<Word> InRange(int64_t n, Word base) {
  if (n < 1 || n > 254) return std::nullopt;
  return Word(base + n);
}

std::optional<Word> AltForm(const std::string& text, int p, std::string_view token, int& position) {
  const int length = int(token.size());
  if ((length != 4 && length != 5) || token.substr(0, 3) != "ALT") return std::nullopt;
  // The 4th character once blanks outside double quotes are removed; "ALT X"
  // is the usual spelling.
  int fourth = -1, kept = 0;
  bool quoted = false;
  if (length == 5 && token[3] == ' ' && token[4] != ' ' && token[4] != '"') {
    fourth = kAltFold[uint8_t(token[4])];
  } else {
    for (char ch : token) {
      if (ch == '"') quoted = !quoted;
      if (ch == ' ' && !quoted) continue;
      if (++kept == 4) fourth = kAltFold[uint8_t(ch)];
    }
  }
  if (fourth >= 0) {
    int c = fourth;
    if (!AltCharacterAllowed(c)) return std::nullopt;
    position = p + length + 2;
    return Word(0xFE00 + c);
  }
  if (At(text, p + length + 1) == '}' && At(text, p + length + 2) == '}') {
    position = p + length + 3;
    return Word(0xFE7D);
  }
  return std::nullopt;
}

std::optional<Word> KeyForm(std::string_view token) {
  if (token.starts_with("KEY MACRO ")) return InRange(ReadNumber(token.substr(10)), 0xFD00);
  if (token.starts_with("KEY CMD ")) return InRange(ReadNumber(token.substr(8)), 0x8000);
  return std::nullopt;
}

std::optional<Word> MacroCommandForm(std::string_view token) {
  if (token.starts_with("MACRO CMD ")) return InRange(ReadNumber(token.substr(10)), 0xFC00);
  return std::nullopt;
}

// Decimal digits from s on, saturating; end is where they stop.
int64_t ReadDigits(const char* s, const char* last, const char*& end) {
  int64_t value = 0;
  for (; s < last && *s >= '0' && *s <= '9'; ++s) {
    value = value * 10 + (*s - '0');
    if (value > kNumberCeiling) value = kNumberCeiling;
  }
  end = s;
  return value;
}

// token starts with a digit, so its number is the digits it starts with.
std::optional<Word> NumericForm(std::string_view token) {
  const char* stop;
  int64_t n = ReadDigits(token.data(), token.data() + token.size(), stop);
  const char* comma = stop;
  while (comma < token.data() + token.size() && *comma != ',') ++comma;
  if (comma < token.data() + token.size()) {
    // The raw form gives every word but 0x0000, so both bytes run to 255.
    int64_t m = ReadNumber(token.substr(size_t(comma + 1 - token.data())));
    if (n > 255 || m < 0 || m > 255 || (n == 0 && m == 0)) return std::nullopt;
    return Word(n * 256 + m);
  }
  if (n > 254) return std::nullopt;
  if (n == 0) return Word(0x0402);
  if (n <= 31) return macro::ControlCharacterWord(uint8_t(n));
  if (n <= 126) return Word(n);
  return macro::HighCharacterWord(uint8_t(n));
}

std::string UnknownTokenReportText(const std::string& text, int p, int length) {
  size_t wanted = length <= 14 ? size_t(length + 2) : 14;
  std::string s = text.substr(size_t(p - 1), wanted);
  for (size_t i = 1; i < s.size(); ++i) {
    int c = uint8_t(s[i]);
    if (!EndsReportText(c)) continue;
    return c == '}' ? s : s.substr(0, i);
  }
  return s.substr(0, size_t(length));
}

}  // namespace

int64_t ReadNumber(std::string_view s) {
  const char* end;
  if (!s.empty() && s[0] >= '0' && s[0] <= '9')  // the usual spelling
    return ReadDigits(s.data(), s.data() + s.size(), end);
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  int64_t value = 0;
  if (i < s.size() && s[i] == '&') {
    for (i += 2; i < s.size(); ++i) {
      char c = s[i];
      int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (digit < 0) break;
      value = std::min(value * 16 + digit, kNumberCeiling);
    }
    return value;
  }
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  value = ReadDigits(s.data() + i, s.data() + s.size(), end);
  return negative ? -value : value;
}

std::optional<FormWord> ResolveGenericForm(const std::string& text, int p, std::string_view token) {
  const int length = int(token.size());
  if (length > 14 || length == 0) return std::nullopt;
  int position = p + length + 2;
  std::optional<Word> word;
  char first = token[0];
  if (first == 'A') word = AltForm(text, p, token, position);
  else if (first == 'K') word = KeyForm(token);
  else if (first == 'M') word = MacroCommandForm(token);
  else if (first >= '0' && first <= '9') word = NumericForm(token);
  if (!word) return std::nullopt;
  return FormWord{*word, position};
}

Resolution ResolveBraceToken(const std::string& text, int p, std::string_view token) {
  const int length = int(token.size());
  if (auto form = ResolveGenericForm(text, p, token)) return {form->word, form->position, {}};
  if (At(text, p + 1) == '{') return {'{', p + 2, {}};
  return {'{', p + 1, UnknownTokenReportText(text, p, length)};
}

Resolution ResolveClosingBrace(const std::string& text, int p) {
  // b: the last "{" before p. Behind a "}" between them only a "{" within
  // 15 characters of p still matters, so the search stops there.
  int b = 0;
  bool closedBetween = false;
  for (int i = p - 1; i >= 1; --i) {
    int c = At(text, i);
    if (c == '{') {
      b = i;
      break;
    }
    if (c == '}') closedBetween = true;
    if (closedBetween && p - i >= 15) break;
  }
  if (b != 0 && p - b < 16) return {'}', p + 1, {}};
  if (b != 0 && At(text, b - 1) == '{' && !closedBetween) return {'}', p + 1, {}};
  if (At(text, p + 1) == '}') return {'}', p + 2, {}};
  int w = std::max(1, p - 14);
  for (int i = p - 1; i > w; --i)
    if (EndsReportText(At(text, i))) {
      w = i + 1;
      break;
    }
  return {'}', p + 1, text.substr(size_t(w - 1), size_t(p - w + 1))};
}

}  // namespace compiler
