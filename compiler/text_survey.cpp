#include "compiler/text_survey.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "text/vector_loops.h"

namespace compiler {
namespace {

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
  int64_t lineEnds = 0, last = survey.lastLineEnd;
  size_t i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m512i v = _mm512_loadu_si512(in + i);
    if constexpr (copy) _mm512_storeu_si512(out + i, v);
    const uint64_t lfs = _mm512_cmpeq_epi8_mask(v, lf);
    lineEnds += std::popcount(lfs);
    last = lfs != 0 ? offset + int64_t(i) + 63 - std::countl_zero(lfs) : last;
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
  static const bool wide = __builtin_cpu_supports("avx512bw");
  if (wide) done = SurveyWide<copy>(out, in, count, offset, survey);
#endif
  const char* const p = in + done;
  const size_t rest = count - done;
  if constexpr (copy) std::memcpy(out + done, p, rest);
  survey.lineEnds += std::count(p, p + rest, '\n');
  if (const void* lf = memrchr(p, '\n', rest))
    survey.lastLineEnd = offset + int64_t(done) + (static_cast<const char*>(lf) - p);
  survey.nulOrFf |= std::memchr(p, 0, rest) != nullptr || std::memchr(p, 0xFF, rest) != nullptr;
}

}  // namespace

void CopySurveying(char* out, const char* in, size_t count, int64_t offset, TextSurvey& survey) {
  Survey<true>(out, in, count, offset, survey);
}

void SurveyText(std::string_view text, int64_t offset, TextSurvey& survey) {
  Survey<false>(nullptr, text.data(), text.size(), offset, survey);
}

}  // namespace compiler
