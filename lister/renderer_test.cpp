#include "lister/renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "lister/lossless_spelling.h"
#include "tests/support/macro_image.h"

namespace lister {
namespace {

using testing_support::WordBytes;

// The text of a file's word bytes rendered in blocks of blockBytes (all
// at once by default), behind the description line; with linuxText, as
// that Linux text file.
std::string RenderBlocks(std::string_view bytes, const WordTexts& texts,
                         std::string_view descriptionLine = "",
                         std::optional<LinuxText> linuxText = std::nullopt,
                         size_t blockBytes = SIZE_MAX) {
  TextOutput out;
  StringSink sink;
  out.mode = texts.mode();
  out.sink = &sink;
  out.WriteAs(linuxText);
  EXPECT_TRUE(out.ObtainBuffer());
  BeginTextOutput(out, descriptionLine);
  for (size_t at = 0; at < bytes.size(); at += blockBytes)
    RenderWords(out, texts, bytes.substr(at, blockBytes), bytes.size() - at <= blockBytes);
  if (out.mode == OutputMode::kDocument) return sink.text.substr(kDocumentPrefix.size());
  return sink.text;
}

// The text of words rendered as one last block of a file.
std::string Render(const std::vector<macro::Word>& words, OutputMode mode,
                   Spelling spelling = Spelling::kDos, std::string_view descriptionLine = "",
                   std::optional<LinuxText> linuxText = std::nullopt) {
  return RenderBlocks(WordBytes(words) + std::string(2, '\0'), WordTexts(mode, spelling, linuxText),
                      descriptionLine, linuxText);
}

struct Case {
  macro::Word word;
  std::string document, ascii;
};

const std::string kTabCode("\xC1\0\0\0\0\0\0\0\xC1", 9);
std::string Extended(uint8_t set, uint8_t number) {
  return std::string{'\xC0', char(number), char(set), '\xC0'};
}

const Case kCases[] = {
    // Commands: names up to 63, numbers beyond.
    {0xFC00, "{INVALID}", "{INVALID}"},
    {0xFC05, "{CANCEL\xA0OFF}", "{CANCEL OFF}"},
    {0xFC2C, "{Macro\xA0" "Commands}", "{Macro Commands}"},
    {0xFC3C, "{MACRO\xA0" "CMD\xA0" "60}", "{MACRO CMD 60}"},
    {0xFC3F, "{SHELL\xA0VARIABLE}", "{SHELL VARIABLE}"},
    {0xFC40, "{MACRO\xA0" "CMD\xA0" "64}", "{MACRO CMD 64}"},
    {0xFCFF, "{MACRO\xA0" "CMD\xA0" "255}", "{MACRO CMD 255}"},
    // Keys: names up to 110, numbers beyond; key 98 keeps its blank.
    {0x8000, "{Compose}", "{Compose}"},
    {0x800B, "{Del\xA0to\xA0" "EOL}", "{Del to EOL}"},
    {0x8043, "{ALT\xA0" "F12}", "{ALT F12}"},
    {0x8062, "{ }", "{ }"},
    {0x806E, "{Block\xA0" "Copy}", "{Block Copy}"},
    {0x806F, "{KEY\xA0" "CMD\xA0" "111}", "{KEY CMD 111}"},
    {0x80FF, "{KEY\xA0" "CMD\xA0" "255}", "{KEY CMD 255}"},
    // Key macros, variables, Alt keys.
    {0xFD05, "{KEY\xA0MACRO\xA0" "5}", "{KEY MACRO 5}"},
    {0xFF00, "{VAR\xA0" "0}", "{VAR 0}"},
    {0xFF0A, "{VAR\xA0" "10}", "{VAR 10}"},
    {0xFFFF, "{VAR\xA0" "255}", "{VAR 255}"},
    {0xFE41, "{ALT\xA0" "A}", "{ALT A}"},
    {0xFE7E, "{ALT\xA0~}", "{ALT ~}"},
    {0xFE7F, "{ALT\xA0 }", "{ALT \x7F}"},
    {0xFE80, "{ALT\xA0 }", "{ALT \x80}"},
    // Characters.
    {0x0020, " ", " "},
    {0x0041, "A", "A"},
    {0x007B, "{{", "{{"},
    {0x007D, "}", "}"},
    {0x007E, "~", "~"},
    {0x007F, "\x7F", "\x7F"},
    {0x0080, "{0,128}", "\x80"},
    {0x00A0, "{0,160}", "\xA0"},
    {0x00FF, "{0,255}", "\xFF"},
    {0x0009, kTabCode, "\t"},
    {0x000A, "\n", "\r\n"},
    {0x000D, "", ""},
    {0x0001, "", ""},
    {0x000C, "", ""},
    {0x000E, "", "\x0E"},
    {0x001B, "", "\x1B"},
    {0x001F, "", "\x1F"},
    // WordPerfect characters: the control map, the high map, neither.
    {0x0507, "{1}", "{1}"},
    {0x0401, "{9}", "{9}"},
    {0x061E, "{31}", "{31}"},
    {0x0126, Extended(1, 0x26), "\x80"},
    {0x050C, Extended(5, 0x0C), "\x7F"},
    {0x0402, Extended(4, 0x02), "\xFE"},
    {0x0150, Extended(1, 0x50), "{1,80}"},
    {0x0100, Extended(1, 0x00), "{1,0}"},
    {0x0C05, Extended(12, 0x05), "{12,5}"},
    {0x0CFF, Extended(12, 0xFF), "{12,255}"},
    // Classes that give nothing.
    {0x0D00, "", ""},
    {0x0D41, "", ""},
    {0x7FFF, "", ""},
    {0x8100, "", ""},
    {0xFBFF, "", ""},
};

TEST(RenderWords, EveryClassInBothModes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << "word 0x" << c.word);
    EXPECT_EQ(Render({c.word}, OutputMode::kDocument), c.document);
    EXPECT_EQ(Render({c.word}, OutputMode::kAscii), c.ascii);
  }
}

