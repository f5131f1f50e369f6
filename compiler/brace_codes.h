#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "macro/names.h"
#include "macro/words.h"

namespace compiler {

// What a brace token or a stray "}" compiles to. Positions are 1-based in the
// text; position is the next character to scan. reportText is set when the
// code is unknown and must be recorded; a "{" that ends the text records an
// empty one.
struct Resolution {
  macro::Word word = 0;
  int position = 0;
  std::optional<std::string> reportText;
  bool reportCut = false;  // the report text lacks the last character of a code open at the end
};

// The token (folded, without braces) behind the "{" at position p.
Resolution ResolveBraceToken(const std::string& text, int p, std::string_view token);

// A generic form ({ALT A}, {KEY MACRO 3}, {KEY CMD 112}, {MACRO CMD 65},
// {65}, {1,38}): its word and the position behind it; nothing when the
// token is none of them.
struct FormWord {
  macro::Word word;
  int position;
};
std::optional<FormWord> ResolveGenericForm(const std::string& text, int p, std::string_view token);

// A "}" at position p that no named code consumed.
Resolution ResolveClosingBrace(const std::string& text, int p);

// A number as brace codes write it: leading blanks, then "&" and any one
// character before hexadecimal digits, or an optional sign before decimal
// digits. No digits give 0; values beyond the 16-bit range saturate.
int64_t ReadNumber(std::string_view digits);

// The generic form of a folded token: its word and the bytes it spans from
// the "{" on; span 0 when the token is none. doubleClosing: a second "}"
// follows the one behind the token ("{ALT }}" is Alt with "}").
struct GenericForm {
  macro::Word word = 0;
  uint8_t span = 0;
};
inline GenericForm GenericFormOf(const uint8_t* token, int length, bool doubleClosing);

// --- the parser, inline for the scanner ---------------------------------------

constexpr int kNumberCeiling = 1 << 20;  // far beyond every range checked

constexpr bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Decimal digits from s on, saturating; end is where they stop.
inline int ReadDigits(const uint8_t* s, const uint8_t* last, const uint8_t*& end) {
  int value = 0;
  for (; s < last && IsDigit(*s); ++s) value = std::min(value * 10 + (*s - '0'), kNumberCeiling);
  end = s;
  return value;
}

// ReadNumber of a spelling that does not start with a digit.
int ReadSpelledNumber(const uint8_t* s, const uint8_t* last);

inline int ReadNumber(const uint8_t* s, const uint8_t* last) {
  const uint8_t* end;
  if (s < last && IsDigit(*s)) return ReadDigits(s, last, end);  // the usual spelling
  return ReadSpelledNumber(s, last);
}

// The Alt character of each byte once folded (accents to their capitals),
// 0 where Alt takes none; the words of {0} to {254}.
extern const std::array<uint8_t, 256> kAltCharacters;
extern const std::array<macro::Word, 255> kNumberWords;

// The 4th character of an Alt token once blanks outside double quotes are
// removed, or -1.
int AltFourthCharacter(const uint8_t* token, int length);

inline GenericForm AltForm(const uint8_t* token, int length, bool doubleClosing) {
  if ((length != 4 && length != 5) || std::memcmp(token, "ALT", 3) != 0) return {};
  const uint8_t fifth = token[length - 1];
  // "ALT X" is the usual spelling.
  const int fourth = (length == 5 && token[3] == ' ' && fifth != ' ' && fifth != '"')
                         ? fifth
                         : AltFourthCharacter(token, length);
  if (fourth >= 0) {
    const uint8_t c = kAltCharacters[size_t(fourth)];
    if (c == 0) return {};
    return {macro::Word(0xFE00 + c), uint8_t(length + 2)};
  }
  if (doubleClosing) return {0xFE7D, uint8_t(length + 3)};
  return {};
}

inline GenericForm InRange(int n, macro::Word base, int length) {
  if (n < 1 || n > 254) return {};
  return {macro::Word(base + n), uint8_t(length + 2)};
}

inline bool StartsWith(const uint8_t* token, int length, std::string_view prefix) {
  return size_t(length) >= prefix.size() && std::memcmp(token, prefix.data(), prefix.size()) == 0;
}

// The openings of the numbered forms as the folded token holds them: without
// the brace.
constexpr std::string_view kKeyMacroToken = macro::kKeyMacroOpening.substr(1);
constexpr std::string_view kKeyCommandToken = macro::kKeyCommandOpening.substr(1);
constexpr std::string_view kMacroCommandToken = macro::kMacroCommandOpening.substr(1);

inline GenericForm KeyForm(const uint8_t* token, int length) {
  const uint8_t* end = token + length;
  if (StartsWith(token, length, kKeyMacroToken))
    return InRange(ReadNumber(token + kKeyMacroToken.size(), end), 0xFD00, length);
  if (StartsWith(token, length, kKeyCommandToken))
    return InRange(ReadNumber(token + kKeyCommandToken.size(), end), 0x8000, length);
  return {};
}

inline GenericForm MacroCommandForm(const uint8_t* token, int length) {
  if (StartsWith(token, length, kMacroCommandToken))
    return InRange(ReadNumber(token + kMacroCommandToken.size(), token + length), 0xFC00, length);
  return {};
}

// token starts with a digit, so its number is the digits it starts with.
inline GenericForm NumericForm(const uint8_t* token, int length) {
  const uint8_t* end = token + length;
  const uint8_t* stop;
  const int n = ReadDigits(token, end, stop);
  const uint8_t* comma = stop;
  while (comma < end && *comma != ',') ++comma;
  if (comma < end) {
    // The raw form gives every word but 0x0000, so both bytes run to 255.
    const int m = ReadNumber(comma + 1, end);
    if (n > 255 || m < 0 || m > 255 || (n == 0 && m == 0)) return {};
    return {macro::Word(n * 256 + m), uint8_t(length + 2)};
  }
  if (n > 254) return {};
  return {kNumberWords[size_t(n)], uint8_t(length + 2)};
}

inline GenericForm GenericFormOf(const uint8_t* token, int length, bool doubleClosing) {
  if (length > 14 || length == 0) return {};
  const uint8_t first = token[0];
  if (IsDigit(first)) return NumericForm(token, length);
  if (first == 'A') return AltForm(token, length, doubleClosing);
  if (first == 'K') return KeyForm(token, length);
  if (first == 'M') return MacroCommandForm(token, length);
  return {};
}

}  // namespace compiler
