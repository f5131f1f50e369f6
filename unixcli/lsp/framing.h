#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace unixcli::lsp {

// Where the messages come from: up to count bytes, 0 at the end.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual size_t Read(char* buffer, size_t count) = 0;
};

// The longest message taken; a longer one is skipped unread.
constexpr size_t kMaxMessage = 256u << 20;
// A header block longer than this is not one.
constexpr size_t kMaxHeader = 16 * 1024;

// Messages in the base protocol's framing: header lines ending in CR LF (a
// lone LF is taken too), one of them "Content-Length: N", an empty line,
// then N bytes of content.
class MessageReader {
 public:
  explicit MessageReader(ByteSource& source) : source_(source) {}

  enum class Result {
    kMessage,   // body holds the content
    kBadFrame,  // a header block without a usable length, or a message too long; skipped
    kEnd,       // the input has ended
  };
  // problem: what was wrong with a bad frame.
  Result Next(std::string& body, std::string& problem);
  // The source starts again: what is held is dropped, the room kept.
  void Restart();

 private:
  // More bytes behind those held; false at the end.
  bool Fill();
  // The header block from the held bytes on: its length with the empty
  // line, 0 while it is incomplete (or longer than kMaxHeader). Each search
  // goes on where the one before stopped.
  size_t HeaderLength();
  // Drops count bytes of content, held or still to come.
  void Skip(size_t count);

  ByteSource& source_;
  std::unique_ptr<char[]> room_;  // what one read gives
  std::string held_;
  size_t start_ = 0;    // of held_, taken
  size_t scanned_ = 0;  // of the header from start_, searched for its end
  bool ended_ = false;
};

// The content with its header, ready to be written.
std::string Frame(std::string_view content);

}  // namespace unixcli::lsp
