#include "compiler/source_positions.h"

#include <algorithm>
#include <cstring>

#include "text/vector_loops.h"

namespace compiler {
namespace {

#if defined(KL_SSE2)
// The LFs of the bytes, sixteen at a time, from p on while 16 are left.
// Byte lanes count up to 255 blocks, then are summed.
int64_t CountLineEnds16(const char*& p, const char* end) {
  int64_t count = 0;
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
  return count;
}
#endif

#if defined(KL_AVX2)
// The same, 64 bytes a step: a lane gains up to two a step, so 127 steps
// at most before they are summed.
KL_AVX2_TARGET int64_t CountLineEnds64(const char*& p, const char* end) {
  int64_t count = 0;
  const __m256i lf = _mm256_set1_epi8('\n'), zero = _mm256_setzero_si256();
  while (end - p >= 64) {
    __m256i lanes = zero;
    for (int n = 0; n < 127 && end - p >= 64; ++n, p += 64) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(a, lf));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(b, lf));
    }
    const __m256i quarters = _mm256_sad_epu8(lanes, zero);
    count += _mm256_extract_epi64(quarters, 0) + _mm256_extract_epi64(quarters, 1) +
             _mm256_extract_epi64(quarters, 2) + _mm256_extract_epi64(quarters, 3);
  }
  return count;
}
#endif

// The LFs of the bytes, as many at a time as the processor takes.
int64_t CountLineEnds(const char* p, const char* end) {
  int64_t count = 0;
#if defined(KL_AVX2)
  if (__builtin_cpu_supports("avx2")) count += CountLineEnds64(p, end);
#endif
#if defined(KL_SSE2)
  count += CountLineEnds16(p, end);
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
