#include "compiler/scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "compiler/name_table.h"
#include "macro/char_maps.h"

namespace compiler {
namespace {

using macro::Word;

// Table entries that are not words: the byte is consumed and stores nothing,
// or it needs a decision of its own.
constexpr Word kSkip = 0xFFFE;
constexpr Word kSpecial = 0xFFFF;

constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kExtendedCharacter = 0xC0;

using ByteTable = std::array<Word, 256>;

ByteTable MakeAsciiTable() {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 0x20 && c <= 0x7A) || c == '~') table[c] = Word(c);
    else if (c == 0x7C || (c >= 0x7F && c <= 0xFE)) table[c] = macro::HighCharacterWord(uint8_t(c));
    else if (c >= 0x01 && c <= 0x1F) table[c] = macro::ControlCharacterWord(uint8_t(c));
  }
  table['\t'] = macro::kTab;
  table[0x00] = table[0xFF] = kSkip;
  table['{'] = table['}'] = table['\r'] = table[kCtrlZ] = kSpecial;
  return table;
}

ByteTable MakeDocumentTable() {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) table[c] = Word(c);
  table[0x00] = kSkip;  // never store the end-of-body word
  table['{'] = table['}'] = table[kExtendedCharacter] = kSpecial;
  return table;
}

const ByteTable kAsciiTable = MakeAsciiTable();

const ByteTable kDocumentTable = MakeDocumentTable();

// True when the 8 bytes at p all lie in 0x20 - 0x7A, which both variants
// store as themselves.
bool AllPlain(const uint8_t* p) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  uint64_t x;
  std::memcpy(&x, p, 8);
  // Bit 7 of a byte: set itself, or by x - 0x20 when below 0x20, or by
  // x + 0x05 when above 0x7A.
  return (((x - kOnes * 0x20) | (x + kOnes * 0x05) | x) & (kOnes * 0x80)) == 0;
}

// Stores the 8 bytes at p as 8 words.
void WidenPlain(const uint8_t* p, Word* words) {
  if constexpr (std::endian::native == std::endian::little) {
    auto spread = [](uint64_t v) {  // 4 bytes to 4 little-endian 16-bit words
      v = (v | (v << 16)) & 0x0000FFFF0000FFFF;
      return (v | (v << 8)) & 0x00FF00FF00FF00FF;
    };
    uint64_t x;
    std::memcpy(&x, p, 8);
    const uint64_t low = spread(x & 0xFFFFFFFF), high = spread(x >> 32);
    std::memcpy(words, &low, 8);
    std::memcpy(words + 4, &high, 8);
  } else {
    for (int m = 0; m < 8; ++m) words[m] = p[m];
  }
}

std::array<uint8_t, 256> MakeFold() {
  std::array<uint8_t, 256> fold{};
  for (int c = 0; c < 256; ++c) fold[size_t(c)] = FoldLetter(uint8_t(c));
  return fold;
}
const std::array<uint8_t, 256> kFold = MakeFold();

}  // namespace

void SelectVariant(ScannerState& scanner, bool document) { scanner.document = document; }

std::string_view LastToken(const ScannerState& scanner) {
  return {reinterpret_cast<const char*>(scanner.token), size_t(scanner.tokenLength)};
}

ScanResult ScanChunk(ScannerState& scanner, const std::string& text, int& position, Word* words,
                     int& wordIndex) {
  const int n = int(text.size());
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  int i = position - 1;  // 0-based index of the next byte
  if (i >= n) return kEndOfText;
  const ByteTable& table = scanner.document ? kDocumentTable : kAsciiTable;
  int wi = wordIndex;
  auto finish = [&](ScanResult result, int last) {
    position = last;
    wordIndex = wi;
    return result;
  };

  for (;;) {
    if (i >= n) return finish(kEndOfText, n);
    if (wi >= kBodyCapacity) return finish(kBufferFull, i);

    // Ordinary bytes straight into the buffer: runs of plain bytes eight at a
    // time, the others by one table look-up each.
    const uint8_t* p = t + i;
    const uint8_t* end = p + std::min(n - i, kBodyCapacity - wi);
    bool special = false;
    while (p < end && !special) {
      if (end - p >= 8 && AllPlain(p)) {
        WidenPlain(p, words + wi);
        wi += 8;
        p += 8;
        continue;
      }
      // Up to eight bytes one by one before the next try.
      for (const uint8_t* stop = std::min(p + 8, end); p < stop; ++p) {
        Word w = table[*p];
        if (w >= kSkip) {
          special = true;
          break;
        }
        words[wi++] = w;
      }
    }
    i = int(p - t);
    if (p == end) continue;

    const uint8_t c = *p;
    if (table[c] == kSkip) {
      ++i;
      continue;
    }
    if (c == '}') return finish(kClosingBrace, i + 1);
    if (c == '{') {
      const uint8_t* from = t + i + 1;
      const uint8_t* q = from;
      const uint8_t* last = from + std::min(kMaxToken, n - i - 1);
      uint8_t* out = scanner.token;
      while (q < last && *q != '}') *out++ = kFold[*q++];
      const bool closed = q < last;
      const int k = int(q - from);
      const int j = i + 1 + k;  // the "}" when closed
      scanner.tokenLength = k;
      if (closed) {
        if (auto word = LookUpName(scanner.token, size_t(k))) {
          words[wi++] = *word;
          i = j + 1;
          continue;
        }
      }
      if (k == 1 && scanner.token[0] == ':') {
        const void* tilde = std::memchr(t + i + 1, '~', size_t(n - i - 1));
        if (tilde == nullptr) {
          wordIndex = wi;
          return kOpenComment;
        }
        int at = int(static_cast<const uint8_t*>(tilde) - t);
        if (at == n - 1) {
          wordIndex = wi;
          return kEndOfText;
        }
        i = at + 1;
        continue;
      }
      return finish(kBraceToken, i + 1);
    }
    if (scanner.document) {  // 0xC0: a four-byte extended character
      if (i + 3 < n) {
        Word w = macro::MakeWord(t[i + 2], t[i + 1]);
        if (w != macro::kEndOfBody) words[wi++] = w;
      }
      i += 4;
      continue;
    }
    if (c == '\r') {
      if (i + 1 < n && t[i + 1] == '\n') {
        words[wi++] = macro::kHardReturn;
        i += 2;
      } else {
        words[wi++] = macro::ControlCharacterWord('\r');
        i += 1;
      }
      continue;
    }
    // Ctrl-Z
    if (i == n - 1) return finish(kEndMark, i + 1);
    words[wi++] = macro::ControlCharacterWord(kCtrlZ);
    ++i;
  }
}

}  // namespace compiler
