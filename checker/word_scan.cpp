#include "checker/word_scan.h"

#include <bit>

#include "macro/commands.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define KL_SSE2 1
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

#if KL_SSE2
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

#endif

}  // namespace

template <bool withTilde>
size_t NextCommandWord(const Word* w, size_t i, size_t n) {
#if KL_SSE2
  return BySse2<withTilde>(w, i, n);
#else
  return ByWord<withTilde>(w, i, n);
#endif
}

template size_t NextCommandWord<false>(const Word*, size_t, size_t);
template size_t NextCommandWord<true>(const Word*, size_t, size_t);

}  // namespace checker
