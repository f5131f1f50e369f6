/*
 * Runs complete sources through the conversion in memory and compares the macro file that comes
 * out. Where the output alone matters, a test goes through Compile, which feeds a MemoryIo to
 * ConvertSource and hands back the macro, the write sizes and the reported codes; MacroImage
 * builds the expected file from a description and body words. The write-failure, corpus and
 * comment-search tests set up CompilerState and MemoryIo themselves. Several inputs are sized to
 * meet byte 4096 of the source or word 4096 of the buffer, so changing a length can move the
 * boundary away from its case.
 */
#include "compiler/conversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "macro/header.h"
#include "tests/support/macro_image.h"
#include "tests/support/memory_io.h"

namespace compiler {
namespace {

using testing_support::MacroImage;
using testing_support::MemoryIo;
using macro::Word;
using Words = std::vector<Word>;

// The cast to uint8_t matters where char is signed: a byte such as 0xC0 would otherwise widen to
// the word 0xFFC0.
Words Chars(const std::string& s) {
  Words words;
  for (char c : s) words.push_back(uint8_t(c));
  return words;
}

// Takes a by value, so the sum grows in a copy and operands such as kA4093's words can be used
// again.
Words operator+(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Compiled {
  std::string macro;
  std::vector<size_t> writes;
  std::vector<std::string> unknownCodes;
};

// Takes the state from the caller so that two sources can pass through the same one. Even a source
// that yields no body words, such as a lone Ctrl-Z, must not be reported as kEmpty.
Compiled Compile(const std::string& source, CompilerState& state) {
  MemoryIo io(source);
  EXPECT_NE(ConvertSource(state, io), SourceKind::kEmpty);
  return {io.macro, io.writes, io.unknownCodes};
}

Compiled Compile(const std::string& source) {
  CompilerState state;
  return Compile(source, state);
}

std::string Document(const std::string& textArea) {
  // The length 16 is given because the header holds zero bytes, at which a plain C string would
  // end. Bytes 4 to 7 hold 0x10, low byte first: the text area begins at offset 16, right behind
  // this header.
  std::string file = std::string("\xFFWPC\x10\0\0\0\x01\x0A\0\0\0\0\0\0", 16);
  return file + textArea;
}

// Leaves three bytes before offset 4096: in kA4093 + "{HOME}" the "{HO" stands at 4093 to 4095 and
// "ME}" starts at 4096.
const std::string kA4093(4093, 'a');

// The lengths in the boundary rows are exact. For the split document group, 16 header bytes and
// 4078 letters put the first 0xC0 at offset 4094, so 0xC0 0x41 ends the first 4096 bytes and 0x01
// 0xC0 follows; the group must still give the single word 0x0141.
TEST(Conversion, WholeFiles) {
  struct Case {
    const char* name;
    std::string source;
    std::string expected;
  } cases[] = {
      {"only a Ctrl-Z", "\x1A", MacroImage("", {})},
      {"only a comment", "{:}nothing~", MacroImage("", {})},
      {"hello", "Hello\r\n", MacroImage("", Chars("Hello") + Words{0x0A})},
      {"ctrl-z inside", "a\x1A" "b\x1A", MacroImage("", {0x61, 0x0615, 0x62})},
      {"description line", "{DESCRIPTION}My first macro\r\nX",
       MacroImage("My first macro", {0x58})},
      {"description closed by tilde", "{description}Hi~X", MacroImage("Hi", {0x58})},
      {"listing line", "{DESCRIPTION}Hi~\r\n{HOME}", MacroImage("Hi", {0x8008})},
      {"empty description", "{DESCRIPTION}~X", MacroImage("", {0x58})},
      {"a later description is unknown", "{DESCRIPTION}a~{DESCRIPTION}",
       MacroImage("a", Chars("{DESCRIPTION}"))},
      {"fifty characters", "{DESCRIPTION}" + std::string(50, 'd') + "~",
       MacroImage(std::string(39, 'd'), {})},
      {"escapes", "x}}y {{x} {{HOME}{{HOME}}", MacroImage("", Chars("x}y {x} {HOME}{HOME}}"))},
      {"alt without word", "{ALT ,}", MacroImage("", Chars("{ALT ,}"))},
      {"numeric", "{65}{0,5}{128,10}", MacroImage("", {0x41, 0x05, 0x800A})},
      {"15-character name", "{ABCDEFGHIJKLMNO}", MacroImage("", Chars("{ABCDEFGHIJKLMNO}"))},
      {"{HO|ME} across chunks", kA4093 + "{HOME}", MacroImage("", Chars(kA4093) + Words{0x8008})},
      {"{65} closing a chunk", std::string(4092, 'a') + "{65}b",
       MacroImage("", Chars(std::string(4092, 'a')) + Words{0x41, 0x62})},
      {"CR LF at 4096/4097", std::string(4095, 'a') + "\r\nb",
       MacroImage("", Chars(std::string(4095, 'a')) + Words{0x0A, 0x62})},
      {"Ctrl-Z closing a chunk", std::string(4095, 'a') + "\x1A" "b",
       MacroImage("", Chars(std::string(4095, 'a')) + Words{0x0615, 0x62})},
      {"comment across chunks", std::string(4090, 'a') + "{:} xx" + "yy~b",
       MacroImage("", Chars(std::string(4090, 'a')) + Words{0x62})},
      {"comment open to the end", "a{:} xx", MacroImage("", {0x61})},
      {"document text", Document("Hi\n\xC0\x41\x01\xC0\xC1\x01" "123456\xC1~"),
       MacroImage("", {0x48, 0x69, 0x0A, 0x0141, 0x09, 0x7E})},
      {"document group split by the block's end", Document(std::string(4078, 'a') + "\xC0\x41\x01\xC0"),
       MacroImage("", Chars(std::string(4078, 'a')) + Words{0x0141})},
      {"document zero group", Document(std::string("a\xC0\0\0\xC0" "b", 6)), MacroImage("", {0x61, 0x62})},
      {"document description", Document("{DESCRIPTION}Doc~\nX"), MacroImage("Doc", {0x58})},
      {"document pointer beyond the end", std::string("\xFFWPC\x00\x10\0\0\x01\x0A\0\0\0\0\0\0", 16),
       MacroImage("", {})},
  };
  for (const Case& c : cases) EXPECT_EQ(Compile(c.source).macro, c.expected) << c.name;
}

// The end word 0x0000 may go out together with a full buffer. 29 header words, 4067 letters and
// the end word are 4097 words, or 8194 bytes in one write; one letter more gives 8196 bytes, which
// must split into 8192 and 4.
TEST(Conversion, FullBuffer) {
  // 4067 characters: the last word at index 4095, 0x0000 at 4096, one write.
  const std::string fits(kBodyCapacity - macro::kFirstBodyWord, 'a');
  Compiled one = Compile(fits);
  EXPECT_EQ(one.writes, (std::vector<size_t>{8192 + 2}));
  EXPECT_EQ(one.macro, MacroImage("", Chars(fits)));
  // One more: an 8192-byte block, then the last word and 0x0000.
  Compiled two = Compile(fits + "b");
  EXPECT_EQ(two.writes, (std::vector<size_t>{8192, 4}));
  EXPECT_EQ(two.macro, MacroImage("", Chars(fits + "b")));
  // Many blocks.
  const std::string big(100000, 'z');
  Compiled many = Compile(big);
  EXPECT_EQ(many.macro, MacroImage("", Chars(big)));
  // 29 + 100000 + 1 words are 200060 bytes: 24 blocks of 8192 and a rest of 3452. The bound leaves
  // out that last, shorter write.
  for (size_t i = 0; i + 1 < many.writes.size(); ++i) EXPECT_EQ(many.writes[i], 8192u);
}

// Records come in source order. A stray "}" is recorded with the text before it, and the 15-letter
// name gives two records, one beginning at its "{" and one ending at its "}". {HOME} is known and
// leaves none.
TEST(Conversion, UnknownCodesAreReported) {
  Compiled c = Compile("a}b {FOO} {} {ABCDEFGHIJKLMNO} {HOME}{ALT ,}");
  EXPECT_EQ(c.unknownCodes, (std::vector<std::string>{"a}", "{FOO}", "{}", "{ABCDEFGHIJKLM",
                                                      "BCDEFGHIJKLMNO}", "{ALT ,}"}));
  // A "{" as the last byte has an empty report text, and is still recorded.
  Compiled open = Compile("abc{");
  EXPECT_EQ(open.macro, MacroImage("", Chars("abc{")));
  EXPECT_EQ(open.unknownCodes, std::vector<std::string>{""});
  // Here the second "{" completes the escape "{{", so no code is open at the end and nothing is
  // recorded.
  EXPECT_EQ(Compile("abc{{").unknownCodes, std::vector<std::string>{});
}

// The first source leaves behind a description, more words than the buffer holds and a comment
// still open. The second must give one word and an empty description, so any of these carried over
// would show.
TEST(Conversion, SecondPairStartsAfresh) {
  CompilerState state;
  Compile("{DESCRIPTION}First~" + std::string(5000, 'x') + "{:}open", state);
  EXPECT_EQ(Compile("b", state).macro, MacroImage("", {0x62}));
}

TEST(Conversion, WriteFailureStopsThePair) {
  CompilerState state;
  MemoryIo io(std::string(9000, 'a'));
  io.failWritesFrom = 100;
  // ConvertPair is called directly because ConvertSource returns the source kind and not the
  // outcome of the writes. RecogniseSource has to run first, since it puts the first block into
  // state.text.
  ASSERT_EQ(RecogniseSource(state.reader, io, state.text), SourceKind::kAscii);
  EXPECT_FALSE(ConvertPair(state, io));
  EXPECT_TRUE(io.macro.empty());
}

// The words of a compiled body as text: characters as themselves, hard
// returns as LF, anything else as a middle dot.
std::string BodyText(const std::string& macro) {
  // The four bytes at offset 4 of the macro file tell where its body begins.
  uint32_t body = macro::Read32(reinterpret_cast<const uint8_t*>(macro.data()), macro.size(), 4);
  std::string text;
  for (size_t i = body; i + 1 < macro.size(); i += 2) {
    // Words are stored low byte first: the bytes 0x0A 0x00 give 0x000A, a hard return. The end
    // word 0x0000 is read like the others and comes out as a dot.
    Word w = Word(uint8_t(macro[i]) | (uint8_t(macro[i + 1]) << 8));
    text += (w >= 0x20 && w <= 0x7E) ? char(w) : w == 0x0A ? '\n' : '\xB7';
  }
  return text;
}

// Needs the corpus beside the source tree named by KL_SOURCE_DIR. Without the variable, or at the
// first file that cannot be opened, the test ends as skipped.
TEST(Conversion, CorpusDocumentsComeOutAsText) {
  const char* root = std::getenv("KL_SOURCE_DIR");
  if (root == nullptr) GTEST_SKIP() << "KL_SOURCE_DIR is not set";
  const std::string dir = std::string(root) + "/../shared/corpus/wp5/";
  struct Case {
    const char* file;
    std::vector<std::string> phrases;  // in this order
  } cases[] = {
      {"WHILEOUT.DAT", {"Please don't disturb the mouse", "F1 key is near upper left corner"}},
      {"WHILEOUT.MRG", {"Latest news:", "Yes, I know I left it turned on"}},
      {"WHILEOUT.WP5",
       {"WhileOut 1.0:\nA Screen Saver & Message Taker\nfor WordPerfect 5.1 for DOS",
        "If you find this program useful", "running the DOS version of WordPerfect under Windows"}},
      {"testWordPerfect_50.doc", {"\nSluwe Sjaantje sloeg de slome slager\n", "slager. Sluwe"}},
      {"testWordPerfect_51_52.doc", {"\nSluwe Sjaantje sloeg de slome slager\n", "slager. Sluwe"}},
      {"testWordPerfect_5_0.wp",
       {"With her historic six-month stay aboard the Rus",
        "astronauts are spending the night here in the Operations and Checkout Building"}},
      {"testWordPerfect_5_1.wp",
       {"REPORT TITLE:  Western Gulf of Alaska Petroleum Development Scenarios",
        "Social and Economic Studies Program Technical Report No. "}},
  };
  for (const Case& c : cases) {
    std::ifstream in(dir + c.file, std::ios::binary);
    if (!in) GTEST_SKIP() << "corpus not found at " << dir;
    std::stringstream source;
    source << in.rdbuf();
    CompilerState state;
    MemoryIo io(source.str());
    ASSERT_EQ(ConvertSource(state, io), SourceKind::kDocument) << c.file;
    const std::string& macro = io.macro;
    uint32_t body = macro::Read32(reinterpret_cast<const uint8_t*>(macro.data()), macro.size(), 4);
    ASSERT_EQ(macro.size() % 2, 0u) << c.file;
    EXPECT_EQ(macro.substr(macro.size() - 2), std::string(2, '\0')) << c.file;
    std::string text = BodyText(macro);
    // Each search starts behind the last phrase found, which enforces the order of the list. A
    // phrase that is not found leaves the position alone, so the later ones are still looked for.
    size_t at = 0;
    for (const std::string& phrase : c.phrases) {
      size_t found = text.find(phrase, at);
      EXPECT_NE(found, std::string::npos) << c.file << ": " << phrase;
      if (found != std::string::npos) at = found + phrase.size();
    }
    // The header takes 29 words of two bytes, so a body cannot begin before byte 58.
    EXPECT_GE(body, 58u) << c.file;
  }
}

// Comments are found where the scan takes them: across a chunk's end, one
// left open at the source's end, none where "{{" makes the "{" text.
TEST(CommentSearch, FindsEveryCommentWhereItsBraceAndTildeStand) {
  // Offsets here: "{" at 1 with its "~" at 7, the escaped "{{" at 9 and 10, then "{" at 15 with
  // its "~" at 18. The "~" at 14 closes nothing, as its "{:}" is text.
  std::string source = "a{:}one~b{{:}c~{:}~";
  std::vector<CommentSpan> expected = {{1, 7}, {15, 18}};
  source += std::string(4000, 'x');
  // Taken before the comment is appended, so size() is the offset of its "{". The "~" follows 3 +
  // 5000 bytes later: 4019 and 9022, a span that crosses both 4096 and 8192.
  expected.push_back({int64_t(source.size()), int64_t(source.size() + 5003)});
  source += "{:}" + std::string(5000, 'c') + "~y{:}open";
  // "{:}open" is seven bytes long, so its "{" stands seven before the end.
  expected.push_back({int64_t(source.size() - 7), -1});
  testing_support::MemoryIo io(source);
  CompilerState state;
  CommentSearch search;
  // The state keeps a bare pointer, so search must live until the conversion is over.
  state.commentSearch = &search;
  ConvertSource(state, io);
  // Stops here on a different count, because the loop below indexes both lists.
  ASSERT_EQ(search.spans.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(search.spans[i].from, expected[i].from) << i;
    EXPECT_EQ(search.spans[i].to, expected[i].to) << i;
  }
}

}  // namespace
}  // namespace compiler
