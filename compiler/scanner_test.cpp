#include "compiler/scanner.h"

#include <gtest/gtest.h>

#include <vector>

namespace compiler {
namespace {

using macro::Word;

struct Scan {
  ScanResult result;
  std::vector<Word> words;
  int position;
  std::string token;
};

Scan ScanText(const std::string& text, bool document = false, int wordIndex = 0, int position = 1) {
  ScannerState scanner;
  SelectVariant(scanner, document);
  std::vector<Word> buffer(kWordBufferSize, 0);
  const int start = wordIndex;
  ScanResult result = ScanChunk(scanner, text, position, buffer.data(), wordIndex);
  std::string token(LastToken(scanner));
  return {result, std::vector<Word>(buffer.begin() + start, buffer.begin() + wordIndex), position,
          result == kBraceToken ? token : ""};
}

using Words = std::vector<Word>;
Words operator+(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  std::string text;
  bool document;
  ScanResult result;
  std::vector<Word> words;
};

TEST(Scanner, CharactersToWords) {
  const Case cases[] = {
      {"hello CR LF", "Hello\r\n", false, kEndOfText, {0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x0A}},
      {"lone CR inside", "a\rb", false, kEndOfText, {0x61, 0x0509, 0x62}},
      {"CR last", "a\r", false, kEndOfText, {0x61, 0x0509}},
      {"lone LF", "\n", false, kEndOfText, {0x0513}},
      {"tab", "\t", false, kEndOfText, {0x0009}},
      {"0xFF and NUL vanish", std::string("a\xFF\0b", 4), false, kEndOfText, {0x61, 0x62}},
      {"0x7F and e-acute", "\x7F\x82", false, kEndOfText, {0x050C, 0x0129}},
      {"bar and tilde", "|~", false, kEndOfText, {0x007C, 0x007E}},
      {"ctrl-z inside", "a\x1A" "b", false, kEndOfText, {0x61, 0x0615, 0x62}},
      {"ctrl-z last", "a\x1A", false, kEndMark, {0x61}},
      {"names in any case", "{home}{Home}{HOME}", false, kEndOfText, {0x8008, 0x8008, 0x8008}},
      {"caret backslash", "{^\\}{list files}{var 9}", false, kEndOfText, {0x801C, 0x8024, 0xFF09}},
      {"14-character name", "{HOME-HOME-LEFT}", false, kEndOfText, {0x8056}},
      // Far enough from the end for the token to be taken 16 bytes at once.
      {"names before a long text", "{Home}{home-home-left}" + std::string(16, 'a'), false,
       kEndOfText, Words{0x8008, 0x8056} + Words(16, 'a')},
      {"a name that differs late", "{DEL TO EOP}{DEL TO EOL}{DEL TO EOX}" + std::string(16, 'a'),
       false, kBraceToken, {0x800C, 0x800B}},
      {"comment", "{:} any text ~X", false, kEndOfText, {0x58}},
      {"comment ends the text", "a{:}b~", false, kEndOfText, {0x61}},
      {"open comment", "a{:} no end", false, kOpenComment, {0x61}},
      {"comment opener at the end", "a{:", false, kOpenComment, {0x61}},
      {"named command tilde", "{~}{;}", false, kEndOfText, {0xFC3A, 0xFC0B}},
      {"closing brace", "ab}c", false, kClosingBrace, {0x61, 0x62}},
      {"document group", "\xC0\x41\x01\xC0z", true, kEndOfText, {0x0141, 0x7A}},
      {"document group last", "\xC0\x41\x01\xC0", true, kEndOfText, {0x0141}},
      {"document zero group dropped", std::string("a\xC0\0\0\xC0" "b", 6), true, kEndOfText, {0x61, 0x62}},
      {"document plain bytes", "\t\n~\r", true, kEndOfText, {0x09, 0x0A, 0x7E, 0x0D}},
      {"document ctrl-z is a byte", "\x1A", true, kEndOfText, {0x1A}},
      {"document names", "{Tab}", true, kEndOfText, {0x8009}},
  };
  for (const Case& c : cases) {
    Scan scan = ScanText(c.text, c.document);
    EXPECT_EQ(scan.result, c.result) << c.name;
    EXPECT_EQ(scan.words, c.words) << c.name;
  }
}

// Runs of plain bytes are taken 16 at a time: every byte, and every line
// end, at every offset of such a run, and in the short tail behind the last
// full 16, must give the words it gives alone.
TEST(Scanner, EveryByteInsideLongRuns) {
  std::vector<std::string> pieces = {"\r\n", "\r", "\r\n\r\n", "\t\r\n", "\r\r\n"};
  for (int byte = 0; byte < 256; ++byte)
    if (byte != '{' && byte != '}' && byte != '\r' && byte != 0x1A && byte != 0xC0)
      pieces.push_back(std::string(1, char(byte)));
  for (bool document : {false, true}) {
    for (const std::string& piece : pieces) {
      const std::vector<Word> alone = ScanText(piece + "a", document).words;
      for (size_t offset = 0; offset < 36; ++offset) {
        std::string text(40, 'a');
        text.replace(offset + 4, 1, piece);
        std::vector<Word> expected(offset + 4, 'a');
        expected.insert(expected.end(), alone.begin(), alone.end() - 1);
        expected.resize(expected.size() + 40 - offset - 5, 'a');
        EXPECT_EQ(ScanText(text, document).words, expected)
            << int(uint8_t(piece[0])) << " (" << piece.size() << " bytes) at " << offset;
      }
    }
  }
}

// Texts of lines, codes, tabs and high characters in random order (a fixed
// seed): a text gives the words of its pieces one after the other, wherever
// the 16-byte steps fall.
TEST(Scanner, MixedTextsGiveTheWordsOfTheirPieces) {
  const std::vector<std::string> kinds = {"\r\n", "\t", "\x82", "{HOME}", " ", "|"};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  for (int round = 0; round < 300; ++round) {
    std::string text;
    Words expected;
    for (int pieces = 1 + int(next(40)); pieces > 0; --pieces) {
      std::string piece = next(2) == 0 ? std::string(1 + next(40), char('a' + next(26)))
                                       : kinds[next(uint32_t(kinds.size()))];
      text += piece;
      expected = expected + ScanText(piece).words;
    }
    Scan scan = ScanText(text);
    EXPECT_EQ(scan.result, kEndOfText) << text;
    EXPECT_EQ(scan.words, expected) << text;
  }
}

TEST(Scanner, BraceTokens) {
  struct TokenCase {
    std::string text;
    std::string token;
    int position;
  } cases[] = {
      {"x{HOME }", "HOME ", 2},
      {"{Foo}", "FOO", 1},
      {"{}", "", 1},
      {"{ABCDEFGHIJKLMNO}", "ABCDEFGHIJKLMNO", 1},  // 15 characters: never a name
      {"{ABCDEFGHIJKLMNOPQR}", "ABCDEFGHIJKLMNO", 1},
      {"{HO", "HO", 1},
      {"{:x}", ":X", 1},
      {"x{HOME }" + std::string(16, 'y'), "HOME ", 2},
      {"{ABCDEFGHIJKLMNO}" + std::string(16, 'y'), "ABCDEFGHIJKLMNO", 1},
      {std::string("{-\0}", 4) + std::string(16, 'y'), std::string("-\0", 2), 1},  // not {-}
  };
  for (const TokenCase& c : cases) {
    Scan scan = ScanText(c.text);
    EXPECT_EQ(scan.result, kBraceToken) << c.text;
    EXPECT_EQ(scan.token, c.token) << c.text;
    EXPECT_EQ(scan.position, c.position) << c.text;
  }
}

TEST(Scanner, PositionsOnReturn) {
  EXPECT_EQ(ScanText("ab}c").position, 3);
  EXPECT_EQ(ScanText("abc").position, 3);
  EXPECT_EQ(ScanText("a\x1A").position, 2);
  // Not updated after an open comment or a comment that ends the text.
  EXPECT_EQ(ScanText("a{:}b", false, 0, 1).position, 1);
  EXPECT_EQ(ScanText("a{:}b~", false, 0, 1).position, 1);
  // A position beyond the text: end of text at once.
  Scan beyond = ScanText("ab", false, 0, 3);
  EXPECT_EQ(beyond.result, kEndOfText);
  EXPECT_EQ(beyond.position, 3);
  EXPECT_TRUE(beyond.words.empty());
}

TEST(Scanner, FullBuffer) {
  // At 4095 one more word is stored, then the buffer is full.
  Scan full = ScanText("abc", false, 4095);
  EXPECT_EQ(full.result, kBufferFull);
  EXPECT_EQ(full.words, std::vector<Word>{0x61});
  EXPECT_EQ(full.position, 1);
  Scan exact = ScanText("a", false, 4095);
  EXPECT_EQ(exact.result, kEndOfText);
  EXPECT_EQ(exact.words.size(), 1u);
  // A CR LF pair is one character for the test.
  Scan pair = ScanText("\r\nb", false, 4095);
  EXPECT_EQ(pair.result, kBufferFull);
  EXPECT_EQ(pair.words, std::vector<Word>{0x0A});
  EXPECT_EQ(pair.position, 2);
  // The same inside a run taken 16 bytes at a time.
  Scan run = ScanText(std::string(15, 'a') + "\r\n" + std::string(20, 'b'), false, 4080);
  EXPECT_EQ(run.result, kBufferFull);
  EXPECT_EQ(run.words, Words(15, 'a') + Words{0x0A});
  EXPECT_EQ(run.position, 17);
}

}  // namespace
}  // namespace compiler
