#include "lister/name_tables.h"

#include <algorithm>

#include "macro/names.h"

namespace lister {
namespace {

// The listed names of a class by low byte, and the openings of the
// numbered forms by Prefix, all from the catalogue.
template <size_t count>
constexpr std::array<std::string_view, count> ListedNames(uint8_t wordClass) {
  std::array<std::string_view, count> names{};
  for (const macro::CatalogueName& n : macro::kNameCatalogue)
    if (macro::IsListed(n) && macro::HighByte(n.word) == wordClass) {
      if (macro::LowByte(n.word) >= count || !names[macro::LowByte(n.word)].empty())
        throw "a listed word out of the table or with two names";
      if (n.name.size() > sizeof(LengthPrefixed::text)) throw "a name too long to store";
      names[macro::LowByte(n.word)] = n.name;
    }
  for (std::string_view name : names)
    if (name.empty()) throw "a word of the table without a name";
  return names;
}

constexpr auto kCommandTexts = ListedNames<kCommandNameCount>(macro::kCommandClass);
constexpr auto kKeyTexts = ListedNames<kKeyNameCount>(macro::kKeyClass);

constexpr std::string_view kPrefixTexts[kPrefixCount] = {
    macro::kMacroCommandOpening, macro::kKeyCommandOpening, macro::kKeyMacroOpening,
    macro::kVariableOpening,     macro::kAltOpening,
};
// A numbered form, prefix + up to three digits + "}", fits a stored text.
static_assert(std::ranges::all_of(kPrefixTexts, [](std::string_view prefix) {
  return prefix.size() + 4 <= sizeof(LengthPrefixed::text);
}));

// The one name whose blank is the key it stands for, not a hard space.
constexpr int kSpaceKey = 98;

constexpr LengthPrefixed Stored(std::string_view text, bool hardSpaces) {
  LengthPrefixed name;
  name.length = uint8_t(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    name.text[i] = (hardSpaces && text[i] == ' ') ? kHardSpace : uint8_t(text[i]);
  return name;
}

constexpr NameTables kDefaultTables = [] {
  NameTables t;
  for (int i = 0; i < kCommandNameCount; ++i) t.commandNames[i] = Stored(kCommandTexts[i], true);
  for (int i = 0; i < kKeyNameCount; ++i) t.keyNames[i] = Stored(kKeyTexts[i], i != kSpaceKey);
  for (int i = 0; i < kPrefixCount; ++i) t.prefixes[i] = Stored(kPrefixTexts[i], true);
  return t;
}();

}  // namespace

NameTables DefaultNameTables() { return kDefaultTables; }

void UseBlanks(NameTables& tables) {
  auto blank = [](LengthPrefixed& name) {
    for (int i = 0; i < name.length; ++i)
      if (name.text[i] == kHardSpace) name.text[i] = ' ';
  };
  for (LengthPrefixed& n : tables.commandNames) blank(n);
  for (LengthPrefixed& n : tables.keyNames) blank(n);
  for (LengthPrefixed& n : tables.prefixes) blank(n);
}

}  // namespace lister