// The lossless spelling, where it differs from the DOS one.
struct LosslessCase {
  std::vector<macro::Word> words;
  std::string document, ascii;
};

const LosslessCase kLosslessCases[] = {
    {{0xFC00}, "{252,0}", "{252,0}"},  // "{INVALID}" is key 87
    {{0xFCFF}, "{252,255}", "{252,255}"},
    {{0x80FF}, "{128,255}", "{128,255}"},
    {{0xFD00}, "{253,0}", "{253,0}"},
    {{0xFF09}, "{VAR\xA0" "9}", "{VAR 9}"},
    {{0xFF0A}, "{255,10}", "{255,10}"},
    {{0xFE61}, "{254,97}", "{254,97}"},  // KL reads {ALT a} as Alt with "A"
    {{0xFE20}, "{254,32}", "{254,32}"},
    {{0xFE7D}, "{ALT\xA0}}", "{ALT }}"},
    {{0xFE80}, "{254,128}", "{254,128}"},
    {{0x000D}, "{0,13}", "{0,13}"},
    {{0x001B}, "{0,27}", "{0,27}"},
    {{0x007F}, "{0,127}", "{0,127}"},
    {{0x0080}, "{0,128}", "{0,128}"},
    {{0x00FF}, "{0,255}", "{0,255}"},
    {{0x050C}, Extended(5, 0x0C), "{127}"},
    {{0x0126}, Extended(1, 0x26), "\x80"},
    {{0x0D41}, "{13,65}", "{13,65}"},
    {{0xFBFF}, "{251,255}", "{251,255}"},
    // A "}" is raw close behind a "{", never behind another raw one.
    {{'{', 'x', '}'}, "{{x}", "{{x}"},
    {{'}', '}', '}'}, "{125}}{125}", "{125}}{125}"},
    {{0x8008, 'a', 'b', 0, '}', '}'}, "{Home}ab}{125}", "{Home}ab}{125}"},
};

TEST(RenderWords, LosslessSpelling) {
  for (const LosslessCase& c : kLosslessCases) {
    SCOPED_TRACE(testing::Message() << std::hex << "first word 0x" << c.words.front());
    EXPECT_EQ(Render(c.words, OutputMode::kDocument, Spelling::kLossless), c.document);
    EXPECT_EQ(Render(c.words, OutputMode::kAscii, Spelling::kLossless), c.ascii);
  }
}

