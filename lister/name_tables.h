#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "macro/names.h"

namespace lister {

// A stored name: its length, then its bytes (at most 16).
struct LengthPrefixed {
  uint8_t length = 0;
  std::array<uint8_t, 16> text{};

  std::string_view view() const { return {reinterpret_cast<const char*>(text.data()), length}; }
};

// The hard space that stands for every blank inside a name or prefix.
constexpr uint8_t kHardSpace = 0xA0;

// The words listed by name: 0xFC00 - 0xFC3F and 0x8000 - 0x806E.
constexpr int kCommandNameCount = int(macro::CountListed(macro::kCommandClass));
constexpr int kKeyNameCount = int(macro::CountListed(macro::kKeyClass));

// The opening texts of the numeric forms.
enum Prefix { kMacroCmd, kKeyCmd, kKeyMacro, kVar, kAlt, kPrefixCount };

// The names and prefixes as one run writes them.
struct NameTables {
  std::array<LengthPrefixed, kCommandNameCount> commandNames;
  std::array<LengthPrefixed, kKeyNameCount> keyNames;
  std::array<LengthPrefixed, kPrefixCount> prefixes;
};

// The tables with their hard spaces.
NameTables DefaultNameTables();
// Turns every hard space of the tables into a plain blank.
void UseBlanks(NameTables& tables);

}  // namespace lister
