/*
 * Counts the LFs of a text, finds the last one and notes whether a NUL or 0xFF occurs, copying the
 * bytes on the way if asked. Each step takes the widest blocks the build and the processor allow
 * and hands the remainder to a narrower one, down to single bytes. Results are added to the survey
 * passed in, so a text can be surveyed piece by piece.
 */
#include "compiler/text_survey.h"

#include <algorithm>
#include <bit>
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
      // A matching byte compares as 0xFF, which is -1, so subtracting it adds one to its lane.
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lf));
    }
    // Sums the lanes into two 64-bit halves of at most 8 * 255 = 2040 each, so reading 32 bits of
    // each is enough.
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
    // 127 steps bring a lane to 254 at most; a 128th could reach 256 and wrap to 0.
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

#if defined(KL_AVX512)
// 64 bytes a step while they last: their LFs from a mask, a NUL or 0xFF by
// the least of the bytes plus one (0 or 1 for those two); the bytes done.
template <bool copy>
__attribute__((target("avx512f,avx512bw,bmi,popcnt"))) size_t SurveyWide(char* out, const char* in,
                                                                         size_t count,
                                                                         int64_t offset,
                                                                         TextSurvey& survey) {
  const __m512i lf = _mm512_set1_epi8('\n'), one = _mm512_set1_epi8(1);
  __m512i least = _mm512_set1_epi8(char(0xFF));
  // Starting from the survey's own value keeps an earlier piece's last LF when this one has none.
  int64_t lineEnds = 0, last = survey.lastLineEnd;
  size_t i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m512i v = _mm512_loadu_si512(in + i);
    if constexpr (copy) _mm512_storeu_si512(out + i, v);
    const uint64_t lfs = _mm512_cmpeq_epi8_mask(v, lf);
    lineEnds += std::popcount(lfs);
    // Bit k of the mask is byte k of the block, so the highest set bit is the last LF: with that
    // at byte 5, countl_zero gives 58 and 63 - 58 = 5.
    last = lfs != 0 ? offset + int64_t(i) + 63 - std::countl_zero(lfs) : last;
    // The addition wraps 0xFF to 0 and turns NUL into 1, so one minimum catches both; any other
    // byte gives 2 or more.
    least = _mm512_min_epu8(least, _mm512_add_epi8(v, one));
  }
  survey.lineEnds += lineEnds;
  survey.lastLineEnd = last;
  survey.nulOrFf |= _mm512_cmplt_epu8_mask(least, _mm512_set1_epi8(2)) != 0;
  return i;
}
#endif

template <bool copy>
void Survey(char* out, const char* in, size_t count, int64_t offset, TextSurvey& survey) {
  size_t done = 0;
#if defined(KL_AVX512)
  // Asked at run time, because SurveyWide is built for instructions that the processor may not
  // have.
  static const bool wide = __builtin_cpu_supports("avx512bw");
  if (wide) done = SurveyWide<copy>(out, in, count, offset, survey);
#endif
  const char* const p = in + done;
  const size_t rest = count - done;
  // The wide loop has already stored its own blocks, so only the remainder is copied.
  if constexpr (copy) std::memcpy(out + done, p, rest);
  survey.lineEnds += CountLineEnds(p, p + rest);
  if (const void* lf = memrchr(p, '\n', rest))
    survey.lastLineEnd = offset + int64_t(done) + (static_cast<const char*>(lf) - p);
  survey.nulOrFf |= std::memchr(p, 0, rest) != nullptr || std::memchr(p, 0xFF, rest) != nullptr;
}

}  // namespace

// Both vector counters take p by reference and move it past what they counted, so no byte is
// counted twice. With both in use, 100 bytes split into 64, then 32, then 4 for std::count.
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

void CopySurveying(char* out, const char* in, size_t count, int64_t offset, TextSurvey& survey) {
  Survey<true>(out, in, count, offset, survey);
}

// The null output is never touched, since the copying steps are compiled only for copy = true.
void SurveyText(std::string_view text, int64_t offset, TextSurvey& survey) {
  Survey<false>(nullptr, text.data(), text.size(), offset, survey);
}

}  // namespace compiler
