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

// A "}" at position p that no named code consumed.
Resolution ResolveClosingBrace(const std::string& text, int p);

// A number as brace codes write it: leading blanks, then "&" and any one
// character before hexadecimal digits, or an optional sign before decimal
// digits. No digits give 0; values beyond the 16-bit range saturate.
int64_t ReadNumber(std::string_view digits);

}  // namespace compiler
