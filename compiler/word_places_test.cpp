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
  testing_support::MemoryIo io(source);
  std::vector<int64_t> all(expected.size() +
                           1);  // one place behind the body's end, which gets none
  for (size_t i = 0; i < all.size(); ++i) all[i] = int64_t(i);
  EXPECT_EQ(FindWordOffsets(io, all), expected);
  testing_support::MemoryIo again(source);
  EXPECT_EQ(FindWordOffsets(again, {7, 7, 4000}),
            (std::vector<int64_t>{expected[7], expected[7], expected[4000]}));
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
