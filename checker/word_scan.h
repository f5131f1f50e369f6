#pragma once
#include <cstddef>

#include "macro/words.h"

namespace checker {

// The index of the first word from i on (before n) of the command class
// 0xFCnn, or with withTilde also "~"; n when there is none. Eight words a
// compare, runs of text 32 at a time; on processors with AVX2 runs of 64
// are passed over first, by byte compares of the class.
template <bool withTilde>
size_t NextCommandWord(const macro::Word* w, size_t i, size_t n);

}  // namespace checker
