#pragma once
#include <cstddef>

#include "macro/words.h"

namespace checker {

// The index of the first word from i on (before n) of the command class
// 0xFCnn, or with withTilde also "~"; n when there is none. Eight words a
// compare, runs of text 32 at a time. (Wider AVX2 compares cost more than
// they save: the compiler's own SSE2 code around them runs slower.)
template <bool withTilde>
size_t NextCommandWord(const macro::Word* w, size_t i, size_t n);

}  // namespace checker
