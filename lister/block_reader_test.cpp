#include "lister/block_reader.h"

#include <gtest/gtest.h>

#include "lister/listing.h"
#include "macro/header.h"
#include "tests/support/macro_image.h"

namespace lister {
namespace {

using testing_support::MacroImage;
using testing_support::WordBytes;

using macro::Word;

// A byte image with a 16-bit or 32-bit field set.
void Set16(std::string& bytes, size_t offset, uint16_t value) {
  if (bytes.size() < offset + 2) bytes.append(offset + 2 - bytes.size(), '\0');
  const char field[2] = {char(value & 0xFF), char(value >> 8)};
  bytes.replace(offset, 2, field, 2);
}
void Set32(std::string& bytes, size_t offset, uint32_t value) {
  Set16(bytes, offset, uint16_t(value));
  Set16(bytes, offset + 2, uint16_t(value >> 16));
}

// The fixed header of a macro without description, cut to its first size bytes.
std::string Header(size_t size = 58) {
  std::string bytes = MacroImage("", {});
  bytes.resize(size);
  return bytes;
}

std::string Ascii(std::string_view macro) {
  std::optional<std::string> text = ListMacroBytes(macro, OutputMode::kAscii);
  EXPECT_TRUE(text.has_value());
  return text.value_or("");
}

TEST(IsMacro, NeedsTheSignatureAndTheMacroFileType) {
  std::string good = Header(10);
  EXPECT_TRUE(IsMacro(good));
  EXPECT_FALSE(IsMacro(good.substr(0, 9)));
  std::string wrongType = good;
  wrongType[9] = 0x0A;
  EXPECT_FALSE(IsMacro(wrongType));
  std::string wrongSignature = good;
  wrongSignature[0] = 'X';
  EXPECT_FALSE(IsMacro(wrongSignature));
  EXPECT_FALSE(IsMacro(""));
}

TEST(DescriptionLine, Cases) {
  struct Case {
    const char* name;
    uint16_t length;      // the packet length at offset 28
    std::string text;     // the bytes from offset 56
    size_t blockSize;     // 0: header and text as they stand
    std::string document, ascii;
  } cases[] = {
      {"length 0", 0, std::string("AB\0\0", 4), 0, "", ""},
      {"length 1", 1, std::string("A\0", 2), 0, "", ""},
      {"zero at 56", 6, std::string("\0ABC\0\0", 6), 0, "", ""},
      {"one character", 2, std::string("A\0", 2), 0, "{DESCRIPTION}A~\n", "{DESCRIPTION}A~\r\n"},
      {"trailing blanks and zeros", 8, std::string("Hi  \0 \0\0", 8), 0, "{DESCRIPTION}Hi~\n",
       "{DESCRIPTION}Hi~\r\n"},
      {"inner zero and blank kept", 6, std::string("A\0 B\0\0", 6), 0,
       std::string("{DESCRIPTION}A\0 B~\n", 19), std::string("{DESCRIPTION}A\0 B~\r\n", 20)},
      {"unpadded, longer than the block", 40, "Menu", 0, "{DESCRIPTION}Menu~\n",
       "{DESCRIPTION}Menu~\r\n"},
      {"block shorter than 57", 5, "", 40, "{DESCRIPTION}~\n", "{DESCRIPTION}~\r\n"},
      {"high bytes", 4, "\x82\xFF\xA0\x7F", 0, "{DESCRIPTION}\xC0\x29\x01\xC0\xA0\xC0\x1B\x01\xC0\x7F~\n",
       "{DESCRIPTION}\x82\xFF\xA0\x7F~\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string first = Header(56) + c.text;
    Set16(first, macro::kPacketLengthOffset, c.length);
    if (c.blockSize) first.resize(c.blockSize);
    EXPECT_EQ(DescriptionLine(first, OutputMode::kDocument), c.document);
    EXPECT_EQ(DescriptionLine(first, OutputMode::kAscii), c.ascii);
  }
}

// Records when the input is closed, counted in blocks read.
class WatchedInput : public BytesInput {
 public:
  using BytesInput::BytesInput;
  void Close() override {
    BytesInput::Close();
    closedAfter = blocks;
  }
  int blocks = 0;
  int closedAfter = -1;
};

struct Reading {
  std::vector<std::string> blocks;
  int closedAfter;
};

Reading ReadAll(const std::string& macro) {
  MacroReadState state;
  TextOutput out;
  StringSink sink;
  out.sink = &sink;
  EXPECT_TRUE(out.ObtainBuffer());
  EXPECT_TRUE(state.ObtainBuffer());
  WatchedInput input(macro);
  std::string block;
  ReadFirstBlock(state, input, int64_t(macro.size()), block);
  Reading reading;
  do {
    reading.blocks.emplace_back(ReadMacroBlock(state, input, out, block));
    ++input.blocks;
  } while (!state.lastBlock && input.blocks < 100);
  EXPECT_FALSE(state.headerDone);
  EXPECT_EQ(state.carriedByte, MacroReadState::kNoByte);
  reading.closedAfter = input.closedAfter;
  return reading;
}

// Body words that fill a file up to size bytes, end word included.
std::vector<Word> Filler(size_t size, size_t bodyStart) {
  std::vector<Word> words((size - bodyStart) / 2 - 1);
  for (size_t i = 0; i < words.size(); ++i) words[i] = Word('a' + i % 26);
  return words;
}

TEST(ReadMacroBlock, AFileOf4096BytesIsOneBlock) {
  std::string macro = MacroImage("", Filler(4096, 58));
  ASSERT_EQ(macro.size(), 4096u);
  Reading r = ReadAll(macro);
  ASSERT_EQ(r.blocks.size(), 1u);
  EXPECT_EQ(r.blocks[0], macro.substr(58));
  EXPECT_EQ(r.closedAfter, 0);
}

TEST(ReadMacroBlock, TheOddLastByteOfA4097ByteFileIsDropped) {
  std::string macro = MacroImage("", Filler(4096, 58));
  macro.resize(4094);  // the end word goes: the last word is 'z', then one byte
  macro += std::string("z\0!", 3);
  ASSERT_EQ(macro.size(), 4097u);
  Reading r = ReadAll(macro);
  ASSERT_EQ(r.blocks.size(), 2u);
  EXPECT_EQ(r.blocks[1], "");
  EXPECT_EQ(r.closedAfter, 1);
  std::string text = Ascii(macro);
  EXPECT_EQ(text.size(), (4096u - 58) / 2);
  EXPECT_EQ(text.back(), 'z');
}

TEST(ReadMacroBlock, AnOddBodyStartCarriesAByteFromBlockToBlock) {
  std::vector<Word> body = Filler(3 * 4096 + 500, 57);
  body[2030] = 0x806E;  // a word split between the first two blocks
  std::string even = MacroImage("", body);
  std::string odd = even.substr(0, 57) + even.substr(58);  // the body now starts at 57
  Set32(odd, macro::kBodyPointerOffset, 57);
  Reading r = ReadAll(odd);
  ASSERT_EQ(r.blocks.size(), 4u);
  std::string words;
  for (const std::string& b : r.blocks) words += b;
  EXPECT_EQ(words, even.substr(58));
  EXPECT_EQ(Ascii(odd), Ascii(even));
  EXPECT_NE(Ascii(odd).find("{Block Copy}"), std::string::npos);
}

// The ASCII listing of a macro read as a file of its length or as a stream.
std::string ListedAs(const std::string& macro, int64_t length) {
  Lister lister(OutputMode::kAscii);
  EXPECT_TRUE(lister.ObtainBuffers());
  BytesInput input(macro);
  StringSink sink;
  lister.output.sink = &sink;
  std::string block;
  ReadFirstBlock(lister.read, input, length, block);
  for (int blocks = 0; !ListNextBlock(lister, input, block) && blocks < 1000; ++blocks) {
  }
  return sink.text;
}

// Blocks are views of pieces of 64 KiB: words split between two pieces, and
// blocks cut short where a body behind the first block meets a piece's end,
// list as the words they are, from a file or a stream.
TEST(ReadMacroBlock, WordsAcrossThePiecesRead) {
  struct Case {
    size_t bodyStart, fileSize;
  } cases[] = {
      {58, kMacroPieceSize},           {58, kMacroPieceSize + 2},
      {57, kMacroPieceSize + 1},       {57, 3 * kMacroPieceSize + 1},
      {5001, 2 * kMacroPieceSize + 3}, {4098, kMacroPieceSize + 4097},
      {57, 2 * kMacroPieceSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "body at " << c.bodyStart << ", " << c.fileSize << " bytes");
    std::string macro = Header(std::min<size_t>(c.bodyStart, 58));
    Set32(macro, macro::kBodyPointerOffset, uint32_t(c.bodyStart));
    macro.resize(c.bodyStart, 'X');
    std::string expected;
    for (size_t at = c.bodyStart; at + 2 <= c.fileSize; at += 2) {
      // A code wherever a word starts a byte before a piece's end.
      const bool split = (at + 1) % kMacroPieceSize == 0;
      const Word w = split ? Word(0x806E) : Word('a' + at / 2 % 26);
      macro += WordBytes({w});
      expected += split ? "{Block Copy}" : std::string(1, char(w));
    }
    macro.resize(c.fileSize, '!');
    EXPECT_EQ(ListedAs(macro, int64_t(macro.size())), expected);
    EXPECT_EQ(ListedAs(macro, MacroReadState::kUntilEnd), expected);
  }
}

TEST(ReadMacroBlock, BodyFromTheWhole32BitPointer) {
  const std::string words = WordBytes({'O', 'K', 0});
  struct Case {
    const char* name;
    uint32_t pointer;
    size_t fileSize;  // words at the pointer when it lies inside
    std::string ascii;
  } cases[] = {
      {"beyond the first block", 5000, 5006, "OK"},
      {"beyond 65535, low half 58", 0x10000 + 58, 0x10000 + 64, "OK"},
      {"odd, beyond the first block", 8191, 8197, "OK"},
      {"at the end of the file", 6000, 6000, ""},
      {"past the end", 0xFFFFFFF0, 6000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string macro = Header();
    Set32(macro, macro::kBodyPointerOffset, c.pointer);
    macro.resize(c.fileSize, 'X');  // words of 'X' outside the body
    if (c.pointer < c.fileSize) macro.replace(c.pointer, words.size(), words);
    EXPECT_EQ(Ascii(macro), c.ascii);
  }
}

TEST(ReadMacroBlock, HeaderBytesPastAShortFileReadAsZero) {
  std::string shortest = Header(10);  // body pointer 58 lies past the end
  EXPECT_EQ(Ascii(shortest), "");
  EXPECT_EQ(ListMacroBytes(shortest, OutputMode::kDocument)->size(), kDocumentPrefix.size());
  std::string noLength = Header(29);  // the packet length's high byte is missing
  Set32(noLength, macro::kBodyPointerOffset, 29);
  noLength[28] = 7;
  EXPECT_EQ(Ascii(noLength), "{DESCRIPTION}~\r\n");
}

}  // namespace
}  // namespace lister
