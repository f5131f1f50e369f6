/*
 * Finds the next command word, or "~" on request, in steps of growing and then shrinking width.
 * Without SSE2 a plain loop does it all; with it, BySse2 looks closely at the near words, passes
 * over plain text in wide runs, and narrows down again to the exact word. The steps hand on one
 * index i, and no step moves it past a hit, which is what makes the result the first one.
 */
#include "checker/word_scan.h"

#include <bit>

#include "macro/commands.h"
#include "text/vector_loops.h"

namespace checker {
namespace {

using macro::Word;

// The reference for what counts as a hit; it also finishes the tail of fewer than eight words for
// BySse2.
template <bool withTilde>
size_t ByWord(const Word* w, size_t i, size_t n) {
  for (; i < n; ++i)
    if (macro::HighByte(w[i]) == macro::kCommandClass || (withTilde && w[i] == macro::kTildeWord))
      return i;
  return n;
}

#if defined(KL_AVX2)
// Passes over runs of 64 words without a command word (or "~"): the class
// byte is found by a byte compare, kept only where it is a high byte.
template <bool withTilde>
KL_AVX2_TARGET size_t PastPlain64(const Word* w, size_t i, size_t n) {
  const __m256i commandClass = _mm256_set1_epi8(char(macro::kCommandClass));
  const __m256i highBytes = _mm256_set1_epi16(int16_t(0xFF00));
  const __m256i tilde = _mm256_set1_epi16(int16_t(macro::kTildeWord));
  for (; i + 64 <= n; i += 64) {
    __m256i classes = _mm256_setzero_si256(), tildes = _mm256_setzero_si256();
    for (int k = 0; k < 4; ++k) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i + 16 * k));
      classes = _mm256_or_si256(classes, _mm256_cmpeq_epi8(v, commandClass));
      if constexpr (withTilde) tildes = _mm256_or_si256(tildes, _mm256_cmpeq_epi16(v, tilde));
    }
    // A byte compare also matches 0xFC in a low byte, as in 0x80FC; the mask clears those. The
    // tildes were compared as whole words and must stay outside the mask.
    const __m256i hits = _mm256_or_si256(_mm256_and_si256(classes, highBytes), tildes);
    if (!_mm256_testz_si256(hits, hits)) break;
  }
  return i;
}
#endif

#if defined(KL_SSE2)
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
  // In a dense macro the next command is near: the next 32 words first.
  for (int k = 0; k < 4 && i + 8 <= n; ++k, i += 8) {
    const unsigned m = unsigned(_mm_movemask_epi8(hits(i)));
    // The mask has two bits for each word: a hit in word 3 sets bits 6 and 7, so 6 trailing zeros
    // halved give 3.
    if (m != 0) return i + size_t(std::countr_zero(m)) / 2;
  }
#if defined(KL_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) i = PastPlain64<withTilde>(w, i, n);
#endif
  for (; i + 32 <= n; i += 32) {
    const __m128i any =
        _mm_or_si128(_mm_or_si128(hits(i), hits(i + 8)), _mm_or_si128(hits(i + 16), hits(i + 24)));
    // Leaves i at the start of the run that holds the hit; the loop of eights below finds the
    // word.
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
#if defined(KL_SSE2)
  return BySse2<withTilde>(w, i, n);
#else
  return ByWord<withTilde>(w, i, n);
#endif
}

// The template's body is visible only here, so callers elsewhere link against these two instances.
template size_t NextCommandWord<false>(const Word*, size_t, size_t);
template size_t NextCommandWord<true>(const Word*, size_t, size_t);

}  // namespace checker
