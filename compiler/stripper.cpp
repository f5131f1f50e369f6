/*
 * Compacts a block of document bytes in place: a read index runs ahead of a write index, and each
 * code's length says how far to jump. A code cut by the block's end leaves either its bytes or a
 * number of bytes to skip in the carry, never both, so blocks must come in order with the same
 * carry.
 */
#include "compiler/stripper.h"

#include <array>

namespace compiler {
namespace {

constexpr uint8_t kExtendedCharacter = 0xC0;
constexpr uint8_t kTabCode = 0xC1;
constexpr uint8_t kFirstVariableCode = 0xD0;
constexpr int kDrop = -1;

// Bytes 0x00 - 0xBF: the byte written, or kDrop.
std::array<int, 0xC0> MakeSingleByteMap() {
  std::array<int, 0xC0> map{};
  for (int c = 0; c < 0xC0; ++c) map[c] = (c >= 0x20 && c <= 0x7E) ? c : kDrop;
  map['\n'] = '\n';
  map[0x0B] = map[0x0D] = ' ';       // soft returns
  map[0x8C] = map[0x99] = '\n';      // hard returns
  map[0xA0] = ' ';                   // hard space
  map[0xA9] = map[0xAA] = map[0xAB] = '-';
  return map;
}
const std::array<int, 0xC0> kSingleByteMap = MakeSingleByteMap();

// Lengths of the fixed-length codes 0xC0 - 0xC7, both code bytes included.
constexpr size_t kFixedLength[8] = {4, 9, 11, 3, 3, 5, 6, 7};

}  // namespace

void StripDocument(std::string& text, size_t start, StripCarry& carry) {
  const size_t n = text.size();
  size_t in = start, out = 0;
  // Cleared at once, so the caller must already have put these bytes in front of text.
  carry.carried.clear();
  if (carry.skipCount > 0) {
    size_t available = in < n ? n - in : 0;
    if (available <= carry.skipCount) {
      carry.skipCount -= uint32_t(available);
      text.clear();
      return;
    }
    in += carry.skipCount;
    carry.skipCount = 0;
  }
  auto byte = [&](size_t i) { return uint8_t(text[i]); };
  while (in < n) {
    const uint8_t c = byte(in);
    const size_t left = n - in;
    if (c < 0xC0) {
      int mapped = kSingleByteMap[c];
      if (mapped != kDrop) text[out++] = char(mapped);
      ++in;
      continue;
    }
    size_t length = 1;  // 0xC8 - 0xCF: the byte alone
    if (c <= 0xC7) {
      length = kFixedLength[c - kExtendedCharacter];
      // These two can write output and so wait for all their bytes; the other fixed codes write
      // nothing and can be skipped by count.
      if ((c == kExtendedCharacter || c == kTabCode) && left < length) {
        carry.carried = text.substr(in);
        break;
      }
      if (c == kExtendedCharacter) {
        for (size_t k = 0; k < 4; ++k) text[out++] = text[in + k];
      } else if (c == kTabCode && (byte(in + 1) & 0xC0) == 0) {
        text[out++] = '\t';
      }
    } else if (c >= kFirstVariableCode) {
      if (left < 4) {
        carry.carried = text.substr(in);
        break;
      }
      // The content length stands low byte first, without the four head bytes: 0x10, 0x02 gives
      // 528, so 532 in all.
      length = 4 + (size_t(byte(in + 2)) | (size_t(byte(in + 3)) << 8));
    }
    if (length > left) {
      carry.skipCount = uint32_t(length - left);
      break;
    }
    in += length;
  }
  text.resize(out);
}

}  // namespace compiler
