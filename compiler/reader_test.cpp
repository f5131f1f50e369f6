#include "compiler/reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "compiler/conversion.h"

#include "tests/support/memory_io.h"

namespace compiler {
namespace {

using testing_support::MemoryIo;

// A WordPerfect 5.x document prefix with its text area at pointer, the bytes
// up to the pointer filled with printable filler that must never show.
std::string Document(uint32_t pointer, const std::string& textArea, int type = 10,
                     int key = 0) {
  std::string file(pointer, 'p');
  const char prefix[] = {'\xFF', 'W', 'P', 'C', char(pointer & 0xFF), char((pointer >> 8) & 0xFF),
                         char((pointer >> 16) & 0xFF), char(pointer >> 24), 1, char(type), 0, 0,
                         char(key), 0, 0, 0};
  file.replace(0, std::min<size_t>(16, pointer), prefix, std::min<size_t>(16, pointer));
  return file + textArea;
}

// Printable text whose every byte tells its offset apart from its neighbours.
std::string Printable(size_t size, size_t from = 0) {
  std::string s;
  for (size_t i = 0; i < size; ++i) s += char(0x21 + (from + i) % 90);
  return s;
}

struct Chunks {
  SourceKind kind;
  std::vector<std::string> texts;
  bool closed;
};

// A source whose length is only an upper bound of the bytes it delivers.
class BoundedIo : public MemoryIo {
 public:
  BoundedIo(std::string source, int64_t bound) : MemoryIo(std::move(source)), bound_(bound) {}
  int64_t SourceLength() override { return bound_; }

