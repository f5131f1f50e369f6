#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "macro/names.h"
#include "macro/words.h"

namespace compiler {

// One named brace code: the name with its braces, as it stands in the source
// after folding a - z to A - Z, and its macro word.
struct NamedCode {
  std::string_view name;
  macro::Word word;
};

// The names KL reads, in the order of the catalogue, folded.
constexpr size_t kNamedCodeCount = macro::CountNames(macro::IsRead);
extern const std::array<NamedCode, kNamedCodeCount> kNamedCodes;

// Characters between the braces of the longest name KL reads.
constexpr size_t kLongestName = [] {
  size_t longest = 0;
  for (const macro::CatalogueName& n : macro::kNameCatalogue)
    if (macro::IsRead(n)) longest = std::max(longest, n.name.size() - 2);
  return longest;
}();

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

// The length is left out: the key compares it.
constexpr size_t NameSlot(uint64_t head, uint64_t tail, uint64_t seed) {
  return size_t(((head + tail * 3) * seed) >> 52);
}

inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// The bytes of a head that belong to a token of the length.
constexpr std::array<uint64_t, 16> kHeadMasks = [] {
  std::array<uint64_t, 16> masks{};
  for (size_t length = 0; length < 16; ++length)
    masks[length] = length >= 8 ? ~0ull : (1ull << (8 * length)) - 1;
  return masks;
}();

// token: length (1 to 14) folded bytes, readable up to 16 bytes from its start.
inline std::optional<macro::Word> LookUpFoldedToken(const uint8_t* token, size_t length) {
  const uint64_t head = Load8(token) & kHeadMasks[length];
  const uint64_t tail = length > 8 ? Load8(token + length - 8) : 0;
  const NameKey& key = kNameKeys[kNameSlots[NameSlot(head, tail, kNameSeed)]];
  if (((key.head ^ head) | (key.tail ^ tail) | (key.length ^ length)) != 0) return std::nullopt;
  return key.word;
}

}  // namespace compiler
