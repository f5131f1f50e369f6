#pragma once
#include <cstddef>

#include "macro/words.h"

namespace checker {

// The index of the first word from i on (before n) of the command class
// 0xFCnn, or with withTilde also "~"; n when there is none. Many words a
// compare: sixteen where the processor has AVX2, else eight.
template <bool withTilde>
size_t NextCommandWord(const macro::Word* w, size_t i, size_t n);

}  // namespace checker
