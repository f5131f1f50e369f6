#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "macro/words.h"

namespace compiler {

// One named brace code: the name with its braces, as it stands in the source
// after folding a - z to A - Z, and its macro word.
struct NamedCode {
  std::string_view name;
  macro::Word word;
};

constexpr size_t kNamedCodeCount = 187;
extern const NamedCode kNamedCodes[kNamedCodeCount];

// The word of "{" + token + "}" when the table holds that name. The token is
// the folded text between the braces.
std::optional<macro::Word> LookUpName(const uint8_t* token, size_t length);

}  // namespace compiler
