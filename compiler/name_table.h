#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "macro/words.h"

namespace compiler {

// One named brace code: the name with its braces, as it stands in the source
// after folding a - z to A - Z, and its macro word.
struct NamedCode {
  std::string_view name;
  macro::Word word;
};

constexpr size_t kNamedCodeCount = 187;
extern const NamedCode kNamedCodes[kNamedCodeCount];

constexpr size_t kLongestName = 14;  // characters between the braces

// The word of "{" + token + "}" when the table holds that name. The token is
// the folded text between the braces.
std::optional<macro::Word> LookUpName(const uint8_t* token, size_t length);

// The name table as a perfect hash, for the scanner's inlined look-up. A
// token of up to 16 bytes is told by its length, its first 8 bytes (head,
// zero beyond the token) and its last 8 (tail, 0 for 8 bytes or fewer).
struct NameKey {
  uint64_t head = 0, tail = 0;
  uint8_t length = 0;
  macro::Word word = 0;
};
constexpr size_t kNameSlotCount = 4096;
// An empty slot leads to a key of length 0, which no token matches.
constexpr uint8_t kNoName = kNamedCodeCount;
extern const uint64_t kNameSeed;
extern const std::array<NameKey, kNamedCodeCount + 1> kNameKeys;
extern const std::array<uint8_t, kNameSlotCount> kNameSlots;  // index into kNameKeys

constexpr size_t NameSlot(uint64_t head, uint64_t tail, size_t length, uint64_t seed) {
  uint64_t x = head + tail * 0xC2B2AE3D27D4EB4Full + length;
  x ^= x >> 29;
  return size_t((x * seed) >> 52);
}

inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// token: length (1 to 14) folded bytes, readable up to 16 bytes from its start.
inline std::optional<macro::Word> LookUpFoldedToken(const uint8_t* token, size_t length) {
  const uint64_t head = Load8(token) & (~0ull >> (8 * (8 - std::min<size_t>(length, 8))));
  const uint64_t tail = length > 8 ? Load8(token + length - 8) : 0;
  const NameKey& key = kNameKeys[kNameSlots[NameSlot(head, tail, length, kNameSeed)]];
  if (key.head != head || key.tail != tail || key.length != length) return std::nullopt;
  return key.word;
}

}  // namespace compiler
