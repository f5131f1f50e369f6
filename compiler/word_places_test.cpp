#include "compiler/word_places.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/name_table.h"
#include "macro/commands.h"
#include "tests/support/memory_io.h"

namespace compiler {
namespace {

// Pieces that each compile to one word, or (the comment, the NUL) to none:
// every word's offset is where its piece begins, across chunks, word
// buffers and comments cut by a chunk's end.
TEST(WordPlaces, EveryWordIsFoundWhereItsTextBegins) {
  const std::vector<std::string> pieces = {
      "a",       "{IF}",          "\r\n",
      "\t",      "{128,10}",      "{65}",
      "{Var 1}", "{:}a comment~", std::string(1, '\0'),
      "\xC7",    "{ALT A}",       "}",
  };
  std::string source = "{DESCRIPTION}Places~";
  std::vector<int64_t> expected;
  for (int round = 0; round < 700; ++round) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      const std::string& piece = pieces[(i + size_t(round)) % pieces.size()];
      if (piece[0] != '{' || piece[1] != ':') {
        if (piece[0] != '\0') expected.push_back(int64_t(source.size()));
      }
      source += piece;
    }
    if (round == 300) source += "{:}" + std::string(5000, 'c') + "~";
  }
  std::vector<WordPlace> places;
  for (int64_t offset : expected)
    places.push_back({offset, testing_support::PlaceIn(source, size_t(offset))});
  testing_support::MemoryIo io(source);
  std::vector<int64_t> all(places.size() + 1);  // one place behind the body's end, which gets none
  for (size_t i = 0; i < all.size(); ++i) all[i] = int64_t(i);
  EXPECT_EQ(FindWordPlaces(io, all), places);
  testing_support::MemoryIo again(source);
  EXPECT_EQ(FindWordPlaces(again, {7, 7, 4000}), (std::vector{places[7], places[7], places[4000]}));
  // A word wanted alone is reached at full speed over the words before it.
  for (size_t wanted = 0; wanted < places.size(); wanted += 97) {
    testing_support::MemoryIo alone(source);
    const std::vector<WordPlace> found = FindWordPlaces(alone, {int64_t(wanted)});
    ASSERT_EQ(found.size(), 1u) << wanted;
    EXPECT_EQ(found[0].offset, places[wanted].offset) << wanted;
    EXPECT_EQ(found[0].line.line, places[wanted].line.line) << wanted;
    EXPECT_EQ(found[0].line.column, places[wanted].line.column) << wanted;
  }
}

// KL reads every name of the command table as its command.
TEST(WordPlaces, CommandTableNamesAreTheCompilersNames) {
  for (const macro::CommandInfo& command : macro::Commands()) {
    if (command.name.empty()) continue;
    // KL reads names with a - z folded.
    std::string token(command.name.substr(1, command.name.size() - 2));
    for (char& c : token)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    EXPECT_EQ(LookUpName(reinterpret_cast<const uint8_t*>(token.data()), token.size()),
              command.word)
        << command.name;
  }
}

}  // namespace
}  // namespace compiler
