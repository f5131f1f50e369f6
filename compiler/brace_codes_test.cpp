#include "compiler/brace_codes.h"

#include <gtest/gtest.h>

#include "compiler/scanner.h"

namespace compiler {
namespace {

// What the "{" at p compiles to: the word the scanner stored for it, or the
// brace token it handed back, resolved as the driver resolves it.
Resolution ResolveAt(const std::string& text, int p = 1) {
  ScannerState scanner;
  std::vector<macro::Word> words(kWordBufferSize);
  int position = p, index = 0;
  if (ScanChunk(scanner, text, position, words.data(), index) != kBraceToken) {
    EXPECT_EQ(index, 1) << text;
    return {words[0], position + 1, {}};
  }
  EXPECT_EQ(position, p);
  return ResolveBraceToken(text, p, LastToken(scanner));
}

struct Case {
  std::string text;
  macro::Word word;
  int position;
  std::string report;  // empty: nothing recorded
};

TEST(BraceCodes, GenericForms) {
  const Case cases[] = {
      // Alt
      {"{ALT A}", 0xFE41, 8, ""},
      {"{alta}", 0xFE41, 7, ""},
      {"{Alt a}", 0xFE41, 8, ""},
      {"{ALT-A}", 0xFE2D, 8, ""},
      {"{ALT \x82}", 0xFE90, 8, ""},
      {"{ALT }}", 0xFE7D, 8, ""},
      {"{ALTXY}", 0xFE58, 8, ""},
      {"{ALT \x84}", 0xFE8E, 8, ""},
      {"{ALT {}", 0xFE7B, 8, ""},
      {"{ALT ,}", '{', 2, "{ALT ,}"},
      {"{ALT \"}", '{', 2, "{ALT \"}"},
      {"{ALT}", '{', 2, "{ALT}"},
      {"{ALT\"A}", '{', 2, "{ALT\"A}"},  // the quote is the 4th character
      {"{ALT  }}", 0xFE7D, 9, ""},
      // K and M
      {"{KEY MACRO 3}", 0xFD03, 14, ""},
      {"{KEY MACRO &H10}", 0xFD10, 17, ""},
      {"{KEY MACRO 0}", '{', 2, "{KEY MACRO 0}"},
      {"{KEY MACRO 255}", '{', 2, "{KEY MACRO 255}"},
      {"{KEY MACRO3}", '{', 2, "{KEY MACRO3}"},
      {"{KEY CMD 112}", 0x8070, 14, ""},
      {"{MACRO CMD 65}", 0xFC41, 15, ""},
      {"{MACRO CMD}", '{', 2, "{MACRO CMD}"},
      {"{MACRO CMD  65}", 0xFC41, 16, ""},  // blanks before the number
      {"{KEY CMD &hfe}", 0x80FE, 15, ""},
      {"{KEY MACRO -3}", '{', 2, "{KEY MACRO -3}"},
      {"{KEY MACRO 3x}", 0xFD03, 15, ""},
      // numbers
      {"{65}", 0x0041, 5, ""},
      {"{0}", 0x0402, 4, ""},
      {"{9}", 0x0401, 4, ""},
      {"{13}", 0x0509, 5, ""},
      {"{126}", 0x007E, 6, ""},
      {"{127}", 0x050C, 6, ""},
      {"{200}", 0x0318, 6, ""},
      {"{254}", 0x0402, 6, ""},
      {"{255}", '{', 2, "{255}"},
      {"{65537}", '{', 2, "{65537}"},
      {"{1,38}", 0x0126, 7, ""},
      {"{128,10}", 0x800A, 9, ""},
      {"{0,5}", 0x0005, 6, ""},
      {"{0,&HFE}", 0x00FE, 9, ""},
      {"{0,0}", '{', 2, "{0,0}"},
      {"{255,255}", 0xFFFF, 10, ""},  // the raw form reaches every byte
      {"{1,255}", 0x01FF, 8, ""},
      {"{256,0}", '{', 2, "{256,0}"},
      {"{0,256}", '{', 2, "{0,256}"},
      {"{1,-1}", '{', 2, "{1,-1}"},
      {"{6x}", 0x0503, 5, ""},  // reading stops at the first non-digit
      {"{6x,5}", 0x0605, 7, ""},  // and the comma may come later
      {"{1048577}", '{', 2, "{1048577}"},
      {"{00000000000065}", 0x0041, 17, ""},  // 14 digits
      // unknown tokens
      {"{FOO}", '{', 2, "{FOO}"},
      {"{}", '{', 2, "{}"},
      {"{VAR 10}", '{', 2, "{VAR 10}"},
      {"{HOME }", '{', 2, "{HOME }"},
      {"{{HOME}", '{', 3, ""},
      {"{{", '{', 3, ""},
      {"{ABCDEFGHIJKLMNO}", '{', 2, "{ABCDEFGHIJKLM"},
      {"{ABCDEFGHIJKLMNOPQRS", '{', 2, "{ABCDEFGHIJKLM"},
      {"{ABC\r\nDEFGHIJKLMNOPQ", '{', 2, "{ABC"},
      {"{FOO", '{', 2, "{FO"},  // open at the end: the first L characters
      {"{ab{HOME}", '{', 2, "{ab"},
  };
  for (const Case& c : cases) {
    Resolution r = ResolveAt(c.text);
    EXPECT_EQ(r.word, c.word) << c.text;
    EXPECT_EQ(r.position, c.position) << c.text;
    EXPECT_EQ(r.reportText.has_value(), !c.report.empty()) << c.text;
    EXPECT_EQ(r.reportText.value_or(""), c.report) << c.text;
    // Followed by more text, a form that compiles is resolved by the scanner
    // itself, to the same word.
    if (c.word == '{') continue;
    ScannerState scanner;
    std::vector<macro::Word> words(kWordBufferSize);
    int position = 1, index = 0;
    const std::string text = c.text + "x";
    EXPECT_EQ(ScanChunk(scanner, text, position, words.data(), index), kEndOfText) << text;
    EXPECT_EQ(std::vector<macro::Word>(words.begin(), words.begin() + index),
              (std::vector<macro::Word>{c.word, 'x'})) << text;
  }
}

TEST(BraceCodes, FormsOpenAtTheEndOfTheText) {
  EXPECT_EQ(ResolveAt("{ALT X").word, 0xFE58);
  EXPECT_EQ(ResolveAt("{KEY MACRO 3").word, 0xFD03);
  EXPECT_EQ(ResolveAt("{ALT ").word, '{');  // no second "}" behind it
}

TEST(BraceCodes, ClosingBraceRule) {
  struct ClosingCase {
    std::string text;
    int p;
    int position;
    std::string report;
  } cases[] = {
      {"{FOO}", 5, 6, ""},                      // rule 1
      {"x}}y", 2, 4, ""},                       // rule 3: "}}"
      {"a}b", 2, 3, "a}"},                      // rule 4
      {"{ABCDEFGHIJKLMNO}", 17, 18, "BCDEFGHIJKLMNO}"},  // p - b is 16
      {"{{a long text in braces}", 24, 25, ""},  // rule 2
      {"{{a long text}in braces}", 24, 25, "in braces}"},
      {"line\r\nnext}", 11, 12, "next}"},
      {"0123456789abcdefghij}", 21, 22, "6789abcdefghij}"},  // from p - 14 on
      {"01}3456789abcdef}", 17, 18, "}3456789abcdef}"},     // a brace at w itself stays
      {"012}456789abcdef}", 17, 18, "456789abcdef}"},
  };
  for (const ClosingCase& c : cases) {
    Resolution r = ResolveClosingBrace(c.text, c.p);
    EXPECT_EQ(r.word, '}') << c.text;
    EXPECT_EQ(r.position, c.position) << c.text;
    EXPECT_EQ(r.reportText.has_value(), !c.report.empty()) << c.text;
    EXPECT_EQ(r.reportText.value_or(""), c.report) << c.text;
  }
}

TEST(BraceCodes, Numbers) {
  struct NumberCase {
    const char* text;
    int64_t value;
  } cases[] = {
      {"65", 65},   {"  65", 65},    {"+7", 7},      {"-7", -7},       {"", 0},
      {"X", 0},     {"&H1F", 31},    {"&HFF,", 255}, {"&X10", 16},     {"&H", 0},
      {"&HG1", 0},  {"12AB", 12},    {"99999999999999999999", 1 << 20},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace compiler
