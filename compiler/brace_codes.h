#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
};

// The token (folded, without braces) behind the "{" at position p.
Resolution ResolveBraceToken(const std::string& text, int p, std::string_view token);

// A generic form ({ALT A}, {KEY MACRO 3}, {KEY CMD 112}, {MACRO CMD 65},
// {65}, {1,38}): its word and the position behind it; nothing when the
// token is none of them. The token is closed by a "}" in the text.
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

}  // namespace compiler
