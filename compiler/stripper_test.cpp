/*
 * Feeds StripDocument single blocks and checks the three things it leaves behind: the rewritten
 * text, the carried bytes and the skip count. Whole codes come first, then codes cut at the end of
 * the text, then calls that begin with a skip count or a start offset.
 */
#include "compiler/stripper.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

// A 0x00 is stored like any other byte, where a string built from a plain literal would end at it.
std::string Bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += char(b);
  return s;
}

// Builds a complete variable-length code: four head bytes with the content length low byte first
// (3000 gives 0xB8, 0x0B), then the content. The content is printable, so a byte skipped too few
// would show up in the output.
std::string VariableCode(size_t contentLength) {
  std::string code = Bytes({0xD0, 0x01, int(contentLength & 0xFF), int(contentLength >> 8)});
  return code + std::string(contentLength, 'v');
}

TEST(Stripper, SingleBytesAndCodes) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"printable and LF", "ab ~\n", "ab ~\n"},
      {"soft returns", "a\x0B" "b\rc", "a b c"},
      {"other controls", Bytes({'a', 0x00, 0x09, 0x1A, 0x1F, 'b'}), "ab"},
      {"single-byte map", Bytes({0x8C, 0x99, 0xA0, 0xA9, 0xAA, 0xAB, 0x7F, 0x80, 0xBF}), "\n\n ---"},
      {"extended character", Bytes({'a', 0xC0, 0x41, 0x01, 0xC0, 'b'}), Bytes({'a', 0xC0, 0x41, 0x01, 0xC0, 'b'})},
      {"tab, flags 0x00", Bytes({0xC1, 0x00, 1, 2, 3, 4, 5, 6, 0xC1, 'x'}), "\tx"},
      {"tab, flags 0x40", Bytes({0xC1, 0x40, 1, 2, 3, 4, 5, 6, 0xC1, 'x'}), "x"},
      {"tab, flags 0x80", Bytes({0xC1, 0x80, 1, 2, 3, 4, 5, 6, 0xC1, 'x'}), "x"},
      {"fixed 0xC2", Bytes({0xC2, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0xC2, 'x'}), "x"},
      {"fixed 0xC3", Bytes({0xC3, 'a', 0xC3, 'x'}), "x"},
      {"fixed 0xC7", Bytes({0xC7, 1, 2, 3, 4, 5, 0xC7, 'x'}), "x"},
      {"0xC8 - 0xCF alone", Bytes({0xC8, 'a', 0xCF, 'b'}), "ab"},
      {"variable code", "a" + VariableCode(6) + "b", "ab"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    StripCarry carry;
    StripDocument(text, 0, carry);
    EXPECT_EQ(text, c.out) << c.name;
    // A code that ends exactly with the text is complete and must leave nothing for a next block.
    EXPECT_TRUE(carry.carried.empty()) << c.name;
    EXPECT_EQ(carry.skipCount, 0u) << c.name;
  }
}

// Codes that may write text, and heads too short to give a length, are carried whole; otherwise
// only a count is left. The variable body has 1004 of its 3004 bytes here, leaving 2000; the 0xC2
// code has 3 of 11, leaving 8.
TEST(Stripper, CodesCutByTheEndOfTheText) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
    std::string carried;
    uint32_t skip;
  } cases[] = {
      {"group after two bytes", Bytes({'a', 0xC0, 0x41}), "a", Bytes({0xC0, 0x41}), 0},
      {"tab after eight bytes", Bytes({0xC1, 0, 1, 2, 3, 4, 5, 6}), "", Bytes({0xC1, 0, 1, 2, 3, 4, 5, 6}), 0},
      {"variable head", Bytes({'a', 0xD4, 0x02, 0x10}), "a", Bytes({0xD4, 0x02, 0x10}), 0},
      {"variable body", "a" + VariableCode(3000).substr(0, 1004), "a", "", 2000},
      {"fixed code", Bytes({'a', 0xC2, 1, 2}), "a", "", 8},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    StripCarry carry;
    StripDocument(text, 0, carry);
    EXPECT_EQ(text, c.out) << c.name;
    EXPECT_EQ(carry.carried, c.carried) << c.name;
    EXPECT_EQ(carry.skipCount, c.skip) << c.name;
  }
}

TEST(Stripper, SkipCountAndStartOffset) {
  StripCarry carry;
  carry.skipCount = 3;
  std::string text = "xxyyyz";
  StripDocument(text, 2, carry);  // "xx" before the start, "yyy" still to skip
  EXPECT_EQ(text, "z");
  EXPECT_EQ(carry.skipCount, 0u);

  carry.skipCount = 5000;
  text = std::string(4096, 'q');
  StripDocument(text, 0, carry);  // the whole block belongs to the code
  EXPECT_EQ(text, "");
  EXPECT_EQ(carry.skipCount, 904u);

  // A skip count equal to the block's length empties the text and ends at zero.
  carry.skipCount = 4;
  text = "abcd";
  StripDocument(text, 0, carry);
  EXPECT_EQ(text, "");
  EXPECT_EQ(carry.skipCount, 0u);

  text = "abc";
  StripDocument(text, 10, carry);  // start beyond the text
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace compiler
