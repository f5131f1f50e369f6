#include "unixcli/lsp/framing.h"

#include <malloc.h>

#include <gtest/gtest.h>

namespace unixcli::lsp {
namespace {

// Hands out its bytes a few at a time, as a pipe may.
class ScriptSource : public ByteSource {
 public:
  ScriptSource(std::string bytes, size_t step) : bytes_(std::move(bytes)), step_(step) {}
  size_t Read(char* buffer, size_t count) override {
    const size_t n = std::min({count, step_, bytes_.size() - at_});
    bytes_.copy(buffer, n, at_);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  size_t step_;
  size_t at_ = 0;
};

// Every result of reading the input to its end: "M:body", "B" (bad frames
// in a row count once: how many depends on the reads) or "E".
std::vector<std::string> ReadAll(const std::string& input, size_t step) {
  ScriptSource source(input, step);
  MessageReader reader(source);
  std::vector<std::string> results;
  std::string body, problem;
  for (int guard = 0; guard < 100; ++guard) {
    switch (reader.Next(body, problem)) {
      case MessageReader::Result::kMessage: results.push_back("M:" + body); break;
      case MessageReader::Result::kBadFrame:
        if (results.empty() || results.back() != "B") results.push_back("B");
        break;
      case MessageReader::Result::kEnd: results.push_back("E"); return results;
    }
  }
  return results;
}

TEST(FramingTest, MessagesAndBadFramesUpToTheEnd) {
  const std::string tooLong = "Content-Length: " + std::to_string(kMaxMessage + 1) + "\r\n\r\n";
  const struct {
    const char* what;
    std::string input;
    std::vector<std::string> results;
  } cases[] = {
      {"two messages",
       "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]",
       {"M:{}", "M:[1]", "E"}},
      {"other headers, any case",
       "content-type: x\r\nCONTENT-LENGTH:  2 \r\n\r\nab",
       {"M:ab", "E"}},
      {"lone LFs", "Content-Length: 1\n\nx", {"M:x", "E"}},
      {"no length", "Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\ny", {"B", "M:y", "E"}},
      {"a length that is no number", "Content-Length: 1x\r\n\r\n", {"B", "E"}},
      {"content cut short", "Content-Length: 10\r\n\r\nabc", {"E"}},
      {"a header cut short", "Content-Length: 10\r\n", {"E"}},
      {"too long a message, skipped", tooLong + "abc", {"B", "E"}},
      {"empty input", "", {"E"}},
      {"a long header, its end found as it comes",
       "X: " + std::string(kMaxHeader / 2, 'a') + "\nContent-Length: 1\n\r\nzContent-Length: 0\n\n",
       {"M:z", "M:", "E"}},
      {"a header that never ends",
       std::string(kMaxHeader * 3, 'x') + "\r\nContent-Length: 1\r\n\r\ny",
       {"B", "M:y", "E"}},
  };
  for (const auto& c : cases)
    for (size_t step : {size_t(1), size_t(7), size_t(1) << 20})
      EXPECT_EQ(ReadAll(c.input, step), c.results) << c.what << ", step " << step;
}

TEST(FramingTest, ARestartedReaderReadsTheNewStreamAlone) {
  ScriptSource source("Content-Length: 1\r\n\r\naContent-Len", 7);
  MessageReader reader(source);
  std::string body, problem;
  ASSERT_EQ(reader.Next(body, problem), MessageReader::Result::kMessage);
  EXPECT_EQ(body, "a");
  // Bytes held behind a message, then an input read to its end.
  for (const char* next : {"Content-Length: 2\r\n\r\nbc", "Content-Length: 1\r\n\r\nd"}) {
    source = ScriptSource(next, 7);
    reader.Restart();
    ASSERT_EQ(reader.Next(body, problem), MessageReader::Result::kMessage) << next;
    EXPECT_EQ("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body, next);
    EXPECT_EQ(reader.Next(body, problem), MessageReader::Result::kEnd) << next;
  }
}

// A length is the client's word until its bytes come: a message that
// claims almost 256 MB and brings two bytes takes no room for the rest (the
// language server's fuzz target found it). mallinfo2 tells of blocks mapped
// apart, where a room that size would go.
TEST(FramingTest, ALengthClaimedIsNoRoomTaken) {
  ScriptSource source("Content-Length: 268435450\r\n\r\nab", 4096);
  MessageReader reader(source);
  std::string body, problem;
  const size_t mappedBefore = mallinfo2().hblkhd;
  EXPECT_EQ(reader.Next(body, problem), MessageReader::Result::kEnd);
  EXPECT_LT(mallinfo2().hblkhd, mappedBefore + (1u << 20));
}

TEST(FramingTest, FrameWritesTheLength) {
  EXPECT_EQ(Frame("{\"a\":\"\xC3\xA9\"}"), "Content-Length: 10\r\n\r\n{\"a\":\"\xC3\xA9\"}");
}

}  // namespace
}  // namespace unixcli::lsp