// The "}" rule sees the text before a "}" across the pieces written down,
// wherever a block ends between the two, and never the description line.
TEST(RenderWords, LosslessCloseBraceLooksBackAcrossPieces) {
  const WordTexts texts(OutputMode::kAscii, Spelling::kLossless);
  for (size_t lead = kFlushUnit - 24; lead <= kFlushUnit + 2; ++lead) {
    for (size_t gap : {14, 15}) {
      std::vector<macro::Word> words(lead, 'x');
      words.push_back('{');
      words.insert(words.end(), gap, 'y');
      words.insert(words.end(), {'}', '}', '}'});
      const std::string expected = std::string(lead, 'x') + "{{" + std::string(gap, 'y') +
                                   (gap <= kCloseBraceReach ? "}{125}}" : "{125}}{125}");
      const std::string bytes = WordBytes(words);
      for (size_t firstBlock = lead + 1; firstBlock <= words.size(); ++firstBlock) {
        SCOPED_TRACE(testing::Message() << lead << " before, " << gap << " between, " << firstBlock
                                        << " words in the first block");
        EXPECT_EQ(RenderBlocks(bytes, texts, "", std::nullopt, 2 * firstBlock), expected);
      }
    }
  }
  EXPECT_EQ(Render({'}'}, OutputMode::kAscii, Spelling::kLossless, "{{"), "{{{125}");
}

// Written as a Linux text file, a lossless listing is the encoded DOS-form
// one, byte for byte: the "}" rule counts the code page 437 bytes behind a
// "{", however many bytes their glyphs and line ends take.
TEST(RenderWords, LosslessAsALinuxTextFileIsTheEncodedListing) {
  std::vector<std::vector<macro::Word>> texts;
  for (macro::Word between : {macro::Word(0x0126), macro::Word(0x000A), macro::Word('y')})
    for (size_t gap : {6, 7, 8, 13, 14, 15}) {
      std::vector<macro::Word> words{'{'};
      words.insert(words.end(), gap, between);
      words.insert(words.end(), {'}', '}', '}'});
      texts.push_back(words);
    }
  // Awkward neighbours, across many pieces written down.
  const macro::Word kPool[] = {'{',    '}',    '}',    0x000A, 0x000D, '~',    0x0009, 'a',
                               0x0126, 0x0401, 0x0150, 0xFC15, 0xFE7B, 0xFE7D, 0x007F, 0x0082};
  std::mt19937 random(10);
  std::vector<macro::Word> mixed(6 * kFlushUnit);
  for (macro::Word& w : mixed)
    w = random() % 8 ? kPool[random() % std::size(kPool)] : macro::Word(1 + random() % 0xFFFF);
  texts.push_back(mixed);
  const std::string description = "{DESCRIPTION}caf\x82 {}}\r\n";
  for (platform::TextEncoding encoding :
       {platform::TextEncoding::kUtf8, platform::TextEncoding::kCp437})
    for (bool crlf : {false, true}) {
      const LinuxText form{encoding, crlf};
      for (const std::vector<macro::Word>& words : texts) {
        SCOPED_TRACE(testing::Message() << "crlf " << crlf << ", " << words.size() << " words");
        EXPECT_EQ(
            Render(words, OutputMode::kAscii, Spelling::kLossless, description, form),
            EncodedAs(form, Render(words, OutputMode::kAscii, Spelling::kLossless, description)));
      }
    }
}

