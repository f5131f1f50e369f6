#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "macro/words.h"

namespace compiler {

// Results of ScanChunk.
enum ScanResult : int16_t {
  kEndOfText = -1,
  kBufferFull = -2,
  kBraceToken = 123,    // position at the "{"
  kClosingBrace = 125,  // position at the "}"
  kOpenComment = 58,    // position not updated
  kEndMark = 26,        // a Ctrl-Z as the text's last character (ASCII)
};

constexpr int kBodyCapacity = 4096;  // words stored in the buffer before it is written
constexpr int kWordBufferSize = 4101;
constexpr int kMaxToken = 15;

// Tokens are folded: a - z become A - Z, every other byte stays.
constexpr uint8_t FoldLetter(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 'a' + 'A') : c; }

// A "{:}" comment of a chunk: 1-based positions of its "{" and of the "~"
// that ends it, 0 while the chunk ends before that.
struct ChunkComment {
  int from;
  int to;
};

struct ScannerState {
  bool document = false;
  uint8_t token[kMaxToken + 1] = {};  // one byte more for the 16-byte copy
  int tokenLength = 0;
  std::vector<ChunkComment>* comments = nullptr;  // when set, each comment scanned is noted
};

// Chooses the ASCII or the document variant for the following scans.
void SelectVariant(ScannerState& scanner, bool document);

// Turns text (1-based positions) into words stored from words[wordIndex] on.
// position: on entry the next character to read; on return the last one
// consumed (not updated after kOpenComment, nor after a kEndOfText that
// ends a comment).
ScanResult ScanChunk(ScannerState& scanner, const std::string& text, int& position,
                     macro::Word* words, int& wordIndex);

// The position (1-based) of the first byte from position on that is not
// consumed silently: bytes that store nothing and "{:}" comments closed in
// the text are passed over. Where the next word's text begins.
int SkipSilentBytes(const ScannerState& scanner, const std::string& text, int position);

// The token of the last kBraceToken: the folded characters behind the "{".
std::string_view LastToken(const ScannerState& scanner);

}  // namespace compiler
