#include "checker/word_scan.h"

#include <bit>

#include "macro/commands.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KL_X86 1
#endif

namespace checker {
namespace {

using macro::Word;

template <bool withTilde>
size_t ByWord(const Word* w, size_t i, size_t n) {
  for (; i < n; ++i)
    if (macro::HighByte(w[i]) == macro::kCommandClass || (withTilde && w[i] == macro::kTildeWord))
      return i;
  return n;
}

#if KL_X86
template <bool withTilde>
size_t BySse2(const Word* w, size_t i, size_t n) {
  const __m128i classMask = _mm_set1_epi16(int16_t(0xFF00));
  const __m128i commandClass = _mm_set1_epi16(int16_t(0xFC00));
  const __m128i tilde = _mm_set1_epi16(int16_t(macro::kTildeWord));
  auto hits = [&](size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + at));
    __m128i m = _mm_cmpeq_epi16(_mm_and_si128(v, classMask), commandClass);
    if constexpr (withTilde) m = _mm_or_si128(m, _mm_cmpeq_epi16(v, tilde));
    return m;
  };
  for (; i + 32 <= n; i += 32) {
    const __m128i any =
        _mm_or_si128(_mm_or_si128(hits(i), hits(i + 8)), _mm_or_si128(hits(i + 16), hits(i + 24)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
  for (; i + 8 <= n; i += 8) {
    const unsigned m = unsigned(_mm_movemask_epi8(hits(i)));
    if (m != 0) return i + size_t(std::countr_zero(m)) / 2;
  }
  return ByWord<withTilde>(w, i, n);
}

template <bool withTilde>
__attribute__((target("avx2"))) size_t ByAvx2(const Word* w, size_t i, size_t n) {
  const __m256i classMask = _mm256_set1_epi16(int16_t(0xFF00));
  const __m256i commandClass = _mm256_set1_epi16(int16_t(0xFC00));
  const __m256i tilde = _mm256_set1_epi16(int16_t(macro::kTildeWord));
  auto hits = [&](size_t at) __attribute__((target("avx2"))) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + at));
    __m256i m = _mm256_cmpeq_epi16(_mm256_and_si256(v, classMask), commandClass);
    if constexpr (withTilde) m = _mm256_or_si256(m, _mm256_cmpeq_epi16(v, tilde));
    return m;
  };
  for (; i + 64 <= n; i += 64) {
    const __m256i any = _mm256_or_si256(_mm256_or_si256(hits(i), hits(i + 16)),
                                        _mm256_or_si256(hits(i + 32), hits(i + 48)));
    if (!_mm256_testz_si256(any, any)) break;
  }
  for (; i + 16 <= n; i += 16) {
    const unsigned m = unsigned(_mm256_movemask_epi8(hits(i)));
    if (m != 0) return i + size_t(std::countr_zero(m)) / 2;
  }
  return BySse2<withTilde>(w, i, n);
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

template <bool withTilde>
size_t NextCommandWord(const Word* w, size_t i, size_t n) {
#if KL_X86
  return kHasAvx2 ? ByAvx2<withTilde>(w, i, n) : BySse2<withTilde>(w, i, n);
#else
  return ByWord<withTilde>(w, i, n);
#endif
}

template size_t NextCommandWord<false>(const Word*, size_t, size_t);
template size_t NextCommandWord<true>(const Word*, size_t, size_t);

}  // namespace checker