// Runs of plain characters go a block at a time; a block of one word never
// does, so rendering word by word gives the reference text. Runs of every
// length end in each kind of word, across many pieces written down.
TEST(RenderWords, PlainRunsAsWordByWord) {
  const macro::Word kEnds[] = {'{',    '}',    '~',    0x001F, 0x007B, 0x007F, 0x0120, 0x0A20,
                               0x2000, 0x8020, 0xFC20, 0x0000, 0x000A, 0x0009, 0x0126};
  std::mt19937 random(23);
  std::vector<macro::Word> words;
  while (words.size() < 3 * kFlushUnit) {
    const size_t run = random() % 3 ? random() % 40 : random() % 300;
    for (size_t i = 0; i < run; ++i) words.push_back(macro::Word(0x20 + random() % 0x5B));
    words.push_back(kEnds[random() % std::size(kEnds)]);
  }
  words.push_back(0);
  const std::optional<LinuxText> forms[] = {std::nullopt, LinuxText{}, LinuxText{{}, true}};
  for (OutputMode mode : {OutputMode::kDocument, OutputMode::kAscii})
    for (Spelling spelling : {Spelling::kDos, Spelling::kLossless})
      for (const std::optional<LinuxText>& form : forms) {
        if (form && (spelling == Spelling::kDos || mode == OutputMode::kDocument)) continue;
        SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", spelling " << int(spelling)
                                        << ", Linux text " << form.has_value());
        const WordTexts texts(mode, spelling, form);
        const std::string bytes = WordBytes(words);
        EXPECT_EQ(RenderBlocks(bytes, texts, "", form), RenderBlocks(bytes, texts, "", form, 2));
      }
}

TEST(RenderWords, ZeroWordsInsideABlockGiveNothing) {
  EXPECT_EQ(Render({'A', 0x0000, 0x0000, 'B'}, OutputMode::kAscii), "AB");
  EXPECT_EQ(Render({}, OutputMode::kAscii), "");
  EXPECT_EQ(Render({}, OutputMode::kDocument), "");
}

// Records the size of every write.
class PieceSink : public TextSink {
 public:
  void Write(const uint8_t*, size_t count) override { pieces.push_back(count); }
  std::vector<size_t> pieces;
};

TEST(RenderWords, WritesPiecesOfFlushUnitAfterTheWordThatFillsOne) {
  struct Size {
    size_t characters;
    macro::Word lastWord;
    std::vector<size_t> pieces;
  } sizes[] = {
      // the 76 bytes of the prefix and as many characters make exactly one piece
      {kFlushUnit - 76, 'x', {kFlushUnit}},
      {kFlushUnit - 77, 'x', {kFlushUnit - 1}},
      // "{Block Copy}" from 3 bytes before the mark runs 9 bytes past it
      {kFlushUnit - 78, 0x806E, {kFlushUnit, 9}},
      {2 * kFlushUnit - 76, 'x', {kFlushUnit, kFlushUnit}},
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.characters);
    TextOutput out;
    PieceSink sink;
    out.sink = &sink;
    ASSERT_TRUE(out.ObtainBuffer());
    BeginTextOutput(out, "");
    std::vector<macro::Word> words(s.characters - 1, 'x');
    words.push_back(s.lastWord);
    RenderWords(out, WordTexts(out.mode), WordBytes(words) + std::string(2, '\0'), true);
    EXPECT_EQ(sink.pieces, s.pieces);
    EXPECT_TRUE(out.lastPieceWritten);
  }
}

// The buffer, and what the lossless spelling knows of the text before a
// word, go on from one block of a file to the next.
TEST(RenderWords, KeepsTheBufferBetweenBlocksOfAFile) {
  struct Case {
    Spelling spelling;
    std::vector<macro::Word> first, second;
    std::string text;
  } cases[] = {
      {Spelling::kDos, {'A', 0}, {'B', 0}, "AB"},
      {Spelling::kLossless, {'{', '}', 0}, {'}', 0}, "{{}{125}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextOutput out;
    StringSink sink;
    out.mode = OutputMode::kAscii;
    out.sink = &sink;
    ASSERT_TRUE(out.ObtainBuffer());
    BeginTextOutput(out, "");
    const WordTexts texts(out.mode, c.spelling);
    RenderWords(out, texts, WordBytes(c.first), false);
    EXPECT_EQ(sink.text, "");
    EXPECT_FALSE(out.lastPieceWritten);
    RenderWords(out, texts, WordBytes(c.second), true);
    EXPECT_EQ(sink.text, c.text);
  }
}

}  // namespace
}  // namespace lister
