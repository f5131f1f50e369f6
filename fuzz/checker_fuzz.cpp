// Any words through the macro checker, whole and in pieces, with small
// bounds: it never crashes, always ends, keeps its bounds, points only at
// words it was given, and finds the same whichever pieces the words came in.
// The input's first byte chooses how its other bytes become words: as
// little-endian words, as a macro file's bytes, or one word a byte with the
// commands and the tilde made frequent.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "checker/body_feed.h"
#include "checker/checker.h"

namespace {

using macro::Word;

Word WordOfByte(uint8_t b) {
  if (b < 0x40) return Word(0xFC00 | b);
  if (b < 0x60) return macro::kTildeWord;
  if (b < 0x64) return macro::kTab;
  return Word(b);
}

void Expect(bool condition) {
  if (!condition) std::abort();
}

void CheckBounds(const checker::Checker& c, const checker::Limits& limits, int64_t words) {
  Expect(c.findings().size() <= limits.maxFindings);
  for (const checker::Finding& f : c.findings()) {
    Expect(f.at >= 0 && f.at < words);
    Expect(f.related == checker::kNoPlace || (f.related >= 0 && f.related < words));
    Expect(!f.message.empty());
  }
  const checker::Outline& o = c.outline();
  Expect(o.definitions.size() <= limits.maxOutlineEntries &&
         o.uses.size() <= limits.maxOutlineEntries && o.blocks.size() <= limits.maxOutlineEntries &&
         o.comments.size() <= limits.maxOutlineEntries);
  for (const checker::BlockEntry& b : o.blocks)
    Expect(b.opener < words && b.middle < words && b.closer < words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 3;
  ++data;
  --size;
  checker::Limits limits;
  limits.maxDepth = 8;
  limits.maxLabels = 16;
  limits.maxNameLength = 8;
  limits.maxFindings = 32;
  limits.maxOutlineEntries = 64;

  static std::vector<Word> words;  // its room kept between inputs
  words.clear();
  words.reserve(size);
  if (mode == 0) {
    for (size_t i = 0; i + 1 < size; i += 2) words.push_back(Word(data[i] | data[i + 1] << 8));
  } else if (mode == 1) {
    checker::Checker fromFile(true, limits);
    checker::BodyFeed feed(fromFile);
    for (size_t at = 0; at < size; at += 7) feed.Bytes(data + at, std::min<size_t>(7, size - at));
    fromFile.Finish();
    CheckBounds(fromFile, limits, int64_t(size / 2));
    return 0;
  } else {
    for (size_t i = 0; i < size; ++i) words.push_back(WordOfByte(data[i]));
  }
  std::erase(words, Word{0});

  checker::Checker whole(true, limits);
  whole.Feed(words);
  whole.Finish();
  CheckBounds(whole, limits, int64_t(words.size()));

  checker::Checker pieces(false, limits);
  for (size_t at = 0, step = 1; at < words.size(); at += step, step = step % 13 + 1)
    pieces.Feed(std::span<const Word>(words).subspan(at, std::min(step, words.size() - at)));
  pieces.Finish();
  Expect(pieces.findings().size() == whole.findings().size());
  for (size_t i = 0; i < whole.findings().size(); ++i)
    Expect(pieces.findings()[i].at == whole.findings()[i].at &&
           pieces.findings()[i].message == whole.findings()[i].message);
  Expect(pieces.droppedFindings() == whole.droppedFindings());
  return 0;
}