 private:
  int64_t bound_;
};

Chunks ReadAll(MemoryIo& io) {
  ReaderState reader;
  ScannerState scanner;
  std::string text;
  Chunks chunks{RecogniseSource(reader, io, text), {}, false};
  bool endOfSource = false, openComment = false;
  while (!endOfSource && chunks.texts.size() < 100) {
    NextChunk(reader, scanner, io, text, endOfSource, openComment);
    chunks.texts.push_back(text);
  }
  chunks.closed = io.closed;
  EXPECT_FALSE(reader.started);
  EXPECT_EQ(scanner.document, chunks.kind == SourceKind::kDocument);
  return chunks;
}

Chunks ReadAll(const std::string& source) {
  MemoryIo io(source);
  return ReadAll(io);
}

TEST(Reader, Recognition) {
  struct Case {
    const char* name;
    std::string source;
    SourceKind kind;
  } cases[] = {
      {"empty", "", SourceKind::kEmpty},
      {"text", "hello", SourceKind::kAscii},
      {"signature cut short", "\xFFWP", SourceKind::kAscii},
      {"document", Document(16, "x"), SourceKind::kDocument},
      {"macro file", Document(16, "x", 1), SourceKind::kNotDocument},
      {"encrypted", Document(16, "x", 10, 0x55), SourceKind::kEncrypted},
      {"prefix cut short", "\xFFWPC\x10\0\0\0\x01", SourceKind::kNotDocument},
  };
  for (const Case& c : cases) {
    MemoryIo io(c.source);
    ReaderState reader;
    std::string text;
    EXPECT_EQ(RecogniseSource(reader, io, text), c.kind) << c.name;
    EXPECT_EQ(text, c.source.substr(0, 4096)) << c.name;
    EXPECT_EQ(reader.length, int64_t(c.source.size())) << c.name;
  }
}

TEST(Reader, AsciiChunks) {
  Chunks exact = ReadAll(Printable(4096));
  EXPECT_EQ(exact.texts, std::vector<std::string>{Printable(4096)});
  EXPECT_TRUE(exact.closed);

  Chunks longer = ReadAll(Printable(4097));
  ASSERT_EQ(longer.texts.size(), 2u);
  EXPECT_EQ(longer.texts[1], Printable(1, 4096));

  std::string split = Printable(4095) + "\r\nab";
  Chunks crlf = ReadAll(split);
  ASSERT_EQ(crlf.texts.size(), 2u);
  EXPECT_EQ(crlf.texts[0], Printable(4095));
  EXPECT_EQ(crlf.texts[1], "\r\nab");

  Chunks lastCr = ReadAll(Printable(4095) + "\r");  // nothing is carried from the last chunk
  EXPECT_EQ(lastCr.texts, std::vector<std::string>{Printable(4095) + "\r"});

  // The source is read ahead in larger pieces: across their ends every byte
  // still comes once, in order, in 4096-byte chunks.
  const std::string big = Printable(2 * ReadAhead::kSize + 100);
  Chunks many = ReadAll(big);
  ASSERT_EQ(many.texts.size(), 2 * ReadAhead::kSize / 4096 + 1);
  std::string joined;
  for (const std::string& t : many.texts) joined += t;
  EXPECT_EQ(joined, big);
}

TEST(Reader, FirstChunkOfADocument) {
  struct Case {
    const char* name;
    uint32_t pointer;
    size_t fileSize;
    size_t firstFrom, firstTo;  // file bytes of the first chunk's text
  } cases[] = {
      {"pointer 1000", 1000, 6000, 1000, 4096},
      {"pointer 3500, long file", 3500, 9000, 3500, 8192},
      {"pointer 3500, short file", 3500, 4096, 3500, 4096},
      {"pointer 4096", 4096, 10000, 4096, 8192},
      {"pointer 9000", 9000, 20000, 9000, 12288},
      {"pointer 11692 (d above 3072)", 11692, 20000, 11692, 13312},
      {"pointer at the end", 5000, 5000, 0, 0},
      {"pointer beyond the end", 9000, 5000, 0, 0},
      {"pointer beyond a short file", 3000, 1000, 0, 0},
      {"pointer beyond the first read-ahead", 70000, 140000, 70000, 73728},
  };
  for (const Case& c : cases) {
    std::string file = Document(c.pointer, "");
    file = file.substr(0, std::min(file.size(), c.fileSize));
    if (file.size() < c.fileSize) file += Printable(c.fileSize - file.size(), file.size());
    Chunks chunks = ReadAll(file);
    ASSERT_EQ(chunks.kind, SourceKind::kDocument) << c.name;
    EXPECT_EQ(chunks.texts[0], file.substr(c.firstFrom, c.firstTo - c.firstFrom)) << c.name;
    std::string all;
    for (const std::string& t : chunks.texts) all += t;
    EXPECT_EQ(all, c.firstFrom == 0 ? "" : file.substr(c.firstFrom)) << c.name;
    EXPECT_TRUE(chunks.closed) << c.name;
  }
}

TEST(Reader, DocumentCodesAcrossBlocks) {
  // An extended character split after its second byte by the block boundary.
  std::string split = Document(16, Printable(4078) + "\xC0\x41\x01\xC0" "z");
  Chunks group = ReadAll(split);
  ASSERT_EQ(group.texts.size(), 2u);
  EXPECT_EQ(group.texts[0], Printable(4078));
  EXPECT_EQ(group.texts[1], "\xC0\x41\x01\xC0z");

  // A long code whose length runs 3000 bytes into the next block.
  const size_t length = 3000 + 96 - 4;  // starts 96 bytes before the boundary
  std::string code = std::string("\xD0\x01", 2) + char(length & 0xFF) + char(length >> 8);
  std::string runsOn = Document(16, Printable(3984) + code + std::string(length, 'v') + "after");
  Chunks longCode = ReadAll(runsOn);
  ASSERT_EQ(longCode.texts.size(), 2u);
  EXPECT_EQ(longCode.texts[1], "after");

  // A code that covers a whole block: that block yields nothing, the next is read at once.
  const size_t huge = 96 - 4 + 4096 + 10;
  std::string big = std::string("\xD0\x01", 2) + char(huge & 0xFF) + char(huge >> 8);
  std::string swallows = Document(16, Printable(3984) + big + std::string(huge, 'v') + "tail");
  Chunks whole = ReadAll(swallows);
  ASSERT_EQ(whole.texts.size(), 2u);
  EXPECT_EQ(whole.texts[1], "tail");
}

TEST(Reader, OpenCommentGoesOnInTheNextChunk) {
  MemoryIo io(Printable(5000));
  ReaderState reader;
  ScannerState scanner;
  std::string text;
  RecogniseSource(reader, io, text);
  bool endOfSource = false, openComment = false;
  NextChunk(reader, scanner, io, text, endOfSource, openComment);
  openComment = true;
  NextChunk(reader, scanner, io, text, endOfSource, openComment);
  EXPECT_FALSE(openComment);
  EXPECT_TRUE(endOfSource);
  EXPECT_EQ(text, "{:}" + Printable(904, 4096));
}

// A length that promises more than the source holds: the source ends with
// the chunk that holds its last byte, as when its length is exact, also when
// it fills whole chunks and whole read-aheads. So a Ctrl-Z at its very end is
// the end mark and a CR there is not carried on.
TEST(Reader, ASourceThatPromisesMoreEndsWithItsLastByte) {
  for (size_t size : {size_t(100), size_t(4095), size_t(4096), size_t(4097), size_t(8192),
                      ReadAhead::kSize, 2 * ReadAhead::kSize}) {
    for (std::string last : {"", "\x1A", "\r", "{HOME}"}) {
      const std::string source = Printable(size - last.size()) + last;
      SCOPED_TRACE(testing::Message() << size << " bytes ending " << testing::PrintToString(last));
      MemoryIo exact(source);
      BoundedIo bounded(source, 2 * int64_t(size) + 4096);
      Chunks exactChunks = ReadAll(exact), boundedChunks = ReadAll(bounded);
      EXPECT_EQ(boundedChunks.texts, exactChunks.texts);
      EXPECT_TRUE(boundedChunks.closed);

      CompilerState exactState, boundedState;
      MemoryIo exactMacro(source);
      BoundedIo boundedMacro(source, 2 * int64_t(size) + 4096);
      ConvertSource(exactState, exactMacro);
      ConvertSource(boundedState, boundedMacro);
      EXPECT_EQ(boundedMacro.macro, exactMacro.macro);
    }
  }
}

}  // namespace
}  // namespace compiler
