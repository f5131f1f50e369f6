/*
 * Checks the table of named codes against its lookup: the names keep to the form the scanner can
 * match, each entry is found by its own token, and near misses find nothing.
 */
#include "compiler/name_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace compiler {
namespace {

std::optional<macro::Word> LookUp(const std::string& token) {
  return LookUpName(reinterpret_cast<const uint8_t*>(token.data()), token.size());
}

TEST(NameTable, NamesAreUniqueAndFitTheScanner) {
  std::set<std::string_view> names;
  std::map<macro::Word, int> uses;
  for (const NamedCode& code : kNamedCodes) {
    EXPECT_TRUE(names.insert(code.name).second) << code.name;
    EXPECT_EQ(code.name.front(), '{');
    EXPECT_EQ(code.name.back(), '}');
    // The 2 taken off are the braces: "{HOME}" counts as 4.
    EXPECT_LE(code.name.size() - 2, 14u) << code.name;
    // The scanner looks up no token that starts with a digit, so such a name would never match.
    EXPECT_FALSE(code.name[1] >= '0' && code.name[1] <= '9') << code.name;  // numeric forms
    ++uses[code.word];
  }
  std::set<macro::Word> shared;
  for (auto [word, count] : uses)
    if (count > 1) shared.insert(word);
  // LIST and LIST FILES both give 0x8024; a second name for any other word fails here until its
  // word joins this set.
  EXPECT_EQ(shared, (std::set<macro::Word>{0x8024, 0x8028, 0x803E}));
}

TEST(NameTable, EveryEntryIsFoundByItsToken) {
  for (const NamedCode& code : kNamedCodes) {
    std::string token(code.name.substr(1, code.name.size() - 2));
    EXPECT_EQ(LookUp(token), code.word) << code.name;
  }
}

// Tokens must match whole: a trailing space or a missing last letter finds nothing, yet a lone
// space is a name.
TEST(NameTable, LookUps) {
  struct Case {
    const char* token;
    std::optional<macro::Word> word;
  } cases[] = {
      {"HOME", 0x8008},         {"LIST", 0x8024},    {"LIST FILES", 0x8024},
      {"MERGE R", 0x8028},      {"VAR 9", 0xFF09},   {"VAR 10", std::nullopt},
      {"HOME ", std::nullopt},  {"home", std::nullopt},  // the scanner folds first
      {"", std::nullopt},       {"HOM", std::nullopt},   {"SHELL VARIABLE", 0xFC3F},
      {" ", 0x8062},            {"-", 0x8061},       {"^\\", 0x801C},
  };
  for (const Case& c : cases) EXPECT_EQ(LookUp(c.token), c.word) << '"' << c.token << '"';
}

}  // namespace
}  // namespace compiler
