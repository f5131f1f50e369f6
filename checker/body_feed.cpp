/*
 * Turns the bytes of a macro file, cut anywhere, into words for the checker. A call goes on where
 * the last one ended: it gathers the head until the body pointer is whole, skips to the body, then
 * pairs the bytes.
 */
#include "checker/body_feed.h"

#include <algorithm>
#include <bit>

#include "macro/header.h"

namespace checker {

void BodyFeed::Bytes(const uint8_t* bytes, size_t count) {
  while (count > 0 && bodyStart_ == UINT64_MAX) {
    const size_t pointerEnd = macro::kBodyPointerOffset + 4;
    if (offset_ < pointerEnd) head_[offset_] = *bytes;
    ++offset_;
    ++bytes;
    --count;
    if (offset_ == pointerEnd)
      bodyStart_ = macro::Read32(head_, pointerEnd, macro::kBodyPointerOffset);
  }
  if (offset_ < bodyStart_) {
    const uint64_t skip = std::min<uint64_t>(count, bodyStart_ - offset_);
    offset_ += skip;
    bytes += skip;
    count -= size_t(skip);
  }
  if (count == 0) return;
  offset_ += count;
  // Whole words in place, on a little-endian machine, go without a copy.
  if constexpr (std::endian::native == std::endian::little) {
    // A pending low byte, an odd count or an odd address would misplace the words read through the
    // cast, so these go through words_.
    if (!dropZeros_ && carried_ < 0 && count % 2 == 0 &&
        reinterpret_cast<uintptr_t>(bytes) % alignof(macro::Word) == 0) {
      checker_.Feed({reinterpret_cast<const macro::Word*>(bytes), count / 2});
      return;
    }
  }
  words_.clear();
  words_.reserve(count / 2 + 1);
  size_t i = 0;
  // Pieces 15 FC 01 and FF: the first feeds 0xFC15 and carries 0x01, the second feeds 0xFF01.
  if (carried_ >= 0) {
    words_.push_back(macro::MakeWord(bytes[0], uint8_t(carried_)));
    carried_ = -1;
    i = 1;
  }
  for (; i + 1 < count; i += 2) words_.push_back(macro::MakeWord(bytes[i + 1], bytes[i]));
  if (i < count) carried_ = bytes[i];
  if (dropZeros_) std::erase(words_, macro::Word{0});
  checker_.Feed(words_);
}

}  // namespace checker
