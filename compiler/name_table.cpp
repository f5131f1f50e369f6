#include "compiler/name_table.h"

#include "compiler/scanner.h"

namespace compiler {

using macro::Word;

namespace {

// Room for a name with its braces; no name KL reads is longer than the
// scanner's token.
static_assert(kLongestName <= kMaxToken - 1);
static_assert(kNamedCodeCount < 255, "the slots index the keys with a byte");
constexpr size_t kNameRoom = kLongestName + 2;

// The names KL reads, folded, each in room of its own.
struct FoldedNames {
  std::array<std::array<char, kNameRoom>, kNamedCodeCount> text{};
  std::array<uint8_t, kNamedCodeCount> length{};
  std::array<Word, kNamedCodeCount> word{};
};

constexpr FoldedNames kFoldedNames = [] {
  FoldedNames names;
  size_t i = 0;
  for (const macro::CatalogueName& n : macro::kNameCatalogue) {
    if (!macro::IsRead(n)) continue;
    for (char c : n.name) names.text[i][names.length[i]++] = char(FoldLetter(uint8_t(c)));
    names.word[i++] = n.word;
  }
  return names;
}();

}  // namespace

constexpr std::array<NamedCode, kNamedCodeCount> kNamedCodes = [] {
  std::array<NamedCode, kNamedCodeCount> codes{};
  for (size_t i = 0; i < kNamedCodeCount; ++i)
    codes[i] = {std::string_view(kFoldedNames.text[i].data(), kFoldedNames.length[i]),
                kFoldedNames.word[i]};
  return codes;
}();

namespace {

// The key of a name: its bytes between the braces as NameHead and NameTail
// read them from the folded token.
constexpr NameKey KeyOf(std::string_view name, Word word) {
  std::string_view token = name.substr(1, name.size() - 2);
  auto read8 = [&](size_t from) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8 && from + i < token.size(); ++i)
      v |= uint64_t(uint8_t(token[from + i])) << (8 * i);
    return v;
  };
  const size_t k = token.size();
  return {read8(0), k > 8 ? read8(k - 8) : 0, uint8_t(k), word};
}

struct PerfectHash {
  uint64_t seed = 0;
  std::array<NameKey, kNamedCodeCount + 1> keys{};
  std::array<uint8_t, kNameSlotCount> slots{};
};

// Pseudo-random odd multipliers to try.
constexpr uint64_t Multiplier(uint64_t attempt) {
  uint64_t z = attempt * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return (z ^ (z >> 31)) | 1;
}

// The first multiplier that gives every name a slot of its own. With 187
// names in 4096 slots about one multiplier in fifty does; the search runs
// while the program is compiled.
consteval PerfectHash FindPerfectHash() {
  PerfectHash hash;
  for (size_t i = 0; i < kNamedCodeCount; ++i)
    hash.keys[i] = KeyOf(kNamedCodes[i].name, kNamedCodes[i].word);
  for (uint64_t attempt = 1; attempt < 1000; ++attempt) {
    hash.seed = Multiplier(attempt);
    hash.slots.fill(kNoName);
    bool clash = false;
    for (size_t i = 0; i < kNamedCodeCount && !clash; ++i) {
      const NameKey& key = hash.keys[i];
      uint8_t& slot = hash.slots[NameSlot(key.head, key.tail, hash.seed)];
      clash = slot != kNoName;
      slot = uint8_t(i);
    }
    if (!clash) return hash;
  }
  throw "no perfect hash for the name table";
}

constexpr PerfectHash kPerfectHash = FindPerfectHash();

}  // namespace

const uint64_t kNameSeed = kPerfectHash.seed;
const std::array<NameKey, kNamedCodeCount + 1> kNameKeys = kPerfectHash.keys;
const std::array<uint8_t, kNameSlotCount> kNameSlots = kPerfectHash.slots;

std::optional<Word> LookUpName(const uint8_t* token, size_t length) {
  if (length == 0 || length > kLongestName) return std::nullopt;  // "{}" is no name
  uint8_t padded[16] = {};
  for (size_t i = 0; i < length; ++i) padded[i] = token[i];
  return LookUpFoldedToken(padded, length);
}

}  // namespace compiler
