#include "compiler/source_positions.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace compiler {
namespace {

// The LFs of the bytes, sixteen at a time where it can.
int64_t CountLineEnds(const char* p, const char* end) {
  int64_t count = 0;
#if defined(__SSE2__)
  // Byte lanes count up to 255 blocks, then are summed.
  const __m128i lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  while (end - p >= 16) {
    __m128i lanes = zero;
    for (int n = 0; n < 255 && end - p >= 16; ++n, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lf));
    }
    const __m128i halves = _mm_sad_epu8(lanes, zero);
    count += _mm_cvtsi128_si32(halves) + _mm_cvtsi128_si32(_mm_srli_si128(halves, 8));
  }
#endif
  return count + std::count(p, end, '\n');
}

}  // namespace

void LineCounter::CountTo(std::string_view text, int64_t origin, int64_t end) {
  const int64_t from = std::max(counted_, origin);
  if (end <= from) return;
  const char* const first = text.data() + (from - origin);
  const size_t length = size_t(end - from);
  // Counted in one pass, the last found from the end in another.
  if (const void* lf = memrchr(first, '\n', length)) {
    line_ += CountLineEnds(first, first + length);
    lineStart_ = origin + (static_cast<const char*>(lf) - text.data()) + 1;
  }
  if (keptLineEnd_ >= from && keptLineEnd_ < end) {
    ++line_;
    lineStart_ = std::max(lineStart_, keptLineEnd_ + 1);
  }
  counted_ = end;
}

LinePlace LineCounter::PlaceOf(std::string_view text, int64_t origin, int64_t offset) {
  CountTo(text, origin, offset);
  return {line_, offset - lineStart_ + 1};
}

}  // namespace compiler
